// The window presenter of a build without the window library
// (RACOD_WINDOW=OFF): there never is a window.
#include "host/screen/presenter.h"

namespace host {

std::optional<Presenter> OpenWindowPresenter(const WindowOptions& /*options*/, std::string& why) {
  why = "this build has no window support";
  return std::nullopt;
}

}  // namespace host
