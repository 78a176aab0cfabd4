// The Block command end to end: worksheets made from tables of records are
// changed by Move, Drag, Get, Save and Fixup through key scripts, and the
// files written must hold exactly the records expected. After a Move, Drag
// or Fixup the screen must be the one the resulting worksheet shows when
// loaded afresh: no ghost, box or rubber band left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/png_file.h"
#include "tests/e2e/saved_sheet_fixture.h"
#include "tests/support/pictures.h"
#include "tests/worksheet/record_builders.h"

namespace {

using BlockE2e = e2e_test::SavedSheetTest;
using e2e_test::Record;
using worksheet::ObjectKind;
using worksheet_test::JunctionData;
using worksheet_test::LineData;

Record Wire(int x1, int y1, int x2, int y2) { return {ObjectKind::kWire, LineData(x1, y1, x2, y2)}; }
Record Junction(int x, int y) { return {ObjectKind::kJunction, JunctionData(x, y)}; }

std::string Keys(const char* key, int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += key;
  return keys;
}

// Runs `keys` on IN.SCH, writes OUT.SCH and compares it; then compares the
// screen left by `keys` with the screen of OUT.SCH loaded afresh.
constexpr std::size_t kPromptRows = 12;

class BlockResult : public BlockE2e {
 protected:
  void Expect(const std::string& keys, const std::vector<Record>& expected, int cursor_x,
              int cursor_y) {
    Run(keys + "QWout.sch{ENTER}A");
    EXPECT_EQ(Read("OUT.SCH"), Sheet(expected, cursor_x, cursor_y));
    // The same keys again, the screen kept when they run out, against the
    // result loaded on its own.
    Run(keys, "after.png");
    Write("IN.SCH", Read("OUT.SCH"));
    Run("", "fresh.png");
    std::optional<host::Frame> after = host::ReadPng((Folder() / "after.png").string());
    std::optional<host::Frame> fresh = host::ReadPng((Folder() / "fresh.png").string());
    ASSERT_TRUE(after && fresh);
    // The prompt line above the drawing area tells the last command, not
    // the worksheet: it is left out.
    for (host::Frame* frame : {&*after, &*fresh}) {
      std::fill_n(frame->pixels.begin(), std::min<std::size_t>(frame->pixels.size(), kPromptRows * frame->width), 0u);
    }
    EXPECT_EQ(testing_support::FirstDifference(*after, *fresh), "");
  }
};

// The block (80, 80)-(110, 110) begun at the start cursor (80, 80).
const std::string kRectangle = "B" + Keys("{R}", 3) + Keys("{D}", 3) + "E";

TEST_F(BlockResult, DragStretchesAWireWithOneEndInsideAndDropsOneWhoseEndsMeet) {
  // The junction at (100, 100) moves; the wire along y = 100 keeps its
  // outside end at (200, 100); the short wire down to (100, 120) is left
  // with both ends there and vanishes.
  Write("IN.SCH", Sheet({Wire(200, 100, 100, 100), Wire(100, 100, 100, 120), Junction(100, 100)}, 80, 80));
  Expect("BD" + kRectangle + "{D}{D}P", {Wire(100, 120, 200, 100), Junction(100, 120)}, 110, 130);
}

TEST_F(BlockResult, MoveTakesEveryTouchedObjectWholeAndNeverStretches) {
  Write("IN.SCH", Sheet({Wire(200, 100, 100, 100), Wire(100, 100, 100, 120), Junction(100, 100)}, 80, 80));
  Expect("BM" + kRectangle + "{D}{D}P",
         {Wire(200, 120, 100, 120), Wire(100, 120, 100, 140), Junction(100, 120)}, 110, 130);
}

TEST_F(BlockResult, DragSplitsAWireAtAJunctionBetweenItsEndsButNotAtAnEnd) {
  // The rectangle lies in an empty corner: nothing moves, but the split made
  // before the search stays.
  Write("IN.SCH", Sheet({Wire(100, 300, 0, 300), Junction(50, 300), Wire(0, 400, 100, 400),
                         Junction(100, 400)},
                        500, 500));
  Run("BDB{R}E{ESC}QWout.sch{ENTER}A");
  EXPECT_EQ(Read("OUT.SCH"), Sheet({Wire(0, 300, 50, 300), Junction(50, 300), Wire(0, 400, 100, 400),
                                    Junction(100, 400), Wire(50, 300, 100, 300)},
                                   510, 500));
}

TEST_F(BlockResult, FixupDragAllTakesBothEndsToTheDropPoint) {
  Write("IN.SCH", Sheet({Wire(50, 100, 100, 100), Wire(100, 100, 100, 150)}, 100, 100));
  // Pick, "Drag all", two steps right, End; then Esc at the pick prompt.
  Expect("BFP{ENTER}{R}{R}E{ESC}",
         {Wire(120, 100, 50, 100), Wire(120, 100, 100, 150), Wire(120, 100, 100, 100)}, 120, 100);
}

TEST_F(BlockResult, FixupPickOneTakesOnlyTheChosenEnd) {
  Write("IN.SCH", Sheet({Wire(50, 100, 100, 100), Wire(100, 100, 100, 150)}, 100, 100));
  // Pick, "Pick one", Next, This: the second wire only.
  Expect("BFP{D}{ENTER}NT{R}{R}E{ESC}",
         {Wire(50, 100, 100, 100), Wire(120, 100, 100, 150), Wire(120, 100, 100, 100)}, 120, 100);
}

TEST_F(BlockResult, FixupDropLeavesASegmentAndGoesOnFromTheCursor) {
  Write("IN.SCH", Sheet({Wire(50, 100, 100, 100)}, 100, 100));
  Expect("BFP{D}{D}D{R}{R}E{ESC}",
         {Wire(120, 120, 50, 100), Wire(100, 120, 100, 100), Wire(120, 120, 100, 120)}, 120, 120);
}

// Without a placement nothing redraws the worksheet: the ghosts must have
// taken themselves away.
TEST_F(BlockResult, CancelledMovesAndDragsAndAGetLeaveNoTrace) {
  const std::vector<Record> sheet = {Wire(200, 100, 100, 100), Wire(100, 100, 100, 120),
                                     Junction(100, 100)};
  const struct {
    std::string keys;
    std::vector<Record> expected;
    int x, y;
  } cases[] = {
      {"BM" + kRectangle + "{D}{D}{R}{ESC}", sheet, 120, 130},
      {"BD" + kRectangle + "{D}{D}{R}{ESC}", {Wire(100, 100, 200, 100), Wire(100, 100, 100, 120),
                                             Junction(100, 100)}, 120, 130},
      // Save, then one copy 30 units down and Esc: only the new copy is
      // drawn, the ghost is gone.
      {"BS" + kRectangle + "BG{D}{D}{D}P{D}{ESC}",
       {Wire(200, 100, 100, 100), Wire(100, 100, 100, 120), Junction(100, 100),
        Wire(200, 130, 100, 130), Wire(100, 130, 100, 150), Junction(100, 130)}, 110, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Write("IN.SCH", Sheet(sheet, 80, 80));
    Expect(c.keys, c.expected, c.x, c.y);
  }
}

TEST_F(BlockE2e, OffTheSheetTheQuestionComesOnceForThePlacement) {
  // Two wires moved 30 units left of the sheet's edge; one answer serves both.
  const Record a = Wire(10, 10, 20, 10), b = Wire(10, 20, 20, 20), far = Wire(400, 400, 500, 400);
  const struct {
    const char* answer;
    std::vector<Record> expected;
  } cases[] = {
      {"{D}{ENTER}", {far}},                                        // "Yes": both removed
      {"{ENTER}", {Wire(-20, 10, -10, 10), Wire(-20, 20, -10, 20), far}},  // "No": both kept
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    ++n;
    Write("IN.SCH", Sheet({a, b, far}, 0, 0));
    const std::string name = "OUT" + std::to_string(n) + ".SCH";
    Run("BMB" + Keys("{R}", 3) + Keys("{D}", 3) + "E" + Keys("{L}", 3) + "P" + c.answer +
        "QW" + name + "{ENTER}A");
    EXPECT_EQ(Read(name), Sheet(c.expected, 0, 30));
  }
}

TEST_F(BlockE2e, ThreeGetsPlaceThreeCopiesAndTheBufferStaysTheSame) {
  const Record a = Wire(100, 100, 120, 100);
  Write("IN.SCH", Sheet({a}, 100, 100));
  // Save the wire; Get three copies 30 units apart; Esc; one more Get at
  // once places one copy only.
  Run("BSB{R}{R}E" "BG{D}{D}{D}P{D}{D}{D}P{D}{D}{D}P{ESC}" "BGP{ESC}QWout.sch{ENTER}A");
  EXPECT_EQ(Read("OUT.SCH"), Sheet({a, Wire(100, 130, 120, 130), Wire(100, 160, 120, 160),
                                    Wire(100, 190, 120, 190), Wire(100, 190, 120, 190)},
                                   120, 190));
}

TEST_F(BlockE2e, AfterAMoveGetFindsNothingUntilTheNextSave) {
  const Record a = Wire(100, 100, 120, 100);
  Write("IN.SCH", Sheet({a}, 100, 100));
  Run("BSB{R}{R}E" "BMB{R}{R}E{D}P" "BG{D}P{ESC}QWout.sch{ENTER}A");
  // The Move's rectangle starts where the Save's ended, at the wire's right
  // end. The Get placed nothing; the keys after its message go to the
  // command loop (the cursor steps down, P is no command, Esc nothing).
  EXPECT_EQ(Read("OUT.SCH"), Sheet({Wire(100, 110, 120, 110)}, 140, 120));
}

TEST_F(BlockE2e, AnExportedBlockImportedAtTheCursor) {
  const Record a = Wire(100, 100, 120, 100);
  Write("IN.SCH", Sheet({a, Wire(400, 400, 500, 400)}, 100, 100));
  // Export the wire's rectangle (its end corner, (120, 100), is the
  // reference); Import the file two steps lower.
  Run("BEB{R}{R}Eblk.blk{ENTER}BIblk.blk{ENTER}{D}{D}PQWout.sch{ENTER}A");
  EXPECT_EQ(Read("OUT.SCH"), Sheet({a, Wire(400, 400, 500, 400), Wire(100, 120, 120, 120)}, 120, 120));
}

}  // namespace
