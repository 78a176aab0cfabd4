/*
 * Tests the host screen. Settings are parsed exactly from strings or from environment variables. A
 * headless start forces colour text mode and picks a clock. Console writes go both to stdout and
 * to the text page. Screenshots can be written on request, numbered, or at program exit, and the
 * bell is counted. StartScreen is called again within a test to change settings, and the fixture's
 * TearDown calls StopScreen. Environment restores every variable a test changed.
 */
#include "host/screen/screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "host/dos_files.h"
#include "host/machine.h"
#include "host/png_file.h"
#include "host/screen/text_mode.h"
#include "host/video_output.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using host::ScreenSettings;

using testing_support::WorkingFolder;

// Sets or removes environment variables for one test, restoring them after.
class Environment {
 public:
  // Each variable goes back to the value it had before its first Set. A recorded nullopt means it
  // was unset then, so it is removed again.
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  void Set(const std::string& name, const char* value) {
    // Only the first Set of a name records the old value, so setting a name twice still restores
    // the value from before the test.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name.c_str(), value, 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

ScreenSettings Headless() {
  ScreenSettings settings;
  settings.video = host::VideoChoice::kHeadless;
  return settings;
}

void Type(const std::string& text) {
  for (char c : text) host::TeletypeOutput(c);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class ScreenTest : public testing::Test {
 protected:
  void TearDown() override { host::StopScreen(); }
};

// Parsing is exact. Other case, surrounding whitespace, prefixes and the empty string all give
// nullopt, not a default.
TEST(ScreenSettings, ValuesAreTakenExactly) {
  EXPECT_EQ(host::ParseVideoChoice("window"), host::VideoChoice::kWindow);
  EXPECT_EQ(host::ParseVideoChoice("headless"), host::VideoChoice::kHeadless);
  EXPECT_EQ(host::ParseClockChoice("real"), host::ClockChoice::kReal);
  EXPECT_EQ(host::ParseClockChoice("virtual"), host::ClockChoice::kVirtual);
  for (const char* wrong : {"", "Window", "HEADLESS", "win", "window ", "none"}) {
    EXPECT_FALSE(host::ParseVideoChoice(wrong).has_value()) << "'" << wrong << "'";
  }
  for (const char* wrong : {"", "Real", "fake", "virtual\n"}) {
    EXPECT_FALSE(host::ParseClockChoice(wrong).has_value()) << "'" << wrong << "'";
  }
}

TEST(ScreenSettings, ReadFromTheEnvironment) {
  struct Case {
    const char* video;
    const char* clock;
    const char* screenshot;
    host::VideoChoice expected_video;
    host::ClockChoice expected_clock;
    bool complains;
  };
  // An empty variable counts as unset: automatic, with no complaint. An unknown value also leaves
  // automatic but must produce a complaint. The screenshot path is taken as given, and unset means
  // empty.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, host::VideoChoice::kAutomatic, host::ClockChoice::kAutomatic,
       false},
      {"headless", "real", "end.png", host::VideoChoice::kHeadless, host::ClockChoice::kReal,
       false},
      {"window", "virtual", nullptr, host::VideoChoice::kWindow, host::ClockChoice::kVirtual,
       false},
      {"", "", "", host::VideoChoice::kAutomatic, host::ClockChoice::kAutomatic, false},
      {"tv", nullptr, nullptr, host::VideoChoice::kAutomatic, host::ClockChoice::kAutomatic, true},
      {nullptr, "fast", nullptr, host::VideoChoice::kAutomatic, host::ClockChoice::kAutomatic,
       true},
  };
  for (const Case& c : cases) {
    Environment environment;
    environment.Set("RACOD_VIDEO", c.video);
    environment.Set("RACOD_CLOCK", c.clock);
    environment.Set("RACOD_SCREENSHOT", c.screenshot);
    std::string complaints;
    const ScreenSettings settings = host::ReadScreenSettings(complaints);
    EXPECT_EQ(settings.video, c.expected_video);
    EXPECT_EQ(settings.clock, c.expected_clock);
    EXPECT_EQ(settings.screenshot_path, c.screenshot ? c.screenshot : "");
    EXPECT_EQ(!complaints.empty(), c.complains) << complaints;
  }
}

TEST_F(ScreenTest, HeadlessStartsInColourTextWithTheVirtualClock) {
  // Mode 7 is set before the start to show that a headless start switches to mode 3 text. The
  // frame is then 640 x 350.
  host::SetVideoMode(7);
  host::StartScreen(Headless());
  EXPECT_EQ(host::ActiveScreen(), host::ScreenKind::kHeadless);
  EXPECT_EQ(host::CurrentClock(), host::ClockKind::kVirtual);
  EXPECT_EQ(host::GetVideoMode(), 3);
  EXPECT_TRUE(host::TextModeActive());
  const host::Frame frame = host::RenderCurrentFrame();
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 350);
}

