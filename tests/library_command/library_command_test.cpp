// The Library command: the directory to a file, to the screen with its
// pauses, and Browse with its wrap-around, lookups and pick lists.
#include "library_command/library_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/dos_files.h"
#include "library_command/part_browser.h"
#include "partlib/library_writer.h"
#include "partlib/loaded_libraries.h"
#include "partlib/part_library.h"
#include "tests/editing/support/drawing_parts.h"
#include "tests/partlib/sample_libraries.h"
#include "tests/support/pictures.h"
#include "tests/support/temporary_folder.h"
#include "tests/ui/stdout_capture.h"
#include "tests/worksheet/support/stage.h"
#include "shell/program_services.h"
#include "ui/program_services.h"
#include "view/viewport.h"

namespace worksheet_test {
namespace {

bool LoadImage(const std::vector<std::uint8_t>& image, std::string_view name) {
  return partlib::LoadLibraryImage(image, name).outcome == partlib::LoadOutcome::kLoaded;
}

std::vector<std::uint8_t> SampleImage() {
  partlib::HeapLibrary heap;
  partlib_test::BuildSampleLibrary(heap.library());
  return partlib::EncodeLibrary(heap.library());
}

std::vector<std::uint8_t> EmptyImage() {
  partlib::HeapLibrary heap;
  partlib_test::SetSamplePrefixes(heap.library());
  return partlib::EncodeLibrary(heap.library());
}

class LibraryCommandTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    StartNewWorksheet();
    partlib::UnloadLibraries();
    host::SetFileRoot(folder.path().string());
  }
  void TearDown() override {
    partlib::UnloadLibraries();
    host::SetFileRoot("");
    StageTest::TearDown();
  }
  // The values of the parts drawn, in order (the browse view's "ref"
  // parts' value texts).
  std::vector<std::string> ShownValues() const {
    std::vector<std::string> values;
    const std::vector<DriverCall> texts = driver.Of(DriverFunction::kDrawStrokeText);
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
      if (texts[i].text == "ref") values.push_back(texts[i + 1].text);
    }
    return values;
  }
  testing_support::TemporaryFolder folder;
};

TEST(BrowseOrder, ForwardAndBackwardWrap) {
  // Entries 1 to 4 of a library of N = 5.
  EXPECT_EQ(library_command::NextEntry(1, 5), 2);
  EXPECT_EQ(library_command::NextEntry(4, 5), 1);
  EXPECT_EQ(library_command::PreviousEntry(2, 5), 1);
  EXPECT_EQ(library_command::PreviousEntry(1, 5), 4);
  // One part: both ways stay on it.
  EXPECT_EQ(library_command::NextEntry(1, 2), 1);
  EXPECT_EQ(library_command::PreviousEntry(1, 2), 1);
}

TEST_F(LibraryCommandTest, DirectoryToAFileByteForByte) {
  ASSERT_TRUE(LoadImage(SampleImage(), "SAMPLE.LIB"));
  // Library, the only one; "To?" File; the name.
  Script("D{ENTER}FLIST.TXT{ENTER}");
  library_command::LibraryCommand();
  const std::string blanks8(8, ' ');
  const std::string expected =
      "Directory of SAMPLE.LIB\r\n"
      "Prefix   - SN      DM      MC      " + blanks8 + blanks8 + blanks8 + blanks8 + blanks8 +
      "\r\n"
      "Shorthand- S               M       " + blanks8 + blanks8 + blanks8 + blanks8 + blanks8 +
      "\r\n"
      "\r\n"
      // 79 div (6 + 2) = 9 columns of 79 div 9 = 8 characters; library order
      // by the numbers in the names: A1 (1), 7400, 74LS00 (both 7400).
      "A1      7400    74LS00  \r\n"
      "\x1A";
  EXPECT_EQ(testing_support::FileText(folder.path() / "LIST.TXT"), expected);
}

TEST_F(LibraryCommandTest, DirectoryToAFileThatCannotBeMade) {
  ASSERT_TRUE(LoadImage(SampleImage(), "SAMPLE.LIB"));
  Script("D{ENTER}FNO\\SUCH\\DIR\\LIST.TXT{ENTER}");
  library_command::LibraryCommand();
  const std::vector<std::string> prompts = driver.PromptTexts();
  EXPECT_NE(std::find(prompts.begin(), prompts.end(), "<<<DOS Error>>> Unable to create file"),
            prompts.end());
}

