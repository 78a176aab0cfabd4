// The schematic editor in a real window under a virtual X server, typed at
// with xdotool: Enter opens the main menu, arrows and the mouse move its
// highlight, Esc and a click close it. What the window shows is captured
// and compared with the headless goldens (scaled as the window scales).
//
// Needs Xvfb, xdotool and ImageMagick's import; skips when one is missing.
// Every wait is bounded; every process started here is ended here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <thread>

#include "host/png_file.h"
#include "host/screen/display_geometry.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/pictures.h"
#include "tests/support/temporary_folder.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing_support::Clock;
using testing_support::fs::path;

// The headless pictures, as the end-to-end cases in cases/ hold them.
std::optional<host::Frame> Golden(const std::string& name) {
  const std::map<std::string, std::string> pictures = {
      {"tresk-start", "tresk-menu-letters/expected/closed.png"},
      {"tresk-menu-again", "tresk-enter-opens-menu/expected/m.png"},
      {"tresk-menu-block", "tresk-menu-arrows/expected/m0.png"},
      {"tresk-menu-delete", "tresk-menu-arrows/expected/m1.png"},
      {"tresk-menu-conditions", "tresk-menu-arrows/expected/m2.png"},
      {"tresk-menu-zoom", "tresk-menu-stops-at-last-item/expected/m.png"},
  };
  const auto picture = pictures.find(name);
  if (picture == pictures.end()) return std::nullopt;
  return host::ReadPng((path(RACOD_E2E_CASES_DIR) / picture->second).string());
}

class WindowSession : public testing::Test {
 protected:
  void SetUp() override {
    xvfb_path_ = testing_support::FindProgram("Xvfb");
    xdotool_path_ = testing_support::FindProgram("xdotool");
    import_path_ = testing_support::FindProgram("import");
    if (!xvfb_path_ || !xdotool_path_ || !import_path_) {
      GTEST_SKIP() << "Xvfb, xdotool and ImageMagick's import are needed for the window test";
    }
    StartXvfb();
  }

  void TearDown() override {
    if (program_.pid > 0) {
      ::kill(program_.pid, SIGTERM);
      testing_support::Finish(program_, seconds(10));
    }
  }

  void StartXvfb() {
    const std::string wrong = xserver_.Start(*xvfb_path_);
    ASSERT_TRUE(wrong.empty()) << wrong;
    display_ = xserver_.Setting();
  }

  // Starts the program in a window; returns once the window is there.
  void StartProgram(const std::string& keys) {
    // The window library and the X libraries keep allocations to the end of
    // the process; leaks are the headless tests' business.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options = std::string("ASAN_OPTIONS=") +
                                     (asan != nullptr ? std::string(asan) + ":" : "") +
                                     "detect_leaks=0";
    program_ = testing_support::Start(
        {RACOD_TRESK_PATH},
        {display_, "RACOD_VIDEO=window", "RACOD_CLOCK=", "RACOD_KEYS=" + keys,
         "RACOD_SCREENSHOT=", "SDL_AUDIODRIVER=dummy", asan_options},
        program_folder_.path());
    ASSERT_GT(program_.pid, 0);
    const auto deadline = Clock::now() + seconds(20);
    while (Clock::now() < deadline && window_.empty()) {
      const std::string found = Xdotool({"search", "--name", "Racod"});
      window_ = found.substr(0, found.find('\n'));
      if (window_.empty()) std::this_thread::sleep_for(milliseconds(100));
    }
    ASSERT_FALSE(window_.empty()) << "no window\n"
                                  << testing_support::ReadText(program_folder_.path() /
                                                               "stderr.txt");
    Xdotool({"windowfocus", "--sync", window_});
  }

  std::string Xdotool(const std::vector<std::string>& words) {
    std::vector<std::string> argv = {*xdotool_path_};
    argv.insert(argv.end(), words.begin(), words.end());
    return testing_support::RunIn(argv, {display_}, tool_folder_.path(), seconds(10)).out;
  }

