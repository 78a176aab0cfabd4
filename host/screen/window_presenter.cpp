// The window: SDL2 stays in this file and window_tone.cpp.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "host/screen/display_geometry.h"
#include "host/screen/input_events.h"
#include "host/screen/presenter.h"
#include "host/screen/private/window_tone.h"

namespace host {
namespace {

// Room left around the window for the window manager's frame and panels.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 48;

struct Window {
  SDL_Window* window = nullptr;
  WindowOptions options;
  Frame frame;             // the last picture, kept for redraws
  int scale = 1;           // the windowed scale for pictures of frame.width
  int scaled_width = 0;    // the width `scale` was chosen for
  bool full_screen = false;
  int shown_scale = 1;     // the scale of what is on screen now
  // Motion not yet worth a whole adapter pixel, and the picture size and
  // scale it was counted for.
  PointerRemainder motion_rest;
  int motion_width = 0;
  int motion_height = 0;
  int motion_scale = 0;
  WindowTone* tone = nullptr;
  bool tone_tried = false;
};

int ScaleFor(const Window& window, int width) {
  if (window.options.scale > 0) return window.options.scale;
  int display = window.window != nullptr ? SDL_GetWindowDisplayIndex(window.window) : 0;
  if (display < 0) display = 0;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return 1;
  return LargestScaleThatFits(width, {usable.w - kFrameAllowanceWidth,
                                      usable.h - kFrameAllowanceHeight});
}

void Draw(Window& window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window.window);
  if (surface == nullptr) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (window.frame.width > 0) {
    window.shown_scale =
        window.full_screen
            ? LargestScaleThatFits(window.frame.width, {surface->w, surface->h})
            : window.scale;
    Frame shown = ScaleToDisplay(window.frame, window.shown_scale);
    // Frame pixels are 0x00RRGGBB, which is SDL's RGB888.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        shown.pixels.data(), shown.width, shown.height, 32, shown.width * 4,
        SDL_PIXELFORMAT_RGB888);
    if (picture != nullptr) {
      SDL_Rect where{(surface->w - shown.width) / 2, (surface->h - shown.height) / 2,
                     shown.width, shown.height};
      SDL_BlitSurface(picture, nullptr, surface, &where);
      SDL_FreeSurface(picture);
    }
  }
  SDL_UpdateWindowSurface(window.window);
}

void FitWindowTo(Window& window, int width) {
  window.scale = ScaleFor(window, width);
  window.scaled_width = width;
  if (window.full_screen) return;
  const DisplaySize size = ScaledDisplaySize(width, window.scale);
  SDL_SetWindowSize(window.window, size.width, size.height);
}

void Present(void* context, const Frame& frame) {
  auto& window = *static_cast<Window*>(context);
  window.frame = frame;
  if (frame.width != window.scaled_width) FitWindowTo(window, frame.width);
  Draw(window);
}

void ToggleFullScreen(Window& window) {
  window.full_screen = !window.full_screen;
  SDL_SetWindowFullscreen(window.window, window.full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!window.full_screen) FitWindowTo(window, window.scaled_width);
  Draw(window);
}

std::uint8_t ModifiersOf(Uint16 mod) {
  std::uint8_t bits = 0;
  if ((mod & KMOD_SHIFT) != 0) bits |= kHostShift;
  if ((mod & KMOD_CTRL) != 0) bits |= kHostCtrl;
  if ((mod & KMOD_ALT) != 0) bits |= kHostAlt;
  if ((mod & KMOD_CAPS) != 0) bits |= kHostCapsLock;
  if ((mod & KMOD_NUM) != 0) bits |= kHostNumLock;
  return bits;
}

void HandleKey(Window& window, const SDL_KeyboardEvent& key) {
  const bool press = key.type == SDL_KEYDOWN;
  // The host's own keys: the programs see neither their press nor release.
  if (key.keysym.scancode == SDL_SCANCODE_F11) {
    if (press && key.repeat == 0) ToggleFullScreen(window);
    return;
  }
  if (key.keysym.scancode == SDL_SCANCODE_F12) {
    if (press && key.repeat == 0 && window.options.requests.screenshot_requested != nullptr) {
      window.options.requests.screenshot_requested();
    }
    return;
  }
  HostKeyEvent event;
  event.usage = static_cast<std::uint16_t>(key.keysym.scancode);
  event.transition = press ? KeyTransition::kPress : KeyTransition::kRelease;
  event.modifiers = ModifiersOf(key.keysym.mod);
  event.repeat = key.repeat != 0;
  PushHostKeyEvent(event);
}