TEST_F(ScreenTest, TheClockFollowsTheScreenUnlessChosen) {
  struct Case {
    host::ClockChoice choice;
    host::ClockKind clock;
  };
  // Automatic follows the headless screen and gives the virtual clock, while an explicit choice
  // wins. StartScreen is called again in each case without a stop in between. After StopScreen the
  // clock reads virtual.
  for (const Case c : {Case{host::ClockChoice::kAutomatic, host::ClockKind::kVirtual},
                       Case{host::ClockChoice::kReal, host::ClockKind::kReal},
                       Case{host::ClockChoice::kVirtual, host::ClockKind::kVirtual}}) {
    ScreenSettings settings = Headless();
    settings.clock = c.choice;
    host::StartScreen(settings);
    EXPECT_EQ(host::CurrentClock(), c.clock);
  }
  host::StopScreen();
  EXPECT_EQ(host::CurrentClock(), host::ClockKind::kVirtual);
}

// With both display variables removed, an automatic start falls back to headless with nothing on
// stderr. Asking for a window warns that it is running headless.
TEST_F(ScreenTest, WithoutADisplayTheScreenIsHeadless) {
  Environment environment;
  environment.Set("DISPLAY", nullptr);
  environment.Set("WAYLAND_DISPLAY", nullptr);
  ScreenSettings automatic;
  testing::internal::CaptureStderr();
  host::StartScreen(automatic);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // nobody asked for a window
  EXPECT_EQ(host::ActiveScreen(), host::ScreenKind::kHeadless);
  EXPECT_EQ(host::CurrentClock(), host::ClockKind::kVirtual);

  ScreenSettings window;
  window.video = host::VideoChoice::kWindow;
  testing::internal::CaptureStderr();
  host::StartScreen(window);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("running headless"), std::string::npos) << said;
  EXPECT_EQ(host::ActiveScreen(), host::ScreenKind::kHeadless);
}

