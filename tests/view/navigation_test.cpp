/*
 * Tests view navigation: parsing typed jump distances, reference-zone centres, the tag and jump
 * commands, jumps through another cursor target, and Find. Commands read keys queued by Script,
 * and Run checks every key was used; results are read back from the cursor and window through
 * View(). Each NavigationTest starts a new worksheet with the cursor at (300, 140), and FindTest
 * adds a fixed set of objects in list order, so which match comes first and where a search resumes
 * depend on that order and on the shared Finder state.
 */
#include "view/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/worksheet/record_builders.h"
#include "tests/worksheet/support/stage.h"
#include "view/view_context.h"
#include "view/viewport.h"

namespace worksheet_test {
namespace {

using view::JumpDistance;
using view::View;
using worksheet::ObjectKind;

// The amount is the number times the unit, at most 16383 in size: "1638" with unit 10 gives 16380,
// while "1639" would give 16390 and is refused, as is "8192" times 2. Spaces around the number are
// ignored but not inside it; leading zeros are allowed and an unreadably long number is refused.
TEST(JumpDistances, TypedAnswers) {
  using Kind = JumpDistance::Kind;
  struct Case {
    const char* answer;
    std::uint16_t unit;
    bool unsigned_is_position;
    Kind kind;
    std::int32_t amount;
  };
  const Case cases[] = {
      {"-3", 10, false, Kind::kRelative, -30},
      {"5", 10, false, Kind::kRelative, 50},
      {"+5", 10, false, Kind::kRelative, 50},
      {"  -3  ", 10, false, Kind::kRelative, -30},
      {"", 10, false, Kind::kEmpty, 0},
      {"   ", 10, false, Kind::kEmpty, 0},
      {"+", 10, false, Kind::kInvalid, 0},
      {"-", 10, false, Kind::kInvalid, 0},
      {"12a", 10, false, Kind::kInvalid, 0},
      {"1 2", 10, false, Kind::kInvalid, 0},
      {"--1", 10, false, Kind::kInvalid, 0},
      {"1638", 10, false, Kind::kRelative, 16380},
      {"1639", 10, false, Kind::kInvalid, 0},  // 16390 is above 16383
      {"16383", 1, false, Kind::kRelative, 16383},
      {"99999999999999999999", 1, false, Kind::kInvalid, 0},
      {"000000000000000000012", 10, false, Kind::kRelative, 120},
      // The library editor: its zoom scale is the unit, and no sign means a
      // position.
      {"5", 2, true, Kind::kPosition, 10},
      {"+5", 2, true, Kind::kRelative, 10},
      {"-5", 4, true, Kind::kRelative, -20},
      {"8192", 2, true, Kind::kInvalid, 0},
  };
  // The amount is checked only when the kind matched, so a wrong kind gives one failure, not two.
  for (const Case& c : cases) {
    const JumpDistance d = view::ParseJumpDistance(c.answer, c.unit, c.unsigned_is_position);
    EXPECT_EQ(d.kind, c.kind) << '"' << c.answer << '"';
    if (d.kind == c.kind) {
      EXPECT_EQ(d.amount, c.amount) << '"' << c.answer << '"';
    }
  }
}

// The expected values agree with eight columns and four rows counted from the right and from the
// bottom: for A-1 on 1000 x 800, x = 1000 - 1000/16 = 937.5 and y = 800 - 800/8 = 700; step 1
// gives x 937, and step 10 rounds down to 930.
TEST(ZoneCentres, ZoneOneAtTheRightAndAAtTheBottom) {
  struct Case {
    unsigned letter, digit;
    std::uint16_t max_x, max_y, step;
    std::uint16_t x, y;
  };
  const Case cases[] = {
      {1, 1, 1000, 800, 10, 930, 700},  // A-1
      {4, 8, 1000, 800, 10, 60, 100},   // D-8
      {1, 1, 1000, 800, 1, 937, 700},
      {2, 4, 4300, 3300, 10, 2410, 2060},  // B-4 on an E sheet
  };
  for (const Case& c : cases) {
    const view::ZonePoint p = view::ZoneCentre(c.letter, c.digit, c.max_x, c.max_y, c.step);
    EXPECT_EQ(p.x, c.x) << c.letter << "-" << c.digit;
    EXPECT_EQ(p.y, c.y) << c.letter << "-" << c.digit;
  }
}

class NavigationTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    StartNewWorksheet();  // A: 1000 x 750, cursor (300, 140)
  }
  static void PlaceCursor(std::int16_t x, std::int16_t y) {
    View().CursorX = x;
    View().CursorY = y;
  }
  static std::pair<int, int> Cursor() { return {View().CursorX, View().CursorY}; }
  bool Shown(std::string_view message) const {
    const auto texts = driver.PromptTexts();
    return std::find(texts.begin(), texts.end(), message) != texts.end();
  }
  // Runs a command on the queued keys; every key must be used.
  void Run(void (*command)()) {
    command();
    EXPECT_EQ(KeysLeft(), 0u);
  }
};