TEST_F(LibraryCommandTest, DirectoryToTheScreenPausesAfter24Lines) {
  partlib::HeapLibrary heap;
  partlib_test::BuildLargeLibrary(heap.library(), 300);
  ASSERT_TRUE(LoadImage(partlib::EncodeLibrary(heap.library()), "LARGE.LIB"));
  testing_support::StdoutCapture capture;
  // Keys for the pauses: plenty.
  Script("D{ENTER}S          ");
  library_command::LibraryCommand();
  const std::string text = capture.Text();
  // Every page but the last holds 24 lines before its pause.
  std::size_t start = 0;
  int pages = 0;
  for (std::size_t pause = text.find("type any key to continue...");
       pause != std::string::npos; pause = text.find("type any key to continue...", start)) {
    const int lines = static_cast<int>(std::count(text.begin() + static_cast<long>(start),
                                                  text.begin() + static_cast<long>(pause), '\n'));
    ++pages;
    start = pause + 1;
    if (text.find("type any key to continue...", start) != std::string::npos) {
      EXPECT_EQ(lines, 24) << "page " << pages;
    } else {
      EXPECT_GE(lines, 1);
      EXPECT_LE(lines, 24);
    }
  }
  EXPECT_GE(pages, 2);
  EXPECT_EQ(text.back(), '\x1A');
  // Graphics off for the listing, on again and redrawn afterwards.
  EXPECT_EQ(driver.Count(DriverFunction::kCloseGraphics), 1u);
  EXPECT_EQ(driver.Count(DriverFunction::kOpenGraphics), 1u);
  EXPECT_GE(driver.FullRedraws(), 1u);
}

TEST_F(LibraryCommandTest, BrowseAllWrapsBothWays) {
  ASSERT_TRUE(drawing_test::LoadDrawingLibrary());
  const partlib::LibraryView view = partlib::LibraryViewAt(0);
  const std::string first(partlib::NameOf(view, 1));
  const std::string second(partlib::NameOf(view, 2));
  const std::string last(partlib::NameOf(view, static_cast<std::uint16_t>(view.entry_count - 1)));
  view::View().Scale = 5;
  view::RecomputeView(false, false);
  const view::Viewport before = view::View();
  // Browse, All parts, the library; then Backward, Forward, Forward, Quit.
  Script("BA{ENTER}BFFQ");
  driver.Clear();
  library_command::LibraryCommand();
  EXPECT_EQ(ShownValues(), (std::vector<std::string>{first, last, first, second}));
  // The parts were shown at scale 1; browsing ended in the worksheet's view
  // again, redrawn.
  const std::vector<DriverCall> scales = driver.Of(DriverFunction::kSetScale);
  EXPECT_TRUE(std::any_of(scales.begin(), scales.end(),
                          [](const DriverCall& c) { return c.words == std::vector<std::int16_t>{1}; }));
  EXPECT_EQ(view::View().Scale, 5);
  EXPECT_EQ(view::View().WindowXMin, before.WindowXMin);
  EXPECT_EQ(view::View().WindowXMax, before.WindowXMax);
  EXPECT_EQ(view::View().WindowYMax, before.WindowYMax);
  EXPECT_GE(driver.FullRedraws(), 1u);
}

TEST_F(LibraryCommandTest, AConvertBodyBesideAndThePowerPins) {
  ASSERT_TRUE(drawing_test::LoadDrawingLibrary());
  driver.Clear();
  library_command::BrowseSession session;
  const std::string name =
      library_command::ShowPart(session, 0, drawing_test::EntryOf("GATE4"), 0xFF);
  EXPECT_EQ(name, "GATE4");
  std::vector<std::pair<std::string, std::vector<std::int16_t>>> texts;
  for (const DriverCall& c : driver.Of(DriverFunction::kDrawStrokeText)) {
    texts.push_back({c.text, {c.words[0], c.words[1]}});
  }
  const auto has = [&](const std::string& text, int x, int y) {
    return std::find(texts.begin(), texts.end(),
                     std::pair<std::string, std::vector<std::int16_t>>{
                         text, {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}}) !=
           texts.end();
  };
  // "ref" above the part at (80, 55) (pins left and right: 5, -1), "con"
  // above the convert body 150 right of the body's right edge.
  EXPECT_TRUE(has("ref", 85, 54));
  EXPECT_TRUE(has("con", 80 + 30 + 150 + 5, 54));
  // The power pins under the bodies, 10 apart: numbers for part A
  // right-aligned in 3, names 30 further right.
  EXPECT_TRUE(has(" 14", 0, 40 + 95));
  EXPECT_TRUE(has("VCC", 30, 40 + 95));
  EXPECT_TRUE(has("  7", 0, 40 + 105));
  EXPECT_TRUE(has("GND", 30, 40 + 105));
  EXPECT_TRUE(has("Parts Per Package =", 100, 10));
  EXPECT_TRUE(has("4", 260, 10));
  library_command::EndBrowsing(session);
}