  // Presses F12 until the program's screenshot shows the golden picture in
  // the menu's corner of the screen (the program takes keys at its own pace;
  // the worksheet cursor elsewhere may have followed the pointer); then
  // captures the window and checks it shows that screenshot, scaled, pixel
  // for pixel. Returns what is wrong.
  std::string WaitForPicture(const std::string& golden_name) {
    const std::optional<host::Frame> want = Golden(golden_name);
    if (!want) return "no golden " + golden_name;
    std::string wrong = "no screenshot";
    std::optional<host::Frame> shot;
    const auto deadline = Clock::now() + seconds(15);
    while (Clock::now() < deadline) {
      Xdotool({"key", "F12"});
      const path file = program_folder_.path() / NextShotName();
      shot.reset();
      for (int i = 0; i < 50 && !shot; ++i) {
        std::this_thread::sleep_for(milliseconds(40));
        shot = host::ReadPng(file.string());
      }
      if (shot) {
        wrong = testing_support::FirstDifference(MenuCorner(*shot), MenuCorner(*want));
        if (wrong.empty()) break;
      }
      std::this_thread::sleep_for(milliseconds(150));
    }
    if (!wrong.empty()) return golden_name + " (screenshot): " + wrong;
    const host::Frame shown = host::ScaleToDisplay(*shot, 2);  // 1600 x 1200 fits twice
    for (int attempt = 0; attempt < 20; ++attempt) {
      const path capture = tool_folder_.path() / "capture.png";
      testing_support::RunIn({*import_path_, "-window", window_, "png24:" + capture.string()},
                             {display_}, tool_folder_.path(), seconds(10));
      if (const auto got = host::ReadPng(capture.string())) {
        wrong = testing_support::FirstDifference(*got, shown);
        if (wrong.empty()) return {};
      }
      std::this_thread::sleep_for(milliseconds(100));
    }
    return golden_name + " (window): " + wrong;
  }

  // The top-left corner that holds the main menu: 8 * 10 + 14 pixels
  // across, 10 * 17 + 10 down, and a few rows and columns more.
  static host::Frame MenuCorner(const host::Frame& frame) {
    host::Frame corner;
    corner.width = std::min(frame.width, 110);
    corner.height = std::min(frame.height, 200);
    for (int y = 0; y < corner.height; ++y) {
      for (int x = 0; x < corner.width; ++x) {
        corner.pixels.push_back(frame.pixels[static_cast<std::size_t>(y * frame.width + x)]);
      }
    }
    return corner;
  }

  std::string NextShotName() {
    char name[32];
    std::snprintf(name, sizeof name, "racod-screen-%03d.png", ++shots_);
    return name;
  }

  std::optional<std::string> xvfb_path_, xdotool_path_, import_path_;
  testing_support::VirtualDisplay xserver_;
  std::string display_;
  testing_support::TemporaryFolder program_folder_{"racod-e2e"};
  testing_support::TemporaryFolder tool_folder_{"racod-e2e"};
  testing_support::Child program_;
  std::string window_;
  int shots_ = 0;
};

