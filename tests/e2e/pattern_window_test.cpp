// The display driver in a real window: a probe loads EGADRV.DRV as the
// programs do and draws the driver test pattern in a window under a virtual
// X server; the captured window must be the golden test pattern, scaled as
// the window scales it, pixel for pixel.
//
// Needs Xvfb, xdotool and ImageMagick's import; skips when one is missing.
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "host/png_file.h"
#include "host/screen/display_geometry.h"
#include "tests/e2e/e2e_support.h"

namespace {

using e2e::Clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(DriverInAWindow, TheTestPatternIsShownPixelForPixel) {
  const auto xvfb = e2e::FindProgram("Xvfb");
  const auto xdotool = e2e::FindProgram("xdotool");
  const auto import = e2e::FindProgram("import");
  if (!xvfb || !xdotool || !import) {
    GTEST_SKIP() << "Xvfb, xdotool and ImageMagick's import are needed for the window test";
  }
  e2e::VirtualDisplay xserver;
  const std::string wrong = xserver.Start(*xvfb);
  ASSERT_TRUE(wrong.empty()) << wrong;

  e2e::Folder folder;
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The window library keeps allocations to the end of the process.
  const std::string asan_options =
      std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
      "detect_leaks=0";
  const std::string title = "driver pattern";
  e2e::Child probe =
      e2e::Start({RACOD_PATTERN_WINDOW_PROBE, folder.path().string(), title},
                 {xserver.Setting(), "SDL_AUDIODRIVER=dummy", asan_options}, folder.path());
  ASSERT_GT(probe.pid, 0);

  // Ready, and a window with the title.
  std::string window;
  const auto deadline = Clock::now() + seconds(20);
  while (Clock::now() < deadline && window.empty()) {
    if (e2e::ReadText(folder.path() / "stdout.txt").find("ready") != std::string::npos) {
      const std::string found =
          e2e::RunIn({*xdotool, "search", "--name", title}, {xserver.Setting()}, folder.path(),
                     seconds(10))
              .out;
      window = found.substr(0, found.find('\n'));
    }
    if (window.empty()) std::this_thread::sleep_for(milliseconds(100));
  }
  ASSERT_FALSE(window.empty()) << e2e::ReadText(folder.path() / "stdout.txt")
                               << e2e::ReadText(folder.path() / "stderr.txt");

  const auto golden = host::ReadPng(std::string(RACOD_DRIVER_GOLDEN_DIR) + "/test_pattern.png");
  ASSERT_TRUE(golden.has_value());
  // The window may take a moment to show its first picture.
  std::string difference = "no capture";
  const auto capture_deadline = Clock::now() + seconds(15);
  while (Clock::now() < capture_deadline) {
    const e2e::fs::path capture = folder.path() / "window.png";
    e2e::RunIn({*import, "-window", window, "png24:" + capture.string()}, {xserver.Setting()},
               folder.path(), seconds(10));
    const auto shown = host::ReadPng(capture.string());
    if (shown && shown->width % golden->width == 0) {
      const int scale = shown->width / golden->width;
      difference = e2e::FirstDifference(*shown, host::ScaleToDisplay(*golden, scale));
      if (difference.empty()) break;
    }
    std::this_thread::sleep_for(milliseconds(200));
  }
  EXPECT_TRUE(difference.empty()) << difference;

  ::kill(probe.pid, SIGTERM);
  const e2e::Ending ending = e2e::Finish(probe, seconds(10));
  EXPECT_TRUE(ending.exited && ending.status == 0)
      << "probe ended with " << ending.status << "\n"
      << e2e::ReadText(folder.path() / "stderr.txt");
}

}  // namespace