TEST_F(ScreenTest, ConsoleOutputIsShownOnTheTextScreenAndStaysExactOnStdout) {
  host::StartScreen(Headless());
  WorkingFolder folder("racod-screen");
  const fs::path captured = folder.path() / "stdout";
  // stdout is flushed before file descriptor 1 is redirected, so earlier buffered output doesn't
  // land in the capture. The dup keeps the real stdout so it can be put back afterwards.
  std::fflush(stdout);
  const int saved_stdout = ::dup(1);
  FILE* file = std::fopen(captured.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ::dup2(::fileno(file), 1);
  host::DosError error;
  const std::string text = "Loading\t\"RACOD.OVL\"\r\n";
  const std::size_t written = host::DosWrite(1, text.data(), text.size(), error);
  ::dup2(saved_stdout, 1);
  ::close(saved_stdout);
  std::fclose(file);
  EXPECT_EQ(written, text.size());
  // The bytes on stdout must match the text exactly, tab and CR LF included.
  EXPECT_EQ(ReadFile(captured), text);
  const std::uint8_t* page = host::TextPage();
  // On the text page the tab shows here as one blank. Characters sit at even offsets, hence page[i
  // * 2]. CR LF leaves the cursor at row 1, column 0.
  const std::string expected_row = "Loading \"RACOD.OVL\"";
  for (std::size_t i = 0; i < expected_row.size(); ++i) {
    EXPECT_EQ(page[i * 2], static_cast<std::uint8_t>(expected_row[i])) << i;
  }
  EXPECT_EQ(host::GetTextCursor().row, 1);
  EXPECT_EQ(host::GetTextCursor().column, 0);

  // Other handles are not the console.
  host::DosWrite(3, "AUX", 3, error);
  // The write to handle 3 must leave the cursor where it was, showing it was not shown on screen.
  EXPECT_EQ(host::GetTextCursor().row, 1);
  EXPECT_EQ(host::GetTextCursor().column, 0);
}

TEST_F(ScreenTest, ScreenshotsHoldThePictureUnscaled) {
  host::StartScreen(Headless());
  WorkingFolder folder("racod-screen");
  Type("Screenshot\r\n");
  // The byte is poked straight into the text page. The saved picture must then equal a fresh
  // render at 640 x 350, with no display scaling.
  host::TextPage()[161] = 0x4E;
  ASSERT_TRUE(host::WriteScreenshot("shot.png"));
  const auto read = host::ReadPng("shot.png");
  ASSERT_TRUE(read.has_value());
  const host::Frame frame = host::RenderCurrentFrame();
  EXPECT_EQ(read->width, 640);
  EXPECT_EQ(read->height, 350);
  EXPECT_EQ(read->pixels, frame.pixels);
  // A path in a missing folder makes WriteScreenshot return false.
  EXPECT_FALSE(host::WriteScreenshot((folder.path() / "no-such-folder" / "x.png").string()));
}

TEST_F(ScreenTest, NumberedScreenshotsTakeTheFirstFreeNumber) {
  host::StartScreen(Headless());
  WorkingFolder folder("racod-screen");
  // Numbering starts at 001. A file that already holds 002 is skipped and left untouched, so the
  // next free number is 003.
  EXPECT_EQ(host::WriteNumberedScreenshot(), "racod-screen-001.png");
  std::ofstream(folder.path() / "racod-screen-002.png") << "someone else's";
  EXPECT_EQ(host::WriteNumberedScreenshot(), "racod-screen-003.png");
  EXPECT_EQ(ReadFile(folder.path() / "racod-screen-002.png"), "someone else's");
  EXPECT_TRUE(host::ReadPng("racod-screen-003.png").has_value());
}

TEST_F(ScreenTest, TheRequestedScreenshotIsWrittenOnce) {
  WorkingFolder folder("racod-screen");
  ScreenSettings settings = Headless();
  host::StartScreen(settings);
  // With no screenshot path set, nothing is written and the result is false.
  EXPECT_FALSE(host::WriteRequestedScreenshot());  // none asked for

  settings.screenshot_path = "end.png";
  host::StartScreen(settings);
  Type("first");
  ASSERT_TRUE(host::WriteRequestedScreenshot());
  const std::string first = ReadFile("end.png");
  Type(" and more");
  // The second request still reports success, but the file keeps the first picture. Text typed
  // after the first write is not in it.
  EXPECT_TRUE(host::WriteRequestedScreenshot());
  EXPECT_EQ(ReadFile("end.png"), first);

  settings.screenshot_path = (folder.path() / "missing" / "end.png").string();
  host::StartScreen(settings);
  testing::internal::CaptureStderr();
  // An unwritable requested path gives false and a "cannot write" message on stderr.
  EXPECT_FALSE(host::WriteRequestedScreenshot());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
}

TEST_F(ScreenTest, TheRequestedScreenshotIsWrittenWhenTheProgramEnds) {
  WorkingFolder folder("racod-screen");
  const fs::path shot = folder.path() / "at-exit.png";
  // EXPECT_EXIT runs the block in a child process. TerminateProgram(7) must exit with code 7 after
  // writing the requested screenshot. The parent then renders the same text itself to compare the
  // pixels.
  EXPECT_EXIT(
      {
        ScreenSettings settings = Headless();
        settings.screenshot_path = shot.string();
        host::StartScreen(settings);
        Type("Bye");
        host::TerminateProgram(7);
      },
      testing::ExitedWithCode(7), "");
  const auto read = host::ReadPng(shot.string());
  ASSERT_TRUE(read.has_value());
  host::StartScreen(Headless());
  Type("Bye");
  EXPECT_EQ(read->pixels, host::RenderCurrentFrame().pixels);
}

TEST_F(ScreenTest, TheBellIsSilentHeadless) {
  host::StartScreen(Headless());
  // Headless, the bell makes no output, but BellCount still goes up by exactly one.
  const std::uint64_t bells = host::BellCount();
  testing::internal::CaptureStderr();
  host::RingBell();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(host::BellCount(), bells + 1);
}

}  // namespace
