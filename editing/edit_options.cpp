#include "editing/edit_options.h"

namespace editing {
namespace {

EditOptions g_options;

}  // namespace

EditOptions& Options() { return g_options; }
void ResetOptions() { g_options = {}; }

}  // namespace editing
