// The viewport's and the navigation's whole state in one object: the
// cursor and window, the Set options the view reads, the tags and the
// search. One reset forgets it all.
#pragma once

#include <array>

#include "view/navigation.h"
#include "view/viewport.h"

namespace view {

struct ViewContext {
  Viewport view;
  ViewOptions options;
  std::array<Tag, kTagCount> tags{};
  FindState find;
};

ViewContext& ViewState();
// Forgets the viewport, the options, the tags and the search (start, tests).
void ResetViewContext();

}  // namespace view
