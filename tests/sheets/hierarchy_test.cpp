// The hierarchy of worksheets and the Quit list, with worksheet files in a
// test folder: descending and climbing, the names buffer, writing under
// other names, starting over, and loads that fail.
#include "sheets/hierarchy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos_services.h"
#include "editing/new_worksheet.h"
#include "host/memory_arena.h"
#include "shell/quit_command.h"
#include "sheets/sheet_commands.h"
#include "sheets/sheet_files.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"
#include "tests/worksheet/record_builders.h"
#include "tests/worksheet/support/sample_worksheets.h"
#include "tests/worksheet/support/stage.h"
#include "ui/command_abort.h"
#include "ui/interrupt_handlers.h"
#include "ui/program_services.h"
#include "view/viewport.h"
#include "worksheet/file_options.h"
#include "worksheet/worksheet_file.h"

namespace worksheet_test {
namespace {

namespace fs = std::filesystem;
using ByteVector = std::vector<std::uint8_t>;

class HierarchyTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    worksheet::WorksheetFileOptions().BackupFile = false;
    StartBuffer(2048);
    // A.SCH holds a sheet for B.SCH, B.SCH one for C.SCH, C.SCH is empty;
    // each was saved with the cursor inside its sheet.
    MakeSheetFile("A.SCH", "B.SCH");
    MakeSheetFile("B.SCH", "C.SCH");
    MakeSheetFile("C.SCH", "");
    StartNewWorksheet();
  }

  void StartBuffer(std::uint32_t capacity) {
    dos::DosStatus status = 0;
    const std::uint16_t segment = dos::MemAlloc(static_cast<std::uint16_t>(capacity / 16), status);
    ASSERT_EQ(status, 0);
    sheets::StartHierarchy(segment, capacity, "");
    sheets::Hierarchy().FirstLoad = false;
  }

  static void MakeSheetFile(const std::string& name, const std::string& lower) {
    ASSERT_EQ(worksheet::ResetObjectList(), 0);
    if (!lower.empty()) {
      Add(worksheet::ObjectKind::kSheet, SheetData(100, 100, 200, 100, lower, "Lower"));
    }
    ASSERT_EQ(worksheet::SaveWorksheetFile(name, {150, 150, 1}), worksheet::FileOutcome::kDone);
  }

  // The names buffer up to the end of the current name's zero byte.
  static std::string BufferText() {
    const std::span<const std::uint8_t> buffer = sheets::HierarchyBuffer();
    const std::uint32_t end =
        sheets::Hierarchy().CurrentNameOffset + static_cast<std::uint32_t>(sheets::CurrentName().size()) + 1;
    return {reinterpret_cast<const char*>(buffer.data()), end};
  }

  // The file name of the first sheet object, or "" when there is none.
  static std::string SheetFileInList() {
    for (worksheet::Position p : Walk()) {
      if (worksheet::KindAt(p) != worksheet::ObjectKind::kSheet) continue;
      return std::string(worksheet::CountedTextAt(worksheet::RecordData(p), worksheet::sheet::kFileName).text);
    }
    return {};
  }

  bool Shown(std::string_view text) const {
    const std::vector<std::string> texts = driver.PromptTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  std::size_t TimesShown(std::string_view text) const {
    const std::vector<std::string> texts = driver.PromptTexts();
    return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text));
  }

  void OpenRoot(const std::string& name) {
    ASSERT_TRUE(sheets::PushName(name));
    ASSERT_TRUE(sheets::LoadWorksheet(name));
    driver.Clear();
  }

  testing_support::TestFolder folder_;
};