// Letter C sets tag index 2; one ResetViewContext must return tags, Finder, options and viewport
// to their defaults.
TEST_F(NavigationTest, OneResetForgetsTheWholeView) {
  Script("C");
  Run(view::TagCommand);
  view::Finder().FindText.Assign("CLK");
  view::Finder().FindPosition = 99;
  view::Options().GridReferences = true;
  View().Scale = 5;
  PlaceCursor(900, 700);

  view::ResetViewContext();
  EXPECT_FALSE(view::Tags()[2].set);
  EXPECT_EQ(view::Finder().FindText.Text(), "");
  EXPECT_EQ(view::Finder().FindPosition, 0u);
  EXPECT_FALSE(view::Options().GridReferences);
  EXPECT_EQ(View().Scale, view::Viewport{}.Scale);
  EXPECT_EQ(Cursor(), std::make_pair(int{view::Viewport{}.CursorX}, int{view::Viewport{}.CursorY}));
  // The accessors still reach the same, now fresh, state.
  EXPECT_EQ(&View(), &view::ViewState().view);
  EXPECT_EQ(&view::Tags(), &view::ViewState().tags);
}

// Tag C keeps (300, 140); EnsureCursorVisible scrolls the window to (900, 700), so the jump must
// move the cursor back and scroll the window back to 0.
TEST_F(NavigationTest, ATagRemembersTheCursorAndJumpReturnsToIt) {
  Script("C");
  Run(view::TagCommand);
  EXPECT_TRUE(view::Tags()[2].set);
  PlaceCursor(900, 700);
  view::EnsureCursorVisible();
  Script("C");
  Run(view::JumpCommand);
  EXPECT_EQ(Cursor(), std::make_pair(300, 140));
  EXPECT_EQ(View().WindowXMin, 0);  // back in view
  EXPECT_EQ(View().WindowYMin, 0);
}

// Tag H was never set: the jump shows the error, rings once and leaves the cursor.
TEST_F(NavigationTest, AnUnsetTagIsAnError) {
  Script("H");
  Run(view::JumpCommand);
  EXPECT_TRUE(Shown("<<<ERROR>>> Tag does not exist"));
  EXPECT_EQ(Cursor(), std::make_pair(300, 140));
  EXPECT_EQ(Bells(), 1u);
}

// Esc is tried at each menu level: tag letter, jump choice, zone letter after R and zone digit
// after RB; none may set a tag or move the cursor.
TEST_F(NavigationTest, EscapeDoesNothing) {
  Script("{ESC}");
  Run(view::TagCommand);
  Script("{ESC}");
  Run(view::JumpCommand);
  Script("R{ESC}");
  Run(view::JumpCommand);
  Script("RB{ESC}");
  Run(view::JumpCommand);
  EXPECT_FALSE(std::any_of(view::Tags().begin(), view::Tags().end(),
                           [](const view::Tag& t) { return t.set; }));
  EXPECT_EQ(Cursor(), std::make_pair(300, 140));
}

