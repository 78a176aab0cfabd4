// Tresk and Parsmith started with each monochrome driver named in
// RACOD.OVL, as a user would start them: headless with a screenshot, and
// Tresk in a real window under a virtual X server.
//
// Both programs draw their name on baseline 18 and the driver's banner on
// baseline 28 right after graphics come on. Parsmith then waits for a key
// with the banners on the screen. Tresk opens its first worksheet straight
// after the banners, and drawing the worksheet clears the screen: its
// start-up picture is the empty worksheet's frame and the cursor, with no
// banner left. The goldens hold what each start shows.
//
// The headless start pictures are end-to-end cases (tests/e2e/cases/
// tresk-start-hercdrv and the like), compared there pixel for pixel; here
// are the checks a picture file cannot state, and the window test, which
// shows the same pictures.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "drivers/common/bitmap_font.h"
#include "host/png_file.h"
#include "host/screen/display_geometry.h"
#include "tests/support/child_process.h"
#include "tests/support/pictures.h"
#include "tests/support/temporary_folder.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing_support::Clock;
using testing_support::fs::path;

struct DriverCase {
  std::string file;
  std::string golden;  // the part of the golden names that tells the driver
  int width;
  int height;
  std::string banner;
};

const DriverCase kDrivers[] = {
    {"HERCDRV.DRV", "hercdrv", 720, 348, "Hercules Graphics Card 720x348 monochrome"},
    {"ATT6300.DRV", "att6300drv", 640, 400, "AT&T 6300 Graphics Card 640x400 B&W"},
};

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kAmber = 0xFFB000;

void WriteConfiguration(const path& folder, const DriverCase& driver, const std::string& colour) {
  std::ofstream(folder / "RACOD.OVL")
      << "racod-configuration 1\ndriver " << driver.file << "\nmono-colour " << colour << "\n";
}

std::vector<std::string> Headless() {
  return {"RACOD_VIDEO=headless",
          "RACOD_CLOCK=",
          "DISPLAY=",
          "WAYLAND_DISPLAY=",
          "RACOD_KEYS=",
          "RACOD_SCREENSHOT=start.png",
          "RACOD_NOW=2026-01-02T03:04:05"};
}

// The headless start picture of the end-to-end case of that name.
std::string GoldenPath(const std::string& name) {
  return (path(RACOD_E2E_CASES_DIR) / name / "expected" / "end.png").string();
}

// Runs a program headless in a fresh folder; the screenshot it leaves.
std::optional<host::Frame> StartHeadless(const std::string& program, const DriverCase& driver,
                                         const std::string& colour, std::string& console) {
  testing_support::TemporaryFolder folder("racod-e2e");
  WriteConfiguration(folder.path(), driver, colour);
  const testing_support::ProgramRun run =
      testing_support::RunIn({program, "/M"}, Headless(), folder.path(), seconds(60));
  console = run.out;
  EXPECT_TRUE(run.ending.exited) << run.err;
  // Headless without a key script the program ends at its first key read.
  EXPECT_EQ(run.ending.status, 100) << run.err;
  return host::ReadPng((folder.path() / "start.png").string());
}

// The pixels in a colour other than black, which must all be `phosphor`.
std::vector<bool> LitPixels(const host::Frame& frame, std::uint32_t phosphor) {
  std::vector<bool> lit(frame.pixels.size());
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    EXPECT_TRUE(frame.pixels[i] == 0 || frame.pixels[i] == phosphor)
        << "pixel " << i << " is " << std::hex << frame.pixels[i];
    if (frame.pixels[i] != 0 && frame.pixels[i] != phosphor) break;
    lit[i] = frame.pixels[i] != 0;
  }
  return lit;
}

// The top 30 rows as the two banners alone would light them.
std::vector<bool> BannerRows(int width, const std::string& program, const std::string& driver) {
  std::vector<bool> lit(static_cast<std::size_t>(width * 30));
  const auto text = [&](const std::string& line, int baseline) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto code = static_cast<std::uint8_t>(line[i]);
      if (code < drivers::kBitmapFontFirst) continue;
      const drivers::BitmapGlyph& glyph = drivers::BitmapGlyphOf(code);
      for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
          const int x = 8 * static_cast<int>(i) + column;
          if (x < width && (glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) != 0) {
            lit[static_cast<std::size_t>((baseline - row) * width + x)] = true;
          }
        }
      }
    }
  };
  text(program, 18);
  text(driver + "   V3.01    2-JAN-88", 28);
  return lit;
}