TEST_F(HierarchyTest, TwoDescentsHoldThreeNamesAndLeavingLoadsEachParent) {
  OpenRoot("A.SCH");
  // Quit, Enter Sheet, "E" twice (B, then C), Escape.
  Script("EEE{ESC}");
  shell::QuitCommand();
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_EQ(BufferText(), std::string("A.SCH\0B.SCH\0C.SCH\0", 18));
  EXPECT_EQ(sheets::CurrentName(), "C.SCH");
  EXPECT_EQ(SheetFileInList(), "");

  sheets::LeaveSheet();
  EXPECT_EQ(sheets::CurrentName(), "B.SCH");
  EXPECT_EQ(SheetFileInList(), "C.SCH");
  sheets::LeaveSheet();
  EXPECT_EQ(sheets::CurrentName(), "A.SCH");
  EXPECT_EQ(SheetFileInList(), "B.SCH");
  EXPECT_EQ(sheets::Hierarchy().CurrentNameOffset, 0u);
  driver.Clear();
  sheets::LeaveSheet();
  EXPECT_TRUE(Shown(sheets::kAlreadyAtRoot));
  EXPECT_EQ(sheets::CurrentName(), "A.SCH");
}

TEST_F(HierarchyTest, ANameThatDoesNotFitLeavesTheRootCurrent) {
  StartBuffer(16);
  MakeSheetFile("ROOTSHEET1", "B.SCH");  // 10 characters
  StartNewWorksheet();
  OpenRoot("ROOTSHEET1");
  // 11 + 5 + 1 = 17 >= 16.
  Script("E");
  EXPECT_FALSE(sheets::EnterSheetPrompt());
  EXPECT_TRUE(Shown(sheets::kNestingFullMessage));
  EXPECT_EQ(sheets::CurrentName(), "ROOTSHEET1");
  EXPECT_EQ(sheets::Hierarchy().CurrentNameOffset, 0u);
  EXPECT_EQ(SheetFileInList(), "B.SCH");
}

// With 16 bytes and a 10-character root at offset 0, a name fits while
// 11 + length + 1 stays below 16.
TEST_F(HierarchyTest, PushNameRefusesANameReachingTheCapacity) {
  const struct {
    const char* name;
    bool fits;
  } cases[] = {{"ABC", true}, {"ABCD", false}, {"ABCDE", false}};
  for (const auto& c : cases) {
    StartBuffer(16);
    ASSERT_TRUE(sheets::PushName("ROOTSHEET1"));
    EXPECT_EQ(sheets::PushName(c.name), c.fits) << c.name;
    EXPECT_EQ(sheets::Hierarchy().CurrentNameOffset, c.fits ? 11u : 0u) << c.name;
    EXPECT_EQ(sheets::CurrentName(), c.fits ? c.name : "ROOTSHEET1") << c.name;
  }
  // An empty current name is replaced, not stacked on.
  StartBuffer(16);
  ASSERT_TRUE(sheets::PushName(""));
  ASSERT_TRUE(sheets::PushName("A.SCH"));
  EXPECT_EQ(sheets::Hierarchy().CurrentNameOffset, 0u);
  EXPECT_EQ(BufferText(), std::string("A.SCH\0", 6));
}

TEST_F(HierarchyTest, FromAnUnnamedWorksheetTheLowerSheetBecomesTheRoot) {
  Add(worksheet::ObjectKind::kSheet, SheetData(100, 100, 200, 100, "B.SCH", "Lower"));
  view::View().CursorX = 150;
  view::View().CursorY = 150;
  worksheet::ListFlags().WorksheetModified = false;
  Script("E");
  ASSERT_TRUE(sheets::EnterSheetPrompt());
  sheets::OpenWorksheet();
  EXPECT_EQ(sheets::Hierarchy().CurrentNameOffset, 0u);
  EXPECT_EQ(sheets::CurrentName(), "B.SCH");
  EXPECT_EQ(SheetFileInList(), "C.SCH");
  sheets::LeaveSheet();
  EXPECT_TRUE(Shown(sheets::kAlreadyAtRoot));
}

TEST_F(HierarchyTest, NoSheetUnderTheCursorKeepsThePromptGoing) {
  OpenRoot("A.SCH");
  view::View().CursorX = 10;
  view::View().CursorY = 10;
  Script("EX{ESC}");
  const std::uint64_t bells = Bells();
  EXPECT_FALSE(sheets::EnterSheetPrompt());
  EXPECT_TRUE(Shown(sheets::kSheetNotFound));
  EXPECT_EQ(Bells() - bells, 1u);  // "X" is no word of the prompt
  EXPECT_EQ(sheets::CurrentName(), "A.SCH");
}

