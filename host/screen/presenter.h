// Where the picture goes: a table of functions with two implementations,
// a window (window_presenter.cpp, the only code that knows the window
// library) and headless (headless_presenter.cpp, nothing shown).
#pragma once

#include <optional>
#include <string>

#include "host/video_output.h"

namespace host {

struct Presenter {
  void* context = nullptr;
  // Shows the adapter's picture (unscaled); the presenter scales it for its
  // window and keeps it to redraw after the window was covered or resized.
  void (*present)(void* context, const Frame& frame) = nullptr;
  // Handles what the window system has waiting (keys and mouse into the input
  // queue, close, full screen, screenshot). Never waits.
  void (*pump)(void* context) = nullptr;
  // The bell: a short tone, or nothing.
  void (*beep)(void* context) = nullptr;
  // Closes the window and frees the context.
  void (*close)(void* context) = nullptr;
};

// What the window hands back to the screen layer. Keys F11 and F12 never
// reach the programs: F11 switches full screen, F12 asks for a screenshot.
struct WindowRequests {
  void (*close_requested)() = nullptr;
  void (*screenshot_requested)() = nullptr;
};

struct WindowOptions {
  std::string title = "Racod";
  // Width of the first picture, to size the window before it is shown.
  int first_width = 640;
  // A whole scale, or 0 for the largest at which the window fits the
  // display's usable area.
  int scale = 0;
  WindowRequests requests;
};

Presenter OpenHeadlessPresenter();

// Opens the window; nothing when no window can be opened (no display, no
// video driver, built without a window), with the reason in `why`.
std::optional<Presenter> OpenWindowPresenter(const WindowOptions& options, std::string& why);

}  // namespace host
