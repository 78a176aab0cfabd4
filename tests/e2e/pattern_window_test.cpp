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
#include "tests/support/child_process.h"
#include "tests/support/pictures.h"
#include "tests/support/temporary_folder.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing_support::Clock;

TEST(DriverInAWindow, TheTestPatternIsShownPixelForPixel) {
  const auto xvfb = testing_support::FindProgram("Xvfb");
  const auto xdotool = testing_support::FindProgram("xdotool");
  const auto import = testing_support::FindProgram("import");
  if (!xvfb || !xdotool || !import) {
    GTEST_SKIP() << "Xvfb, xdotool and ImageMagick's import are needed for the window test";
  }
  testing_support::VirtualDisplay xserver;
  const std::string wrong = xserver.Start(*xvfb);
  ASSERT_TRUE(wrong.empty()) << wrong;

  testing_support::TemporaryFolder folder("racod-e2e");
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The window library keeps allocations to the end of the process.
  const std::string asan_options =
      std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
      "detect_leaks=0";
  const std::string title = "driver pattern";
  testing_support::Child probe = testing_support::Start(
      {RACOD_PATTERN_WINDOW_PROBE, folder.path().string(), title},
      {xserver.Setting(), "SDL_AUDIODRIVER=dummy", asan_options}, folder.path());
  ASSERT_GT(probe.pid, 0);

  // Ready, and a window with the title.
  std::string window;
  const auto deadline = Clock::now() + seconds(20);
  while (Clock::now() < deadline && window.empty()) {
    if (testing_support::ReadText(folder.path() / "stdout.txt").find("ready") !=
        std::string::npos) {
      const std::string found =
          testing_support::RunIn({*xdotool, "search", "--name", title}, {xserver.Setting()},
                                 folder.path(), seconds(10))
              .out;
      window = found.substr(0, found.find('\n'));
    }
    if (window.empty()) std::this_thread::sleep_for(milliseconds(100));
  }
  ASSERT_FALSE(window.empty()) << testing_support::ReadText(folder.path() / "stdout.txt")
                               << testing_support::ReadText(folder.path() / "stderr.txt");

  const auto golden = host::ReadPng(std::string(RACOD_DRIVER_GOLDEN_DIR) + "/test_pattern.png");
  ASSERT_TRUE(golden.has_value());
  // The window may take a moment to show its first picture.
  std::string difference = "no capture";
  const auto capture_deadline = Clock::now() + seconds(15);
  while (Clock::now() < capture_deadline) {
    const testing_support::fs::path capture = folder.path() / "window.png";
    testing_support::RunIn({*import, "-window", window, "png24:" + capture.string()},
                           {xserver.Setting()}, folder.path(), seconds(10));
    const auto shown = host::ReadPng(capture.string());
    if (shown && shown->width % golden->width == 0) {
      const int scale = shown->width / golden->width;
      difference = testing_support::FirstDifference(*shown, host::ScaleToDisplay(*golden, scale));
      if (difference.empty()) break;
    }
    std::this_thread::sleep_for(milliseconds(200));
  }
  EXPECT_TRUE(difference.empty()) << difference;

  ::kill(probe.pid, SIGTERM);
  const testing_support::Ending ending = testing_support::Finish(probe, seconds(10));
  EXPECT_TRUE(ending.exited && ending.status == 0)
      << "probe ended with " << ending.status << "\n"
      << testing_support::ReadText(folder.path() / "stderr.txt");
}

}  // namespace