TEST_F(HierarchyTest, UnsavedChangesAreOnlyLostAfterYes) {
  OpenRoot("A.SCH");
  Script("E{ENTER}{ESC}");  // Enter Sheet, "No" to the question, the list left
  worksheet::ListFlags().WorksheetModified = true;
  shell::QuitCommand();
  EXPECT_EQ(sheets::CurrentName(), "A.SCH");
  EXPECT_TRUE(Shown("Enter - Abandon changes made?"));
  EXPECT_EQ(TimesShown("Enter Sheet"), 2u);  // the list again

  // Down to B, then back with changes: No keeps B, Yes loads A.
  worksheet::ListFlags().WorksheetModified = false;
  Script("EE{ESC}");
  shell::QuitCommand();
  ASSERT_EQ(sheets::CurrentName(), "B.SCH");
  worksheet::ListFlags().WorksheetModified = true;
  Script("{ENTER}");
  sheets::LeaveSheet();
  EXPECT_EQ(sheets::CurrentName(), "B.SCH");
  Script("{D}{ENTER}");
  sheets::LeaveSheet();
  EXPECT_EQ(sheets::CurrentName(), "A.SCH");
  EXPECT_FALSE(worksheet::ListFlags().WorksheetModified);
}

TEST_F(HierarchyTest, WriteToFileKeepsANameAndGivesOneToAnUnnamedWorksheet) {
  OpenRoot("A.SCH");
  Script("WCOPY.SCH{ENTER}{ESC}");
  shell::QuitCommand();
  EXPECT_EQ(sheets::CurrentName(), "A.SCH");
  EXPECT_EQ(testing_support::ReadFileBytes(folder_.path() / "COPY.SCH"), testing_support::ReadFileBytes(folder_.path() / "A.SCH"));
  EXPECT_TRUE(Shown("Writing COPY.SCH"));

  // An empty answer writes nothing.
  Script("W{ENTER}{ESC}");
  shell::QuitCommand();
  EXPECT_EQ(sheets::CurrentName(), "A.SCH");

  StartNewWorksheet();
  sheets::ClearCurrentName();
  Script("WNEW.SCH{ENTER}{ESC}");
  shell::QuitCommand();
  EXPECT_EQ(sheets::CurrentName(), "NEW.SCH");
  EXPECT_TRUE(fs::exists(folder_.path() / "NEW.SCH"));
  EXPECT_EQ(sheets::Hierarchy().CurrentNameOffset, 0u);
}

TEST_F(HierarchyTest, UpdateFileAsksForANameOnlyWhenThereIsNone) {
  Add(worksheet::ObjectKind::kJunction, JunctionData(10, 10));
  Script("U{ENTER}{ESC}");  // no name given: nothing written
  shell::QuitCommand();
  EXPECT_TRUE(Shown(sheets::kWriteToFilePrompt));
  EXPECT_TRUE(worksheet::ListFlags().WorksheetModified);
  EXPECT_EQ(sheets::CurrentName(), "");

  Script("UD.SCH{ENTER}{ESC}");
  shell::QuitCommand();
  EXPECT_EQ(sheets::CurrentName(), "D.SCH");
  EXPECT_FALSE(worksheet::ListFlags().WorksheetModified);
  const auto written = fs::last_write_time(folder_.path() / "D.SCH");
  Add(worksheet::ObjectKind::kJunction, JunctionData(20, 10));
  driver.Clear();
  Script("U{ESC}");
  shell::QuitCommand();
  EXPECT_FALSE(Shown(sheets::kWriteToFilePrompt));
  EXPECT_FALSE(worksheet::ListFlags().WorksheetModified);
  EXPECT_GE(fs::last_write_time(folder_.path() / "D.SCH"), written);
  EXPECT_EQ(testing_support::ReadFileBytes(folder_.path() / "D.SCH").size(), 32u + 341 + 7 + 7);
}

