/*
 * Returns the options held in the shared editing context, so a context reset also resets them.
 */
#include "editing/edit_options.h"

#include "editing/editing_context.h"

namespace editing {

EditOptions& Options() { return EditingState().options; }

}  // namespace editing
