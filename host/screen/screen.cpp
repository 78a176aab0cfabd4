/*
 * Starts and stops the host screen, choosing a window presenter or a headless one, and connects it
 * to the video output, clock, bell, console echo and input. PumpScreen lets the presenter handle
 * waiting window events, runs the input handler, catches up timer ticks and redraws only when the
 * video output changed. StopScreen closes the presenter and returns to the virtual clock with no
 * bell or echo handler.
 */
#include "host/screen/screen.h"

#include <unistd.h>

#include <cstdio>

#include "host/dos_files.h"
#include "host/machine.h"
#include "host/png_file.h"
#include "host/screen/input_events.h"
#include "host/screen/presenter.h"
#include "host/screen/text_mode.h"
#include "host/video_output.h"

namespace host {
namespace {

struct ScreenState {
  ScreenKind kind = ScreenKind::kNone;
  Presenter presenter;
  ScreenSettings settings;
  bool requested_screenshot_written = false;
  bool shutdown_hook_registered = false;
  bool pumping = false;

  // What the window shows now, to redraw only when that changes.
  bool shown_any = false;
  VideoOutput shown_output;
  std::uint64_t shown_generation = 0;

  bool stop_requested = false;
  StopHandler stop_handler = nullptr;
  void (*input_handler)() = nullptr;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

void RequestStop() {
  ScreenState& state = State();
  state.stop_requested = true;
  if (state.stop_handler != nullptr) state.stop_handler();
}

void ScreenshotKey() {
  const std::string name = WriteNumberedScreenshot();
  if (name.empty()) {
    std::fprintf(stderr, "racod: the screenshot could not be written\n");
  } else {
    std::fprintf(stderr, "racod: screenshot written to %s\n", name.c_str());
  }
}

void Beep() {
  const Presenter& presenter = State().presenter;
  if (presenter.beep != nullptr) presenter.beep(presenter.context);
}

void AtProgramEnd() {
  // The flag is cleared first so that a later StartScreen registers the hook again.
  State().shutdown_hook_registered = false;
  WriteRequestedScreenshot();
  StopScreen();
}

void PresentIfChanged() {
  ScreenState& state = State();
  if (state.kind != ScreenKind::kWindow) return;
  const VideoOutput& output = CurrentVideoOutput();
  const std::uint64_t generation = CurrentGeneration();
  // A redraw happens only when the render function, its context or the generation differ from what
  // was last shown; shown_any forces the first frame.
  if (state.shown_any && output.render == state.shown_output.render &&
      output.context == state.shown_output.context && generation == state.shown_generation) {
    return;
  }
  state.shown_any = true;
  state.shown_output = output;
  state.shown_generation = generation;
  const Frame frame = RenderCurrentFrame();
  if (frame.width > 0 && frame.height > 0) state.presenter.present(state.presenter.context, frame);
}

}  // namespace

void StartScreen() {
  std::string complaints;
  const ScreenSettings settings = ReadScreenSettings(complaints);
  if (!complaints.empty()) std::fputs(("racod: " + complaints).c_str(), stderr);
  StartScreen(settings);
}

void StartScreen(const ScreenSettings& settings) {
  // Restarting closes any open presenter first, so only one is ever live.
  StopScreen();
  ScreenState& state = State();
  state.settings = settings;
  state.requested_screenshot_written = false;
  state.stop_requested = false;
  ClearHostInput();

  RegisterTextModes();
  // The text modes are set up before the window opens, so that the first frame's width can size
  // the window.
  SetVideoMode(3);

  const bool want_window =
      settings.video == VideoChoice::kWindow ||
      (settings.video == VideoChoice::kAutomatic && DisplayNamed());
  std::optional<Presenter> window;
  if (want_window) {
    WindowOptions options;
    options.title = settings.title;
    options.first_width = RenderCurrentFrame().width;
    options.requests = {RequestStop, ScreenshotKey};
    std::string why;
    window = OpenWindowPresenter(options, why);
    // With the automatic choice, a missing window falls back to headless silently; only an
    // explicit window request reports why.
    if (!window && settings.video == VideoChoice::kWindow) {
      std::fprintf(stderr, "racod: no window (%s); running headless\n", why.c_str());
    }
  }
  state.kind = window ? ScreenKind::kWindow : ScreenKind::kHeadless;
  state.presenter = window ? *window : OpenHeadlessPresenter();

  // The window defaults to the real clock and headless to the virtual one, unless the settings
  // name a clock.
  ClockKind clock = state.kind == ScreenKind::kWindow ? ClockKind::kReal : ClockKind::kVirtual;
  if (settings.clock == ClockChoice::kReal) clock = ClockKind::kReal;
  if (settings.clock == ClockChoice::kVirtual) clock = ClockKind::kVirtual;
  UseClock(clock);

  SetBellHandler(Beep);
  SetConsoleEcho(EchoConsoleBytes);
  if (!state.shutdown_hook_registered) {
    AddShutdownHook(AtProgramEnd);
    state.shutdown_hook_registered = true;
  }
  PumpScreen();
}

void StopScreen() {
  ScreenState& state = State();
  if (state.kind == ScreenKind::kNone) return;
  if (state.presenter.close != nullptr) state.presenter.close(state.presenter.context);
  state.presenter = Presenter{};
  state.kind = ScreenKind::kNone;
  state.shown_any = false;
  SetBellHandler(nullptr);
  SetConsoleEcho(nullptr);
  UseClock(ClockKind::kVirtual);
}

ScreenKind ActiveScreen() { return State().kind; }

void PumpScreen() {
  ScreenState& state = State();
  // The pumping flag keeps a nested call from running the pump and handlers again while one pump
  // is still in progress.
  if (state.kind == ScreenKind::kNone || state.pumping) return;
  state.pumping = true;
  state.presenter.pump(state.presenter.context);
  if (state.input_handler != nullptr) state.input_handler();
  CatchUpTicks();
  PresentIfChanged();
  state.pumping = false;
}

void Idle() {
  PumpScreen();
  AwaitTick();
}

bool WriteScreenshot(const std::string& path) { return WritePng(path, RenderCurrentFrame()); }

std::string WriteNumberedScreenshot() {
  for (int number = 1; number <= 999; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "racod-screen-%03d.png", number);
    // The first unused number is taken. If writing it fails, no other name is tried, and when all
    // 999 exist the result is empty.
    if (::access(name, F_OK) == 0) continue;
    return WriteScreenshot(name) ? std::string(name) : std::string();
  }
  return {};
}

bool WriteRequestedScreenshot() {
  ScreenState& state = State();
  if (state.settings.screenshot_path.empty()) return false;
  // The requested screenshot is written at most once, so a later call, such as the one from
  // AtProgramEnd, keeps the first picture.
  if (state.requested_screenshot_written) return true;
  if (!WriteScreenshot(state.settings.screenshot_path)) {
    std::fprintf(stderr, "racod: cannot write the screenshot %s\n",
                 state.settings.screenshot_path.c_str());
    return false;
  }
  state.requested_screenshot_written = true;
  return true;
}

void SetHostInputHandler(void (*handler)()) { State().input_handler = handler; }

void SetStopHandler(StopHandler handler) { State().stop_handler = handler; }
bool StopRequested() { return State().stop_requested; }
void ClearStopRequest() { State().stop_requested = false; }

}  // namespace host