TEST_F(HierarchyTest, InitializeAsksLoadFile) {
  OpenRoot("A.SCH");
  // Escape keeps the worksheet in memory, unnamed.
  Script("I{ESC}");
  shell::QuitCommand();
  EXPECT_TRUE(Shown(sheets::kLoadFilePrompt));
  EXPECT_EQ(sheets::CurrentName(), "");
  EXPECT_EQ(SheetFileInList(), "B.SCH");

  // An empty Enter gives a new worksheet.
  Script("I{ENTER}");
  shell::QuitCommand();
  EXPECT_TRUE(Shown(editing::kUnnamedWorksheet));
  EXPECT_EQ(worksheet::List().used, 341u);

  // A name loads that file.
  Script("IC.SCH{ENTER}");
  shell::QuitCommand();
  EXPECT_EQ(sheets::CurrentName(), "C.SCH");
}

TEST_F(HierarchyTest, InitializeBelowTheRootKeepsOrDropsTheHierarchy) {
  OpenRoot("A.SCH");
  Script("EE{ESC}");
  shell::QuitCommand();
  ASSERT_EQ(sheets::CurrentName(), "B.SCH");
  // No to "Abandon Hierarchy?": a new level below B.
  Script("I{ENTER}C.SCH{ENTER}");
  shell::QuitCommand();
  EXPECT_TRUE(Shown("Abandon Hierarchy?"));
  EXPECT_EQ(BufferText(), std::string("A.SCH\0B.SCH\0C.SCH\0", 18));
  // Yes: only the new name is left.
  Script("I{D}{ENTER}B.SCH{ENTER}");
  shell::QuitCommand();
  EXPECT_EQ(BufferText(), std::string("B.SCH\0", 6));
  EXPECT_EQ(SheetFileInList(), "C.SCH");
}

TEST_F(HierarchyTest, TheListIsTitledWithTheNameAndTheOutsideToolsRingTheBell) {
  OpenRoot("A.SCH");
  Script("P{ESC}");
  const std::uint64_t bells = Bells();
  shell::QuitCommand();
  EXPECT_EQ(Bells() - bells, 1u);
  EXPECT_EQ(TimesShown("Parts"), 2u);
  EXPECT_EQ(TimesShown("A.SCH"), 2u);
}

TEST_F(HierarchyTest, FailedLoadsLeaveANewUnnamedWorksheet) {
  testing_support::WriteFileBytes(folder_.path() / "TEXT.SCH", ByteVector(100, 'x'));
  ByteVector cut = testing_support::ReadFileBytes(folder_.path() / "A.SCH");
  cut.resize(cut.size() - 10);
  testing_support::WriteFileBytes(folder_.path() / "CUT.SCH", cut);
  const struct {
    const char* file;
    std::string_view message;
  } cases[] = {{"TEXT.SCH", "<<<ERROR>>> File Is NOT a Worksheet"},
               {"CUT.SCH", "<<<DOS Error>>> Unable to read file"}};
  for (const auto& c : cases) {
    OpenRoot("A.SCH");
    sheets::ClearCurrentName();
    ASSERT_TRUE(sheets::PushName(c.file));
    EXPECT_FALSE(sheets::LoadWorksheet(c.file));
    EXPECT_TRUE(Shown(c.message)) << c.file;
    EXPECT_EQ(sheets::CurrentName(), "") << c.file;
    EXPECT_EQ(worksheet::List().used, 341u) << c.file;
  }
  // A missing file keeps its name for a later save.
  sheets::ClearCurrentName();
  ASSERT_TRUE(sheets::PushName("LATER.SCH"));
  EXPECT_TRUE(sheets::LoadWorksheet("LATER.SCH"));
  EXPECT_TRUE(Shown(worksheet::kNewWorksheetNotice));
  EXPECT_EQ(sheets::CurrentName(), "LATER.SCH");
}