TEST_F(LibraryCommandTest, ALibraryWithoutPartsShowsNothing) {
  ASSERT_TRUE(LoadImage(EmptyImage(), "EMPTY.LIB"));
  Script("BA{ENTER}");
  driver.Clear();
  library_command::LibraryCommand();
  EXPECT_TRUE(ShownValues().empty());
  EXPECT_EQ(driver.Count(DriverFunction::kDrawBitmap), 0u);
  EXPECT_EQ(KeysLeft(), 0u);
  // The directory: its heading and prefix lines only.
  Script("D{ENTER}FEMPTY.TXT{ENTER}");
  library_command::LibraryCommand();
  const std::string text = testing_support::FileText(folder.path() / "EMPTY.TXT");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  EXPECT_EQ(text.back(), '\x1A');
}

TEST_F(LibraryCommandTest, SpecificPartsByNameAndFromTheLists) {
  ASSERT_TRUE(drawing_test::LoadDrawingLibrary());
  // A name that is nowhere, a name typed in small letters, then Enter for
  // the lists: Esc among the parts returns to the libraries, Esc there to
  // "Part?"; then the lists again and the first part; Esc ends.
  Script("SNOPE{ENTER}  amp {ENTER}{ENTER}{ENTER}{ESC}{ESC}{ENTER}{ENTER}{ENTER}{ESC}");
  driver.Clear();
  library_command::BrowseCommand();  // from the Browse menu's answer
  const std::vector<std::string> prompts = driver.PromptTexts();
  EXPECT_NE(std::find(prompts.begin(), prompts.end(), "NOPE was not found"), prompts.end());
  const partlib::LibraryView view = partlib::LibraryViewAt(0);
  EXPECT_EQ(ShownValues(), (std::vector<std::string>{"AMP", std::string(partlib::NameOf(view, 1))}));
}

// A keystroke macro playing: its end redraws, so browsing does not.
class MacroPlayingServices final : public shell::TreskServices {
 public:
  std::uint8_t MacroDepth() override { return 1; }
};

TEST_F(LibraryCommandTest, NoRedrawWhileAMacroPlays) {
  ASSERT_TRUE(drawing_test::LoadDrawingLibrary());
  view::View().Scale = 2;
  view::RecomputeView(false, false);
  library_command::BrowseSession session;
  ASSERT_FALSE(library_command::ShowPart(session, 0, 1, 0xFF).empty());
  EXPECT_EQ(view::View().Scale, 1);
  shell::InstallServices(std::make_unique<MacroPlayingServices>());
  driver.Clear();
  library_command::EndBrowsing(session);
  shell::InstallServices(std::make_unique<shell::TreskServices>());
  EXPECT_EQ(view::View().Scale, 2);
  EXPECT_EQ(driver.FullRedraws(), 0u);
  EXPECT_EQ(driver.Count(DriverFunction::kClearRect), 0u);
  // The driver draws in the worksheet's scale again.
  const std::vector<DriverCall> scales = driver.Of(DriverFunction::kSetScale);
  ASSERT_FALSE(scales.empty());
  EXPECT_EQ(scales.back().words, std::vector<std::int16_t>{2});
}

}  // namespace
}  // namespace worksheet_test

namespace {

// The end-to-end cases' library is the drawing tests' library as the
// writer makes it; it is rewritten when goldens are updated.
TEST(EndToEndLibrary, IsTheDrawingLibrary) {
  const std::vector<std::uint8_t> image = drawing_test::DrawingLibraryImage();
  for (const char* name : {"tresk-library-browse", "tresk-library-directory-screen"}) {
    const std::filesystem::path path =
        std::filesystem::path(RACOD_E2E_CASES_DIR) / name / "Racod" / "DRAWING.LIB";
    if (testing_support::UpdatingGoldens()) {
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    EXPECT_EQ(file, image) << path;
  }
}

}  // namespace
