/*
 * One function-local static holds the view context; a reset assigns default values to it.
 */
#include "view/view_context.h"

namespace view {

ViewContext& ViewState() {
  static ViewContext context;
  return context;
}

void ResetViewContext() { ViewState() = ViewContext{}; }

}  // namespace view