// On this 1000 x 750 sheet, A-1's y is 750 - 750/8 = 656.25, rounded down to 650; D-8 gives (60,
// 90) the same way.
TEST_F(NavigationTest, JumpToAReferenceZone) {
  Script("RA1");
  Run(view::JumpCommand);
  EXPECT_EQ(Cursor(), std::make_pair(930, 650));
  EXPECT_EQ(View().WindowXMax, 1000);  // brought into view
  const auto texts = driver.PromptTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Jump to Reference A"), texts.end());
  Script("RD8");
  Run(view::JumpCommand);
  EXPECT_EQ(Cursor(), std::make_pair(60, 90));
}

// Worksheet distances count in tens: X-3 moves 300 to 270, Y5 moves 140 to 190, and an explicit +
// acts like none.
TEST_F(NavigationTest, JumpByADistance) {
  Script("X-3{ENTER}");
  Run(view::JumpCommand);
  EXPECT_EQ(Cursor(), std::make_pair(270, 140));
  Script("Y5{ENTER}");
  Run(view::JumpCommand);
  EXPECT_EQ(Cursor(), std::make_pair(270, 190));
  Script("Y+5{ENTER}");
  Run(view::JumpCommand);
  EXPECT_EQ(Cursor(), std::make_pair(270, 240));
}

// From x 20, -30 stops at 0; +16380 stops at the sheet's right edge, 1000.
TEST_F(NavigationTest, AJumpPastTheEdgeStopsThere) {
  PlaceCursor(20, 140);
  Script("X-3{ENTER}");
  Run(view::JumpCommand);
  EXPECT_EQ(Cursor(), std::make_pair(0, 140));
  Script("X1638{ENTER}");
  Run(view::JumpCommand);
  EXPECT_EQ(Cursor(), std::make_pair(1000, 140));
}

// "12a", "+" and "1639" each ring and ask again; only the empty answer ends the command, leaving
// the cursor unmoved.
TEST_F(NavigationTest, ABadDistanceRingsAndAsksAgainUntilEmpty) {
  Script("X12a{ENTER}+{ENTER}1639{ENTER}{ENTER}");
  Run(view::JumpCommand);
  EXPECT_EQ(Bells(), 3u);
  EXPECT_EQ(Cursor(), std::make_pair(300, 140));
}

// The library editor's cursor: its zoom scale is the distance unit, no
// sign means a position, and its list has no "Reference".
struct LibraryCursor {
  // Static because the target holds pointers to the coordinates and its const BringIntoView
  // increments the counter.
  static std::int16_t x, y;
  static int shown;
  struct Target : view::CursorTarget {
    Target() {
      x = &LibraryCursor::x;
      y = &LibraryCursor::y;
      unsigned_is_position = true;
      zones = false;
    }
    std::uint16_t DistanceUnit() const override { return 2; }
    void BringIntoView() const override { ++shown; }
  };
};
std::int16_t LibraryCursor::x = 0;
std::int16_t LibraryCursor::y = 0;
int LibraryCursor::shown = 0;

TEST_F(NavigationTest, TheLibraryEditorsJump) {
  LibraryCursor::x = 40;
  LibraryCursor::y = 40;
  LibraryCursor::shown = 0;
  const LibraryCursor::Target target;
  // With unit 2, "X5" sets x to 10, "X+5" adds 10 to make 20, and "Y-5" takes y from 40 to 30;
  // each jump calls BringIntoView once.
  Script("X5{ENTER}");
  view::JumpCommand(target);
  EXPECT_EQ(LibraryCursor::x, 10);
  Script("X+5{ENTER}");
  view::JumpCommand(target);
  EXPECT_EQ(LibraryCursor::x, 20);
  Script("Y-5{ENTER}");
  view::JumpCommand(target);
  EXPECT_EQ(LibraryCursor::y, 30);
  EXPECT_EQ(LibraryCursor::shown, 3);
  // "R" picks nothing in its list of ten: the bell, then Esc.
  Script("R{ESC}");
  view::JumpCommand(target);
  EXPECT_EQ(Bells(), 1u);
  // Tags are shared with the same list letters.
  Script("A");
  // Tag A stores the library cursor's x of 20 at index 0 of the shared tags.
  view::TagCommand(target);
  EXPECT_EQ(view::Tags()[0].x, 20);
  EXPECT_EQ(KeysLeft(), 0u);
}

