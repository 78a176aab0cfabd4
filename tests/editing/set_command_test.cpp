/*
 * Checks the Set command and the Conditions report by driving them with scripted keystrokes and
 * reading back the prompt texts, option flags, view fields and worksheet state. SetTest fixes the
 * clock, resets the file options and starts a new worksheet; each Set call then queues keys, runs
 * shell::SetCommand and checks that every key was read. The option flags are shared globals, so
 * the yes/no test restores each flag and the redraw cases rely on running in order. ConditionsTest
 * swaps in its own program services so the macro buffer's fill is a known number.
 */
#include "shell/set_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "editing/edit_options.h"
#include "editing/worksheet_size.h"
#include "host/clock.h"
#include "host/memory_arena.h"
#include "shell/conditions.h"
#include "sheets/hierarchy.h"
#include "shell/program.h"
#include "tests/worksheet/record_builders.h"
#include "tests/worksheet/support/stage.h"
#include "ui/interaction.h"
#include "ui/key_input.h"
#include "view/viewport.h"
#include "worksheet/file_options.h"
#include "worksheet/sheet_geometry.h"

namespace worksheet_test {
namespace {

using worksheet::ObjectKind;

// ParseSetNumber accepts -1000 to 1000, with surrounding blanks and one leading sign ("-0" gives
// 0). A blank after the sign, trailing letters, a lone sign, 1001 or an overflowing value give
// kInvalid. Blanks alone give kEmpty. Both failure kinds carry value 0.
TEST(SetNumbers, TypedAnswers) {
  using Kind = shell::NumberAnswer::Kind;
  struct Case {
    const char* answer;
    Kind kind;
    std::int16_t value;
  };
  const Case cases[] = {
      {"-1000", Kind::kNumber, -1000},    {"1000", Kind::kNumber, 1000},
      {" +7 ", Kind::kNumber, 7},         {"-0", Kind::kNumber, 0},
      {"1001", Kind::kInvalid, 0},        {"12a", Kind::kInvalid, 0},
      {"+", Kind::kInvalid, 0},           {"- 5", Kind::kInvalid, 0},
      {"99999999999", Kind::kInvalid, 0}, {"", Kind::kEmpty, 0},
      {"   ", Kind::kEmpty, 0},
  };
  for (const Case& c : cases) {
    const shell::NumberAnswer answer = shell::ParseSetNumber(c.answer);
    EXPECT_EQ(answer.kind, c.kind) << '"' << c.answer << '"';
    EXPECT_EQ(answer.value, c.value) << '"' << c.answer << '"';
  }
}

class SetTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // The clock is fixed so that any header date written during a test is predictable.
    host::SetFixedMoment(host::DosMoment{{13, 12, 2026}, {}});
    // The file options outlive a single test, so resetting them gives Backup File its default
    // value in every test.
    worksheet::WorksheetFileOptions() = {};
    StartNewWorksheet();
  }
  void TearDown() override {
    host::SetFixedMoment(std::nullopt);
    StageTest::TearDown();
  }
  // Script queues the keys and SetCommand consumes them. Any keys left over mean the command
  // finished before reading everything the test expected it to ask for.
  void Set(std::string_view keys) {
    Script(keys);
    shell::SetCommand();
    EXPECT_EQ(KeysLeft(), 0u) << keys;
  }
  // Prompt texts must match exactly, so the expected strings below keep their padding blanks (for
  // example "NO " next to "YES").
  bool Shown(std::string_view text) const {
    const auto texts = driver.PromptTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

TEST_F(SetTest, LinesAtStart) {
  // Every item is padded to one width, and the three submenus appear as plain entries at the end
  // of the main list.
  const std::vector<std::string> main = {
      "Auto Pan      YES", "Backup File   YES", "Drag Buses    NO ", "Error Bell    YES",
      "Left Button   NO ", "Macro Prompts NO ", "Orthogonal    YES", "Show Pins     YES",
      "Title Block   YES", "Worksheet Size A ", "X,Y Display   NO ", "Grid parameters  ",
      "Repeat parameters", "Visible Lettering"};
  EXPECT_EQ(shell::SetMenuLines(), main);
  EXPECT_EQ(shell::GridParameterLines(),
            (std::vector<std::string>{"Grid References   NO ", "Stay On Grid      YES",
                                      "Visible Grid Dots NO "}));
  EXPECT_EQ(shell::RepeatParameterLines(),
            (std::vector<std::string>{"X Repeat Step      +    0", "Y Repeat Step      +    1",
                                      "Label Repeat Delta +    1", "Auto Increment Place  NO "}));
  const std::vector<std::string> lettering = {
      "Part Field  YES", "Pin Number  NO ", "Pin Name    NO ", "Label       NO ",
      "Text        YES", "Module Port NO ", "Power Value YES", "Sheet Name  YES",
      "Sheet Net   NO ", "Title Block YES"};
  EXPECT_EQ(shell::LetteringLines(), lettering);
}

// Every yes/no option of the main list: its letter, its question and the
// flag it sets.
TEST_F(SetTest, EachOptionIsAskedAndSet) {
  struct Case {
    char letter;
    const char* question;
    // The flag is a function returning a reference, so each case reads and writes the live option
    // after every command rather than a copy.
    std::function<bool&()> flag;
  };
  const Case cases[] = {
      {'A', "PAN at the screen edge?", []() -> bool& { return view::Options().AutoPan; }},
      {'B', "Make Backup (.BAK) file?",
       []() -> bool& { return worksheet::WorksheetFileOptions().BackupFile; }},
      {'D', "Rubberband Buses during BLOCK Drag?",
       []() -> bool& { return editing::Options().DragBuses; }},
      {'E', "Ring Bell for errors?", []() -> bool& { return ui::Ui().options.ErrorBell; }},
      {'L', "Left Mouse Button Release does {enter}?",
       []() -> bool& { return ui::Ui().options.LeftButton; }},
      {'M', "View Prompts during Macros?", []() -> bool& { return ui::Input().ShowDuringMacro; }},
      {'O', "Draw Wires and Buses Orthogonally?",
       []() -> bool& { return editing::Options().Orthogonal; }},
      {'S', "Show Pin Numbers?", []() -> bool& { return editing::Options().ShowPins; }},
      {'X', "Display X,Y Coordinates of Cursor?",
       []() -> bool& { return ui::Ui().options.XYDisplay; }},
  };
  for (const Case& c : cases) {
    // The starting value is recorded first: the opposite answer is tested, and then the original
    // answer puts the flag back for the cases that follow.
    const bool start = c.flag();
    driver.Clear();
    Set(std::string(1, c.letter) + "{ESC}");
    EXPECT_EQ(c.flag(), start) << c.letter << ": Esc changes nothing";
    EXPECT_TRUE(Shown(c.question)) << c.letter;
    Set(std::string(1, c.letter) + (start ? "N" : "Y"));
    EXPECT_EQ(c.flag(), !start) << c.letter;
    Set(std::string(1, c.letter) + (start ? "Y" : "N"));
    EXPECT_EQ(c.flag(), start) << c.letter;
  }
}

TEST_F(SetTest, TheMenuShowsTheValuesOfTheFlags) {
  // The menu reflects the flags at the moment it is shown, including ShowDuringMacro when it was
  // changed outside the command.
  Set("XY");
  driver.Clear();
  Set("{ESC}");
  EXPECT_TRUE(Shown("X,Y Display   YES"));
  ui::Input().ShowDuringMacro = true;  // as a macro command would
  driver.Clear();
  Set("{ESC}");
  EXPECT_TRUE(Shown("Macro Prompts YES"));
}

// Show Pins, Visible Grid Dots and the lettering items redraw, and only
// when the answer changes the value.
TEST_F(SetTest, RedrawOnlyWhenTheValueChanges) {
  struct Case {
    const char* keys;
    std::size_t redraws;
  };
  // The cases share state in order: the second "SN" finds Show Pins already off, so it causes no
  // redraw. Likewise "GVY" turns the dots on and "VTN" turns Text lettering off, as the checks
  // after the loop confirm.
  const Case cases[] = {
      {"SY", 0},  {"SN", 1},  {"SN", 0},  // Show Pins, on at start
      {"GVN", 0}, {"GVY", 1},             // Visible Grid Dots, off at start
      {"VTY", 0}, {"VTN", 1},             // "Text" lettering, on at start
      {"AN", 0},                          // Auto Pan never redraws
  };
  for (const Case& c : cases) {
    driver.Clear();
    Set(c.keys);
    EXPECT_EQ(driver.FullRedraws(), c.redraws) << c.keys;
  }
  EXPECT_FALSE(editing::Options().Visible(editing::Lettering::kText));
  EXPECT_TRUE(view::Options().VisibleGridDots);
}

TEST_F(SetTest, LetteringQuestionsNameTheItem) {
  // "V" opens the lettering list and "S" picks Sheet Name; Esc then leaves the question
  // unanswered.
  Set("VS{ESC}");
  EXPECT_TRUE(Shown("Sheet Name  - Visible on SCALE 2?"));
  EXPECT_TRUE(Shown("Visible Lettering for Scale 2"));
}

TEST_F(SetTest, StayOnGridSnapsTheCursor) {
  // With Stay On Grid off, the cursor moves one unit at a time and the motion threshold is 1.
  Set("GSN");
  EXPECT_EQ(view::View().CursorStep, 1);
  EXPECT_EQ(ui::Input().MotionThreshold, 1);
  view::View().CursorX = 123;
  view::View().CursorY = 457;
  // Turning it back on rounds the cursor down to the 10-unit grid (123 becomes 120, 457 becomes
  // 450) and raises the threshold to 8.
  Set("GSY");
  EXPECT_EQ(view::View().CursorStep, 10);
  EXPECT_EQ(view::View().CursorX, 120);
  EXPECT_EQ(view::View().CursorY, 450);
  EXPECT_EQ(ui::Input().MotionThreshold, 8);
}

// With grid references on, the window spans 609 units, so the cursor at 610 falls outside 0-600.
// The window is recentred to 300-900, while Y is left alone.
TEST_F(SetTest, GridReferencesRefitTheWindowToTheSmallerArea) {
  view::View().CursorX = 610;
  view::View().CursorY = 100;
  Set("GGY");
  EXPECT_TRUE(view::Options().GridReferences);
  EXPECT_EQ(driver.FullRedraws(), 1u);
  // 609 units across now; the cursor at 610 is no longer inside 0-600.
  EXPECT_EQ(view::View().WindowXMin, 300);
  EXPECT_EQ(view::View().WindowXMax, 900);
  EXPECT_EQ(view::View().WindowYMin, 0);  // the cursor is still inside: kept
  EXPECT_EQ(view::View().WindowYMax, 300);
  driver.Clear();
  // Turning them off widens the window to 620 units again, keeping its left edge at 300.
  Set("GGN");
  EXPECT_EQ(view::View().WindowXMin, 300);
  EXPECT_EQ(view::View().WindowXMax, 920);
}

TEST_F(SetTest, GridReferencesKeepAViewOnTheSheetsFarEdgeThere) {
  // Sheet A is 1000 x 750. With the border the window is 609 x 309 units
  // instead of 629 x 329, snapped to the grid of 10.
  struct Case {
    const char* name;
    std::int16_t cursor_x, cursor_y;
    std::int16_t x_min, x_max, y_min, y_max;  // before the switch
    std::int16_t on_x_min, on_x_max, on_y_min, on_y_max;
  };
  // Before the switch, a window touching the sheet's right edge ends at 1000 and one touching the
  // bottom ends at 750. Afterwards those far edges stay put and the near edge moves in by the lost
  // units, snapped to 10 (380 becomes 390, 430 becomes 440). A window at the near edge keeps its
  // start and shrinks its end instead (320 becomes 300, 620 becomes 600).
  const Case cases[] = {
      {"right and bottom edges", 700, 600, 380, 1000, 430, 750, 390, 1000, 440, 750},
      {"right edge, top", 700, 100, 380, 1000, 0, 320, 390, 1000, 0, 300},
      {"left edge, bottom", 100, 600, 0, 620, 430, 750, 0, 600, 440, 750},
  };
  for (const Case& c : cases) {
    view::Options().GridReferences = false;
    view::View().CursorX = c.cursor_x;
    view::View().CursorY = c.cursor_y;
    // RecomputeView(true, true) places the window around the cursor without the border, giving
    // each case its starting window.
    view::RecomputeView(true, true);
    ASSERT_EQ(view::View().WindowXMin, c.x_min) << c.name;
    ASSERT_EQ(view::View().WindowXMax, c.x_max) << c.name;
    ASSERT_EQ(view::View().WindowYMin, c.y_min) << c.name;
    ASSERT_EQ(view::View().WindowYMax, c.y_max) << c.name;
    Set("GGY");
    EXPECT_EQ(view::View().WindowXMin, c.on_x_min) << c.name;
    EXPECT_EQ(view::View().WindowXMax, c.on_x_max) << c.name;
    EXPECT_EQ(view::View().WindowYMin, c.on_y_min) << c.name;
    EXPECT_EQ(view::View().WindowYMax, c.on_y_max) << c.name;
    EXPECT_EQ(view::View().CursorX, c.cursor_x) << c.name;  // the cursor stays put
    EXPECT_EQ(view::View().CursorY, c.cursor_y) << c.name;
  }
  // And off again at the far edges: the larger window still ends there.
  Set("GGN");
  EXPECT_EQ(view::View().WindowXMin, 0);
  EXPECT_EQ(view::View().WindowXMax, 620);
  EXPECT_EQ(view::View().WindowYMin, 420);
  EXPECT_EQ(view::View().WindowYMax, 750);
}

TEST_F(SetTest, RepeatParameters) {
  // Each number is confirmed with Enter. Both ends of the range, -1000 and 1000, are accepted.
  Set("RX-1000{ENTER}");
  EXPECT_EQ(editing::Options().XRepeatStep, -1000);
  Set("RY1000{ENTER}");
  EXPECT_EQ(editing::Options().YRepeatStep, 1000);
  // Each of the three invalid answers rings the bell and asks again. The final empty Enter ends
  // the question and keeps the old value of 1.
  Set("RL1001{ENTER}12a{ENTER}+{ENTER}{ENTER}");
  EXPECT_EQ(editing::Options().LabelRepeatDelta, 1);  // kept
  EXPECT_EQ(Bells(), 3u);
  Set("RAY");
  EXPECT_TRUE(editing::Options().AutoIncrementPlace);
  driver.Clear();
  Set("R{ESC}");
  // The menu shows the sign, a blank, and then the magnitude right-aligned in four places.
  EXPECT_TRUE(Shown("X Repeat Step      - 1000"));
  EXPECT_TRUE(Shown("Y Repeat Step      + 1000"));
}

TEST_F(SetTest, TheTitleBlockOptionReselectsTheSize) {
  // Moving the clock past the fixture's moment shows which steps rewrite the header date.
  host::SetFixedMoment(host::DosMoment{{14, 12, 2026}, {}});
  worksheet::ListFlags().WorksheetModified = false;
  // Turning the title block off sets the 0x80 bit in the header's size byte, writes the current
  // date and marks the worksheet modified.
  Set("TN");
  EXPECT_FALSE(editing::Options().TitleBlock);
  EXPECT_EQ(worksheet::HeaderData()[worksheet::kHeaderSizeByte], 0x80);
  EXPECT_EQ(worksheet::HeaderTextOf(worksheet::HeaderData().data(), worksheet::kHeaderDate),
            " December 14, 2026");
  EXPECT_TRUE(worksheet::ListFlags().WorksheetModified);

  // The same answer again: the size is selected again, the date stays.
  host::SetFixedMoment(host::DosMoment{{15, 12, 2026}, {}});
  Set("TN");
  EXPECT_EQ(worksheet::HeaderTextOf(worksheet::HeaderData().data(), worksheet::kHeaderDate),
            " December 14, 2026");
  // Turning it back on clears the size byte and writes the new date.
  Set("TY");
  EXPECT_EQ(worksheet::HeaderData()[worksheet::kHeaderSizeByte], 0x00);
  EXPECT_EQ(worksheet::HeaderTextOf(worksheet::HeaderData().data(), worksheet::kHeaderDate),
            " December 15, 2026");
}

TEST_F(SetTest, ChoosingTheCurrentSizeDoesNothing) {
  // Choosing the size already in use causes no redraw and leaves the worksheet unmodified, and Esc
  // likewise changes nothing.
  Set("WA");
  EXPECT_EQ(driver.FullRedraws(), 0u);
  EXPECT_FALSE(worksheet::ListFlags().WorksheetModified);
  Set("W{ESC}");
  EXPECT_EQ(driver.FullRedraws(), 0u);
}

TEST_F(SetTest, AGreaterSizeAtOnce) {
  // Growing takes effect straight away: size E gives MaxX 4300, and the list of sizes and its
  // title were shown on the way.
  Set("WE");
  EXPECT_EQ(editing::CurrentSizeLetter(), 'E');
  EXPECT_EQ(worksheet::CurrentSheet().MaxX, 4300);
  EXPECT_TRUE(worksheet::ListFlags().WorksheetModified);
  EXPECT_TRUE(Shown("E  (44.0 x 34.0)"));
  EXPECT_TRUE(Shown("Set Worksheet size"));
}

TEST_F(SetTest, ASmallerSizeIsRefusedWithObjectsBeyondIt) {
  Set("WE");
  // This wire reaches Y 800, beyond size A's 750, which blocks the shrink.
  Add(ObjectKind::kWire, LineData(100, 100, 100, 800));  // below A's 750
  view::View().CursorX = 4000;
  const std::uint64_t bells = Bells();
  driver.Clear();
  // The refusal shows a message and rings exactly one bell, and it leaves the size, the cursor and
  // MaxY as they were.
  Set("WA");
  EXPECT_TRUE(Shown("The Worksheet size can not be reduced"));
  EXPECT_EQ(Bells(), bells + 1);
  EXPECT_EQ(editing::CurrentSizeLetter(), 'E');
  EXPECT_EQ(view::View().CursorX, 4000);
  EXPECT_EQ(worksheet::CurrentSheet().MaxY, 3300);
}

TEST_F(SetTest, ASmallerSizeDropsHiddenObjectsAndPullsTheCursorIn) {
  Set("WE");
  const worksheet::Position kept = Add(ObjectKind::kJunction, JunctionData(990, 740));
  const worksheet::Position deleted = Add(ObjectKind::kJunction, JunctionData(3000, 3000));
  // A junction marked deleted counts as hidden: it neither blocks the shrink nor survives it.
  worksheet::SetFirstByte(deleted, worksheet::kDeleted | 5);
  Add(ObjectKind::kLabel, TextData(10, 20, 1, "IN"));
  view::View().CursorX = 4000;
  view::View().CursorY = 200;
  // The junction inside A and the label are kept in their order, and the deleted junction is
  // dropped. The cursor's X of 4000 is pulled in to A's edge at 1000, while Y 200 is already
  // inside and stays.
  Set("WA");
  EXPECT_EQ(editing::CurrentSizeLetter(), 'A');
  const std::vector<worksheet::Position> walk = Walk();
  ASSERT_EQ(walk.size(), 2u);
  EXPECT_EQ(walk[0], kept);
  EXPECT_EQ(worksheet::KindAt(walk[1]), ObjectKind::kLabel);
  EXPECT_EQ(view::View().CursorX, 1000);
  EXPECT_EQ(view::View().CursorY, 200);
}

TEST_F(SetTest, HiddenObjectsDoNotPreventTheShrink) {
  Set("WC");
  const worksheet::Position beyond = Add(ObjectKind::kJunction, JunctionData(2000, 10));
  // An object flagged in-block and retained beyond B's edge is treated as hidden, so the shrink
  // goes ahead and the object is gone afterwards.
  worksheet::SetFirstByte(beyond, worksheet::kInBlock | worksheet::kRetained | 5);
  Set("WB");
  EXPECT_EQ(editing::CurrentSizeLetter(), 'B');
  EXPECT_TRUE(Walk().empty());
}

// --- Conditions -------------------------------------------------------------

TEST(ConditionsReport, FourLinesOf35Characters) {
  // Each line is 35 characters, with the number right-aligned before " bytes".
  const std::array<std::string, 4> lines = shell::ConditionsLines({341, 2048, 16384, 500000});
  EXPECT_EQ(lines[0], "Worksheet Memory Size     341 bytes");
  EXPECT_EQ(lines[1], "Free Hierarchy Buffer    2048 bytes");
  EXPECT_EQ(lines[2], "Free Macro Buffer       16384 bytes");
  EXPECT_EQ(lines[3], "Free System Memory     500000 bytes");
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 35u);
  // Only the last digits of larger values.
  const std::array<std::string, 4> large = shell::ConditionsLines({1234567, 65536, 65536, 7654321});
  EXPECT_EQ(large[0], "Worksheet Memory Size  234567 bytes");
  EXPECT_EQ(large[2], "Free Macro Buffer       65536 bytes");
  EXPECT_EQ(large[3], "Free System Memory     654321 bytes");
}

class ConditionsTest : public StageTest {};

// The keystroke macros' side of the program: 100 bytes of macros held.
struct HundredBytesOfMacros : ui::ProgramServices {
  // With 100 bytes in use, the free macro space is 16384 - 100 = 16284.
  std::uint32_t MacroBufferFill() override { return 100; }
};

TEST_F(ConditionsTest, TheValuesOfTheRunningProgram) {
  StartNewWorksheet();
  shell::ResetShell(shell::kTreskProfile);
  // The free hierarchy space is the capacity less the current name offset: 2048 - 8 = 2040.
  shell::Shell().hierarchy_capacity_bytes = 2048;
  sheets::Hierarchy().CurrentNameOffset = 8;
  shell::Shell().macro_capacity_bytes = 16384;
  HundredBytesOfMacros macros;
  ui::SetServices(&macros);
  Add(ObjectKind::kJunction, JunctionData(1, 1));
  const shell::ConditionsValues values = shell::CurrentConditions();
  EXPECT_EQ(values.worksheet_bytes, 348u);
  EXPECT_EQ(values.free_hierarchy_bytes, 2040u);
  EXPECT_EQ(values.free_macro_bytes, 16284u);
  // The free system memory is the arena's largest free block multiplied by 16.
  EXPECT_EQ(values.free_system_bytes, std::uint32_t{host::ArenaLargestFree()} * 16);
  // The default services are restored before the command runs, so only CurrentConditions sees the
  // stub.
  ui::SetServices(nullptr);

  // A list without letter selection, titled "Conditions": a letter rings.
  Script("W{ENTER}");
  shell::ConditionsCommand();
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_EQ(Bells(), 1u);
  const auto texts = driver.PromptTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Conditions"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Worksheet Memory Size     348 bytes"),
            texts.end());
}

}  // namespace
}  // namespace worksheet_test
