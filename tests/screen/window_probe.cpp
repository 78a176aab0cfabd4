// A program for the window test: shows a known picture in a window and
// reports on standard output what reaches the host input queue.
//
//   screen_window_probe FOLDER TITLE
//
// Works in FOLDER (where F12 puts its screenshots). Prints "ready" once the
// picture is on screen, then one line per event: "key USAGE press|release
// MODIFIERS", "motion DX DY", "buttons MASK", "stop". Reads commands from
// standard input: "ega" or "hercules" shows a 640 x 350 or 720 x 348
// picture, "bell" rings the bell, "quit" ends. Ends by itself after 60 s.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "host/machine.h"
#include "host/screen/input_events.h"
#include "host/screen/screen.h"
#include "tests/screen/window_probe.h"

namespace {

struct Picture {
  host::Frame frame;
  std::uint64_t generation = 1;
};

Picture g_picture;

void RenderPicture(void* /*context*/, host::Frame& frame) { frame = g_picture.frame; }
std::uint64_t PictureGeneration(void* /*context*/) { return g_picture.generation; }

void Show(int width, int height) {
  g_picture.frame = window_probe::Pattern(width, height);
  ++g_picture.generation;
  host::SetVideoOutput({nullptr, RenderPicture, PictureGeneration});
}

// A command from standard input, if a whole line is waiting.
std::string PendingCommand(std::string& partial, bool& input_closed) {
  pollfd input{0, POLLIN, 0};
  while (!input_closed && ::poll(&input, 1, 0) > 0) {
    char c;
    if (::read(0, &c, 1) != 1) {
      input_closed = true;
      break;
    }
    if (c == '\n') {
      std::string line;
      line.swap(partial);
      return line;
    }
    partial += c;
  }
  return {};
}

void Report(const char* format, auto... values) {
  std::printf(format, values...);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || ::chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: screen_window_probe FOLDER TITLE\n");
    return 2;
  }
  host::ScreenSettings settings;
  settings.video = host::VideoChoice::kWindow;
  settings.clock = host::ClockChoice::kReal;
  settings.title = argv[2];
  host::StartScreen(settings);
  if (host::ActiveScreen() != host::ScreenKind::kWindow) {
    Report("no window\n");
    return 3;
  }
  Show(640, 350);
  host::PumpScreen();
  Report("ready\n");

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::string partial;
  bool input_closed = false;
  std::uint8_t buttons = 0;
  while (std::chrono::steady_clock::now() < deadline && !input_closed) {
    host::Idle();
    while (const auto key = host::PopHostKeyEvent()) {
      Report("key %02x %s %02x\n", key->usage,
             key->transition == host::KeyTransition::kPress ? "press" : "release",
             key->modifiers);
    }
    const host::HostMouseMotion motion = host::TakeHostMouseMotion();
    if (motion.dx != 0 || motion.dy != 0) Report("motion %d %d\n", motion.dx, motion.dy);
    if (host::HostMouseButtons() != buttons) {
      buttons = host::HostMouseButtons();
      Report("buttons %d\n", buttons);
    }
    if (host::StopRequested()) {
      host::ClearStopRequest();
      Report("stop\n");
    }
    const std::string command = PendingCommand(partial, input_closed);
    if (command == "quit") break;
    if (command == "ega") Show(640, 350);
    if (command == "hercules") Show(720, 348);
    if (command == "bell") host::RingBell();
    if (!command.empty()) {
      host::PumpScreen();
      Report("done %s\n", command.c_str());
    }
  }
  host::StopScreen();
  return 0;
}