// --- Find --------------------------------------------------------------------

class FindTest : public NavigationTest {
 protected:
  // List order matters: the upper-case CLK label comes before the lower-case one added last, and
  // the text object named U1 must never match.
  void SetUp() override {
    NavigationTest::SetUp();
    u1_ = Add(ObjectKind::kPart, PartData(100, 100, 1, 1, "U1", "7400"));
    clk_first_ = Add(ObjectKind::kLabel, TextData(200, 110, 1, "CLK"));
    Add(ObjectKind::kText, TextData(250, 120, 1, "U1"));  // texts are never found
    Add(ObjectKind::kSheet, SheetData(600, 500, 100, 80, "ALU.SCH", "ALU"));
    Add(ObjectKind::kModulePort, PortData(50, 300, 30, "DATA"));
    Add(ObjectKind::kPower, PowerData(400, 60, 0, "VCC"));
    clk_second_ = Add(ObjectKind::kLabel, TextData(210, 210, 1, "clk"));
  }
  void Find(std::string_view keys) {
    Script(keys);
    Run(view::FindCommand);
  }
  worksheet::Position u1_ = 0, clk_first_ = 0, clk_second_ = 0;
};

TEST_F(FindTest, NamesAndReferencesLetterCaseIgnored) {
  struct Case {
    const char* typed;
    int x, y;
  };
  const Case cases[] = {
      {"u1", 100, 100},    // a part's reference
      {"7400", 100, 100},  // its value
      {"alu", 600, 500},   // a sheet's name
      {"Data", 50, 300},   // a module port
      {"vcc", 400, 60},    // a power symbol
  };
  for (const Case& c : cases) {
    view::Finder() = {};
    Find(std::string(c.typed) + "{ENTER}");
    EXPECT_EQ(Cursor(), std::make_pair(c.x, c.y)) << c.typed;
  }
}

// A match needs the whole name, so "U" misses U1 and "CL" misses CLK; a sheet's file name is not
// searched.
TEST_F(FindTest, ShorterTextsAndFileNamesAreNotFound) {
  for (const char* typed : {"U", "ALU.SCH", "CL"}) {
    view::Finder() = {};
    driver.Clear();
    PlaceCursor(300, 140);
    Find(std::string(typed) + "{ENTER}");
    EXPECT_TRUE(Shown("<<<Not Found>>> " + std::string(typed))) << typed;
    EXPECT_EQ(Cursor(), std::make_pair(300, 140)) << typed;
  }
}

// Enter alone reuses the remembered text and moves to the next match, wrapping from the last back
// to the first.
TEST_F(FindTest, TheSameTextFindsTheNextAndWraps) {
  Find("clk{ENTER}");
  EXPECT_EQ(Cursor(), std::make_pair(200, 110));
  Find("{ENTER}");  // the previous text is offered again
  EXPECT_EQ(Cursor(), std::make_pair(210, 210));
  Find("{ENTER}");
  EXPECT_EQ(Cursor(), std::make_pair(200, 110));
}

TEST_F(FindTest, ASingleMatchIsFoundEveryTime) {
  for (int i = 0; i < 3; ++i) {
    PlaceCursor(0, 0);
    Find(i == 0 ? "VCC{ENTER}" : "{ENTER}");
    EXPECT_EQ(Cursor(), std::make_pair(400, 60)) << i;
  }
}

