/*
 * Holds the one editing context as a function-local static that is built on first use; a reset
 * assigns a default-built context over it.
 */
#include "editing/editing_context.h"

namespace editing {

EditingContext& EditingState() {
  static EditingContext context;
  return context;
}

void ResetEditingContext() { EditingState() = EditingContext{}; }

}  // namespace editing
