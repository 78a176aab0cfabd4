// A program for the window test of the display driver: loads EGADRV.DRV as
// the programs do, opens graphics in a window and draws the driver test
// pattern through the dispatcher, then keeps the window up.
//
//   pattern_window_probe FOLDER TITLE
//
// Prints "ready" once the pattern is drawn; ends when it is told to
// (SIGTERM) or after 60 s.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>

#include "host/ega/ega_adapter.h"
#include "host/memory_arena.h"
#include "host/screen/screen.h"
#include "shell/driver_loading.h"
#include "tests/support/driver_fixture.h"
#include "tests/support/test_pattern.h"

namespace {

using drivers::DriverArg;
using driver_testing::Pointer;
using driver_testing::Word;
using drivers::DriverFunction;

volatile std::sig_atomic_t g_stop = 0;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || ::chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: pattern_window_probe FOLDER TITLE\n");
    return 2;
  }
  // The machine gives the program all memory; it keeps what a program of
  // its size would, leaving the rest for the driver's blocks.
  host::DosError error;
  host::ArenaResize(host::BootArena(), 5684, error);
  host::InstallEgaAdapter();
  host::ScreenSettings settings;
  settings.video = host::VideoChoice::kWindow;
  settings.clock = host::ClockChoice::kReal;
  settings.title = argv[2];
  std::signal(SIGTERM, [](int) { g_stop = 1; });
  host::StartScreen(settings);
  if (host::ActiveScreen() != host::ScreenKind::kWindow) {
    std::printf("no window\n");
    return 3;
  }

  const std::uint16_t block = host::ArenaAllocate(2048, error);
  drivers::DriverEntryRecord record;
  if (error != host::DosError::kNone ||
      shell::LoadDriverModule("Racod\\EGADRV.DRV", block, record) != 0 ||
      record.Dispatcher == nullptr) {
    std::printf("no driver\n");
    return 4;
  }
  const auto call = [&](DriverFunction function, std::initializer_list<DriverArg> args) {
    record.Dispatcher(static_cast<std::uint16_t>(function), std::data(args), args.size());
  };
  std::uint16_t buffer_segment = 0;
  std::uint8_t status = 0;
  call(DriverFunction::kOpenGraphics, {Pointer(&buffer_segment), Word(20), Pointer(&status)});
  if (status != 0) {
    std::printf("OpenGraphics failed with %d\n", status);
    return 5;
  }
  call(DriverFunction::kSetWindow, {Word(0), Word(0), Word(639), Word(349)});
  call(DriverFunction::kSetViewportOrigin, {Word(0), Word(0)});
  call(DriverFunction::kSetScale, {Word(1)});
  driver_testing::DrawTestPattern(record.Dispatcher);
  std::printf("ready\n");
  std::fflush(stdout);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (g_stop == 0 && std::chrono::steady_clock::now() < deadline) host::Idle();
  call(DriverFunction::kCloseGraphics, {});
  host::StopScreen();
  return 0;
}