// After a deletion the next search restarts at the top; after an addition it continues from the
// second CLK and reaches the new label last.
TEST_F(FindTest, ADeletionStartsTheSearchOverAnAdditionDoesNot) {
  Find("CLK{ENTER}");
  worksheet::DeleteObject(u1_);
  Find("{ENTER}");
  EXPECT_EQ(Cursor(), std::make_pair(200, 110));  // from the top again

  Add(ObjectKind::kLabel, TextData(220, 300, 1, "CLK"));
  Find("{ENTER}");
  EXPECT_EQ(Cursor(), std::make_pair(210, 210));
  Find("{ENTER}");
  EXPECT_EQ(Cursor(), std::make_pair(220, 300));  // the added one, after the others
}

// The field keeps the last text, so "X" makes CLKX; rubbing it out gives CLK again, which counts
// as new and restarts at the first match.
TEST_F(FindTest, ADifferentTextStartsOver) {
  Find("CLK{ENTER}");
  // "CLK" -> "CLKX" -> "CLK": a different text in between.
  Find("X{ENTER}");
  EXPECT_TRUE(Shown("<<<Not Found>>> CLKX"));
  Find("{RUBOUT}{ENTER}");
  EXPECT_EQ(Cursor(), std::make_pair(200, 110));
}

// A first byte with kDeleted hides the first CLK, so the second is found; with kInBlock it is
// found again.
TEST_F(FindTest, HiddenObjectsAreSkipped) {
  worksheet::SetFirstByte(clk_first_, worksheet::kDeleted | 7);
  Find("CLK{ENTER}");
  EXPECT_EQ(Cursor(), std::make_pair(210, 210));
  worksheet::SetFirstByte(clk_first_, worksheet::kInBlock | 7);  // shown, still found
  worksheet::ListFlags().ListChanged = true;
  Find("{ENTER}");
  EXPECT_EQ(Cursor(), std::make_pair(200, 110));
}

TEST_F(FindTest, AnEmptyAnswerOnlyClearsThePrompt) {
  Find("CLK{ENTER}");
  PlaceCursor(0, 0);
  Find("{ESC}");
  EXPECT_EQ(Cursor(), std::make_pair(0, 0));
  // The text is edited where it is kept: Esc answers the empty text.
  EXPECT_EQ(view::Finder().FindText.Text(), "");
}

// Emptying the field by Esc or by rubbing out forgets the position, so retyping CLK starts from
// the first match.
TEST_F(FindTest, AfterAnEmptyAnswerARetypedTextSearchesFromTheTop) {
  struct Case {
    const char* name;
    const char* emptying;
  };
  const Case cases[] = {
      {"Esc", "{ESC}"},
      {"rubbed out, then Enter", "{RUBOUT}{RUBOUT}{RUBOUT}{ENTER}"},
  };
  for (const Case& c : cases) {
    view::Finder() = {};
    Find("CLK{ENTER}");
    Find("{ENTER}");
    ASSERT_EQ(Cursor(), std::make_pair(210, 210)) << c.name;  // the second CLK
    Find(c.emptying);
    EXPECT_EQ(view::Finder().FindText.Text(), "") << c.name;
    EXPECT_EQ(Cursor(), std::make_pair(210, 210)) << c.name;
    // The field comes up empty; the text typed again is a new search.
    Find("CLK{ENTER}");
    EXPECT_EQ(view::Finder().FindText.Text(), "CLK") << c.name;
    EXPECT_EQ(Cursor(), std::make_pair(200, 110)) << c.name;
  }
}

// Only the vertical range moves, to 330..650, a window 320 tall that contains y 500.
TEST_F(FindTest, AFoundObjectIsBroughtIntoView) {
  Find("ALU{ENTER}");
  EXPECT_EQ(Cursor(), std::make_pair(600, 500));
  // Recentred downwards only: x 600 was already on the screen.
  EXPECT_EQ(View().WindowXMin, 0);
  EXPECT_EQ(View().WindowYMin, 330);
  EXPECT_EQ(View().WindowYMax, 650);
}

}  // namespace
}  // namespace worksheet_test