// Motion in window pixels becomes motion in adapter pixels of the picture as
// it is shown (4:3, at the scale on screen); the rest waits for the next
// event, so slow movements are not lost. A new picture size or scale starts
// the rest again.
void HandleMotion(Window& window, const SDL_MouseMotionEvent& motion) {
  const int scale = std::max(window.shown_scale, 1);
  if (window.frame.width != window.motion_width || window.frame.height != window.motion_height ||
      scale != window.motion_scale) {
    window.motion_rest = {};
    window.motion_width = window.frame.width;
    window.motion_height = window.frame.height;
    window.motion_scale = scale;
  }
  const PointerMotion counted = AdapterMotionOf(motion.xrel, motion.yrel, window.frame.width,
                                                window.frame.height, scale, window.motion_rest);
  if (counted.dx != 0 || counted.dy != 0) AddHostMouseMotion(counted.dx, counted.dy);
}

void HandleButton(const SDL_MouseButtonEvent& button) {
  HostMouseButton which;
  switch (button.button) {
    case SDL_BUTTON_LEFT: which = kHostMouseLeft; break;
    case SDL_BUTTON_RIGHT: which = kHostMouseRight; break;
    case SDL_BUTTON_MIDDLE: which = kHostMouseMiddle; break;
    default: return;
  }
  SetHostMouseButton(which, button.type == SDL_MOUSEBUTTONDOWN);
}

void Pump(void* context) {
  auto& window = *static_cast<Window*>(context);
  bool redraw = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        if (window.options.requests.close_requested != nullptr) {
          window.options.requests.close_requested();
        }
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            if (window.options.requests.close_requested != nullptr) {
              window.options.requests.close_requested();
            }
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            redraw = true;
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        HandleKey(window, event.key);
        break;
      case SDL_MOUSEMOTION:
        HandleMotion(window, event.motion);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        HandleButton(event.button);
        break;
      default:
        break;
    }
  }
  if (redraw) Draw(window);
}

void Beep(void* context) {
  auto& window = *static_cast<Window*>(context);
  if (!window.tone_tried) {
    window.tone_tried = true;
    window.tone = OpenWindowTone();
  }
  PlayWindowTone(window.tone);
}

void Close(void* context) {
  auto* window = static_cast<Window*>(context);
  CloseWindowTone(window->tone);
  SDL_DestroyWindow(window->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
  delete window;
}

// The video drivers worth trying: a desktop session's own (Wayland, X11)
// when it names a display, and the console's. The library's stand-ins for
// a display (offscreen, dummy) show nobody anything.
std::string RealVideoDrivers() {
  std::string drivers;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  if (wayland != nullptr && *wayland != '\0') drivers += "wayland,";
  if (x11 != nullptr && *x11 != '\0') drivers += "x11,";
  return drivers + "KMSDRM";
}

bool ShowsNothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

}  // namespace

std::optional<Presenter> OpenWindowPresenter(const WindowOptions& options, std::string& why) {
  // Ctrl+C on the terminal keeps ending the program as it always does.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A driver the user chose with SDL_VIDEODRIVER is theirs to choose.
  const std::string drivers = RealVideoDrivers();
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    SDL_Quit();
    return std::nullopt;
  }
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver == nullptr || ShowsNothing(driver)) {
    why = std::string("no display (video driver ") + (driver ? driver : "none") + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    return std::nullopt;
  }
  auto* window = new Window;
  window->options = options;
  const int width = options.first_width > 0 ? options.first_width : 640;
  window->scale = ScaleFor(*window, width);
  window->scaled_width = width;
  window->shown_scale = window->scale;
  const DisplaySize size = ScaledDisplaySize(width, window->scale);
  window->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, size.width, size.height,
                                    SDL_WINDOW_SHOWN);
  if (window->window == nullptr) {
    why = SDL_GetError();
    delete window;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    return std::nullopt;
  }
  // The programs draw their own cursor.
  SDL_ShowCursor(SDL_DISABLE);
  Draw(*window);
  return Presenter{window, Present, Pump, Beep, Close};
}

}  // namespace host