TEST_F(WindowSession, KeysAndTheMouseDriveTheMainMenu) {
  StartProgram("");
  EXPECT_EQ(WaitForPicture("tresk-start"), "");

  Xdotool({"key", "Return"});
  EXPECT_EQ(WaitForPicture("tresk-menu-again"), "");
  Xdotool({"key", "Down", "Down", "Down"});
  EXPECT_EQ(WaitForPicture("tresk-menu-delete"), "");
  Xdotool({"key", "Up"});
  EXPECT_EQ(WaitForPicture("tresk-menu-conditions"), "");
  Xdotool({"key", "Escape"});
  EXPECT_EQ(WaitForPicture("tresk-start"), "");

  // The mouse: to the window's top (the first item stays chosen), then far
  // enough down to reach the last item whatever motion was left over, back
  // up to the first ("Again", with nothing to repeat yet), then the left
  // button chooses it and the menu closes. The motion counts adapter rows:
  // 900 window rows of the 350-row picture shown 960 high are 328 rows.
  Xdotool({"key", "Return"});
  EXPECT_EQ(WaitForPicture("tresk-menu-again"), "");
  Xdotool({"mousemove", "--window", window_, "640", "10"});
  EXPECT_EQ(WaitForPicture("tresk-menu-again"), "");
  Xdotool({"mousemove_relative", "--", "0", "900"});
  EXPECT_EQ(WaitForPicture("tresk-menu-zoom"), "");
  Xdotool({"mousemove_relative", "--", "0", "-900"});
  EXPECT_EQ(WaitForPicture("tresk-menu-again"), "");
  // The program reads the button's state as a mouse driver reports it, so
  // the press is held long enough to be seen.
  Xdotool({"mousedown", "1"});
  std::this_thread::sleep_for(milliseconds(300));
  Xdotool({"mouseup", "1"});
  EXPECT_EQ(WaitForPicture("tresk-start"), "");
}

TEST_F(WindowSession, AKeyScriptPlaysFirstThenTheUserCarriesOn) {
  StartProgram("{ENTER}{D}");
  EXPECT_EQ(WaitForPicture("tresk-menu-block"), "");
  Xdotool({"key", "Down"});
  EXPECT_EQ(WaitForPicture("tresk-menu-conditions"), "");
}

// Place with the mouse and the keyboard: the left button is Enter, so a
// click opens the prompt line as a menu and a second click takes its
// highlighted word. The pointer starts inside the window and only moves by
// whole cursor steps: 160 window pixels are 80 adapter pixels, 10 steps of
// 8 counts at scale 1, 100 units. A new worksheet's cursor is at (300, 140).
TEST_F(WindowSession, AWireByMouseAndALabelByTypingAreSaved) {
  testing_support::fs::create_directory(program_folder_.path() / "Racod");
  StartProgram("");
  EXPECT_EQ(WaitForPicture("tresk-start"), "");
  const auto click = [&] {
    Xdotool({"mousedown", "1"});
    std::this_thread::sleep_for(milliseconds(300));
    Xdotool({"mouseup", "1"});
    std::this_thread::sleep_for(milliseconds(300));
  };
  const auto keys = [&](const std::vector<std::string>& words) {
    std::vector<std::string> argv = {"key", "--delay", "100"};
    argv.insert(argv.end(), words.begin(), words.end());
    Xdotool(argv);
    std::this_thread::sleep_for(milliseconds(300));
  };
  keys({"p"});  // the Place list, "Wire" highlighted
  click();      // Wire
  click();      // the "Begin ..." words as a menu
  click();      // Begin
  Xdotool({"mousemove_relative", "--", "160", "0"});
  std::this_thread::sleep_for(milliseconds(500));
  click();      // the "Begin End New ..." words as a menu
  keys({"Down"});
  click();      // End
  keys({"p", "l", "c", "l", "k", "Return", "p", "Escape"});
  keys({"q", "u", "t", "period", "s", "c", "h", "Return", "a"});
  const testing_support::Ending ending = testing_support::Finish(program_, seconds(20));
  program_.pid = -1;
  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.status, 0);

  // The records after the 32-byte file header and the 338-byte header
  // record: a wire (kind 3) from (300, 140) to (400, 140) and the label
  // (kind 7) "clk" of size 1 at its end; then the end record.
  const std::vector<std::uint8_t> file =
      testing_support::ReadFileBytes(program_folder_.path() / "Racod" / "T.SCH");
  const std::vector<std::uint8_t> expected = {
      3, 8, 0, 44, 1, 140, 0, 144, 1, 140, 0,                // wire
      7, 10, 0, 144, 1, 140, 0, 1, 0, 3, 'c', 'l', 'k',      // label, as typed
      15, 0, 0};
  ASSERT_EQ(file.size(), 32u + 338u + expected.size());
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 370, file.end()), expected);
}

}  // namespace