// A worksheet larger than the list can grow to: the load is abandoned
// after the message, with a new unnamed worksheet left.
TEST_F(HierarchyTest, AListThatCannotGrowAbandonsTheLoad) {
  // A.SCH (no parts, so no names after the image) with 400 junctions
  // more before its end record: 2800 bytes more image.
  ByteVector file = testing_support::ReadFileBytes(folder_.path() / "A.SCH");
  file.resize(file.size() - 3);
  for (int i = 0; i < 400; ++i) {
    const ByteVector junction = Bytes().Byte(5).Word(4).Word(i).Word(10);
    file.insert(file.end(), junction.begin(), junction.end());
  }
  file.insert(file.end(), {0x0F, 0, 0});
  const std::uint32_t image_bytes = static_cast<std::uint32_t>(file.size() - 32);
  for (int i = 0; i < 4; ++i) file[22 + i] = static_cast<std::uint8_t>(image_bytes >> (8 * i));
  testing_support::WriteFileBytes(folder_.path() / "LARGE.SCH", file);
  // The names buffer lies right after the list's 2048 bytes.
  ASSERT_EQ(worksheet::List().allocated, 2048u);
  host::DosError error;
  host::ArenaResize(worksheet::List().segment, 2048 / 16 + 1, error);
  ASSERT_NE(error, host::DosError::kNone);
  ASSERT_TRUE(sheets::PushName("LARGE.SCH"));
  EXPECT_THROW(sheets::LoadWorksheet("LARGE.SCH"), ui::CommandAbort);
  EXPECT_TRUE(Shown(worksheet::kListFullMessage));
  EXPECT_EQ(sheets::CurrentName(), "");
  EXPECT_EQ(worksheet::List().used, 341u);
}

// Control-Break at the off-sheet question of a load: the command is
// abandoned, and nothing of the file stays under its name.
TEST_F(HierarchyTest, AnAbandonedLoadLeavesANewUnnamedWorksheet) {
  ASSERT_EQ(worksheet::ResetObjectList(), 0);
  Add(worksheet::ObjectKind::kJunction, JunctionData(10, 10));
  Add(worksheet::ObjectKind::kJunction, JunctionData(1200, 10));  // beyond the A sheet's 1000
  ASSERT_EQ(worksheet::ExportBlockFile("EDGE.BLK", {0, 0, 1999, 99}, 0, 0),
            worksheet::FileOutcome::kDone);
  StartNewWorksheet();
  ASSERT_TRUE(sheets::PushName("EDGE.BLK"));
  ui::InstallHandlers();
  Script("{!BREAK}{!KEY 00 00}");
  EXPECT_THROW(sheets::LoadWorksheet("EDGE.BLK"), ui::CommandAbort);
  ui::RemoveHandlers();
  EXPECT_TRUE(Shown(worksheet::kOffSheetQuestion));
  EXPECT_EQ(sheets::CurrentName(), "");
  EXPECT_EQ(worksheet::List().used, 341u);
  // The file stays open and marked until the command loop's restart point
  // asks the editor's services to close it.
  ASSERT_NE(worksheet::WorksheetFiles().OpenHandle, dos::kNoHandle);
  ui::Services().CloseOpenWorksheetFile();
  EXPECT_EQ(worksheet::WorksheetFiles().OpenHandle, dos::kNoHandle);
}

TEST_F(HierarchyTest, RelativeNamesTakeTheHomeDirectory) {
  sheets::Hierarchy().HomeDirectory = "Racod\\";
  EXPECT_EQ(sheets::AbsoluteName("ALU.SCH"), "Racod\\ALU.SCH");
  EXPECT_EQ(sheets::AbsoluteName("\\X\\ALU.SCH"), "\\X\\ALU.SCH");
  EXPECT_EQ(sheets::AbsoluteName("C:ALU.SCH"), "C:ALU.SCH");
}

}  // namespace
}  // namespace worksheet_test