TEST(MonochromeStart, TreskShowsItsFirstWorksheetWithEachDriverInEitherColour) {
  for (const DriverCase& driver : kDrivers) {
    SCOPED_TRACE(driver.file);
    std::string console;
    const std::optional<host::Frame> white =
        StartHeadless(RACOD_TRESK_PATH, driver, "white", console);
    EXPECT_NE(console.find("Loading \"Racod\\" + driver.file + "\""), std::string::npos) << console;
    ASSERT_TRUE(white.has_value()) << "no screenshot";
    EXPECT_EQ(white->width, driver.width);
    EXPECT_EQ(white->height, driver.height);
    const std::vector<bool> lit = LitPixels(*white, kWhite);
    EXPECT_GT(std::count(lit.begin(), lit.end(), true), driver.width);  // the frame at least
    // The banners were drawn, then cleared with the screen for the worksheet:
    // where the program name stood (rows 11-18 from column 0) nothing is lit
    // but the worksheet frame's left edge at column 0.
    for (int y = 11; y <= 28; ++y) {
      for (int x = 1; x < 300; ++x) {
        ASSERT_FALSE(lit[static_cast<std::size_t>(y * driver.width + x)]) << x << "," << y;
      }
    }

    const std::optional<host::Frame> amber =
        StartHeadless(RACOD_TRESK_PATH, driver, "amber", console);
    ASSERT_TRUE(amber.has_value());
    EXPECT_EQ(LitPixels(*amber, kAmber), lit);
  }
}

TEST(MonochromeStart, ParsmithKeepsBothBannersOnTheScreen) {
  for (const DriverCase& driver : kDrivers) {
    SCOPED_TRACE(driver.file);
    std::string console;
    const std::optional<host::Frame> shot =
        StartHeadless(RACOD_PARSMITH_PATH, driver, "amber", console);
    ASSERT_TRUE(shot.has_value()) << "no screenshot";
    ASSERT_EQ(shot->width, driver.width);
    ASSERT_EQ(shot->height, driver.height);
    const std::vector<bool> lit = LitPixels(*shot, kAmber);
    // Below the prompt line, which asks "Read Library?" (no library was
    // named), the banners are still there at the first key.
    const std::vector<bool> banners =
        BannerRows(driver.width, "Parsmith Part Library Editor  Version 1.00", driver.banner);
    const std::vector<bool> below_prompt(lit.begin() + driver.width * 10,
                                         lit.begin() + driver.width * 30);
    EXPECT_EQ(below_prompt, std::vector<bool>(banners.begin() + driver.width * 10, banners.end()));
    const std::vector<bool> prompt(lit.begin(), lit.begin() + driver.width * 10);
    EXPECT_NE(std::count(prompt.begin(), prompt.end(), true), 0);
  }
}

// One window run per driver: the window shows the headless start picture,
// stretched to 4:3 at a whole scale, pixel for pixel.
TEST(MonochromeStart, TreskInAWindowShowsTheSamePicture) {
#if !RACOD_MONOCHROME_WINDOW
  GTEST_SKIP() << "built without the window";
#endif
  const auto xvfb = testing_support::FindProgram("Xvfb");
  const auto xdotool = testing_support::FindProgram("xdotool");
  const auto import = testing_support::FindProgram("import");
  if (!xvfb || !xdotool || !import) {
    GTEST_SKIP() << "Xvfb, xdotool and ImageMagick's import are needed for the window test";
  }
  testing_support::VirtualDisplay display;
  ASSERT_EQ(display.Start(*xvfb), "");
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asan_options = std::string("ASAN_OPTIONS=") +
                                   (asan != nullptr ? std::string(asan) + ":" : "") +
                                   "detect_leaks=0";
  for (const DriverCase& driver : kDrivers) {
    SCOPED_TRACE(driver.file);
    const std::optional<host::Frame> golden =
        host::ReadPng(GoldenPath("tresk-start-" + driver.golden));
    ASSERT_TRUE(golden.has_value()) << "missing golden";
    testing_support::TemporaryFolder folder("racod-e2e");
    testing_support::TemporaryFolder tools("racod-e2e");
    WriteConfiguration(folder.path(), driver, "white");
    testing_support::Child program = testing_support::Start(
        {RACOD_TRESK_PATH, "/M"},
        {display.Setting(), "RACOD_VIDEO=window",
         "RACOD_CLOCK=", "RACOD_KEYS=", "RACOD_SCREENSHOT=", "SDL_AUDIODRIVER=dummy", asan_options},
        folder.path());
    ASSERT_GT(program.pid, 0);
    const auto tool = [&](const std::vector<std::string>& argv) {
      return testing_support::RunIn(argv, {display.Setting()}, tools.path(), seconds(10)).out;
    };
    std::string window;
    for (const auto deadline = Clock::now() + seconds(20);
         Clock::now() < deadline && window.empty();) {
      const std::string found = tool({*xdotool, "search", "--name", "Racod"});
      window = found.substr(0, found.find('\n'));
      if (window.empty()) std::this_thread::sleep_for(milliseconds(100));
    }
    std::string wrong = "no window";
    if (!window.empty()) {
      for (const auto deadline = Clock::now() + seconds(15); Clock::now() < deadline;) {
        const path capture = tools.path() / "capture.png";
        tool({*import, "-window", window, "png24:" + capture.string()});
        if (const auto got = host::ReadPng(capture.string())) {
          const int scale = got->width / golden->width;
          wrong = scale < 1 ? "a window narrower than the picture"
                            : testing_support::FirstDifference(
                                  *got, host::ScaleToDisplay(*golden, scale));
          if (wrong.empty()) break;
        }
        std::this_thread::sleep_for(milliseconds(200));
      }
    }
    ::kill(program.pid, SIGTERM);
    testing_support::Finish(program, seconds(10));
    EXPECT_EQ(wrong, "") << testing_support::ReadText(folder.path() / "stderr.txt");
  }
}

}  // namespace
