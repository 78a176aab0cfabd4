// The Delete command end to end: a worksheet file made here is loaded with
// the Quit list's Initialize, objects are deleted and brought back with key
// scripts, and the files written through the Quit list must hold exactly
// the records expected, in their list order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/saved_sheet_fixture.h"
#include "tests/worksheet/record_builders.h"

namespace {

using DeleteE2e = e2e_test::SavedSheetTest;
using e2e_test::Record;
using worksheet::ObjectKind;
using worksheet_test::JunctionData;
using worksheet_test::LineData;

const Record kWire{ObjectKind::kWire, LineData(100, 100, 200, 100)};
const Record kJunction{ObjectKind::kJunction, JunctionData(200, 100)};
const Record kDown{ObjectKind::kWire, LineData(150, 50, 150, 150)};
const Record kAcross{ObjectKind::kWire, LineData(100, 100, 200, 100)};
const Record kFar{ObjectKind::kWire, LineData(400, 400, 500, 400)};

TEST_F(DeleteE2e, WireAndJunctionAtOnePointAskWhichAndJunctionGoesAlone) {
  Write("IN.SCH", Sheet({kWire, kJunction}, 200, 100));
  // Object, D at the wire's end on the junction: the second item of "Delete
  // which Object?" (Wire, Junction) is the junction.
  Run("DOD{D}{ENTER}{ESC}QWout.sch{ENTER}A");
  EXPECT_EQ(Read("OUT.SCH"), Sheet({kWire}, 200, 100));
}

TEST_F(DeleteE2e, OfTwoCrossingWiresOnlyTheFirstIsPicked) {
  Write("IN.SCH", Sheet({kDown, kAcross}, 150, 100));
  Run("DOD{ESC}QWout.sch{ENTER}A");
  EXPECT_EQ(Read("OUT.SCH"), Sheet({kAcross}, 150, 100));
}

TEST_F(DeleteE2e, NothingAtTheCursorDeletesNothing) {
  Write("IN.SCH", Sheet({kWire, kFar}, 300, 300));
  Run("DOD{ESC}QWout.sch{ENTER}A");
  EXPECT_EQ(Read("OUT.SCH"), Sheet({kWire, kFar}, 300, 300));
}

TEST_F(DeleteE2e, EscapeInTheChoiceDeletesNothing) {
  Write("IN.SCH", Sheet({kWire, kJunction}, 200, 100));
  Run("DOD{ESC}{ESC}QWout.sch{ENTER}A");
  EXPECT_EQ(Read("OUT.SCH"), Sheet({kWire, kJunction}, 200, 100));
}

TEST_F(DeleteE2e, BlockDeleteUndoneTogetherAndASecondUndoFindsNothing) {
  // The rectangle (100, 50)-(150, 100) touches the down wire, the wire along
  // y = 100 and the junction-less far wire not at all.
  Write("IN.SCH", Sheet({kDown, kAcross, kFar}, 100, 50));
  Run("DBB{R}{R}{R}{R}{R}{D}{D}{D}{D}{D}E"
      "QWcut.sch{ENTER}{ESC}"
      "DUQWback.sch{ENTER}{ESC}"
      "DUQWagain.sch{ENTER}A");
  // The cursor ends at the rectangle's end corner (cursor step 10).
  EXPECT_EQ(Read("CUT.SCH"), Sheet({kFar}, 150, 100));
  EXPECT_EQ(Read("BACK.SCH"), Sheet({kDown, kAcross, kFar}, 150, 100));
  EXPECT_EQ(Read("AGAIN.SCH"), Sheet({kDown, kAcross, kFar}, 150, 100));
}

TEST_F(DeleteE2e, BlockCancelledOrEmptyDeletesNothing) {
  Write("IN.SCH", Sheet({kFar}, 100, 50));
  const struct {
    const char* keys;
  } cases[] = {
      {"DB{ESC}"},             // no begin corner
      {"DBB{R}{R}{ESC}"},      // no end corner
      {"DBB{R}{R}E"},          // a rectangle that touches nothing
  };
  const std::vector<std::uint8_t> expected = Sheet({kFar}, 0, 0);
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string name = "out" + std::to_string(++n) + ".sch";
    Run(std::string(c.keys) + "QW" + name + "{ENTER}A");
    const std::vector<std::uint8_t> out = Read("OUT" + std::to_string(n) + ".SCH");
    ASSERT_GE(out.size(), 32u);
    // The objects, whatever the cursor did.
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 32, out.end()),
              std::vector<std::uint8_t>(expected.begin() + 32, expected.end()));
  }
}

TEST_F(DeleteE2e, ADeletionBecomesFinalWhenTheNextDeleteStarts) {
  Write("IN.SCH", Sheet({kDown, kFar}, 150, 100));
  const struct {
    const char* keys;
    std::vector<Record> expected;
  } cases[] = {
      // Undo right after: the wire is back.
      {"DOD{ESC}DU", {kDown, kFar}},
      // Another Object command in between, deleting nothing: final.
      {"DOD{ESC}DO{ESC}DU", {kFar}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ++n;
    Run(std::string(c.keys) + "QWout" + std::to_string(n) + ".sch{ENTER}A");
    EXPECT_EQ(Read("OUT" + std::to_string(n) + ".SCH"), Sheet(c.expected, 150, 100));
  }
}

TEST_F(DeleteE2e, OneCommandsDeletionsComeBackTogether) {
  Write("IN.SCH", Sheet({kDown, kFar}, 150, 100));
  // Both wires deleted in one Object command (the cursor jumps by 250
  // units right and 300 down to the far wire), then one Undo.
  Run("DOD{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}{R}"
      "{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}"
      "D{ESC}QWcut.sch{ENTER}{ESC}DUQWout.sch{ENTER}A");
  EXPECT_EQ(Read("CUT.SCH"), Sheet({}, 400, 400));
  EXPECT_EQ(Read("OUT.SCH"), Sheet({kDown, kFar}, 400, 400));
}

TEST_F(DeleteE2e, UndoAfterASaveBringsTheObjectBackInTheEditorOnly) {
  Write("IN.SCH", Sheet({kDown, kFar}, 150, 100));
  Run("DOD{ESC}QWsaved.sch{ENTER}{ESC}DUQWafter.sch{ENTER}A");
  EXPECT_EQ(Read("SAVED.SCH"), Sheet({kFar}, 150, 100));
  EXPECT_EQ(Read("AFTER.SCH"), Sheet({kDown, kFar}, 150, 100));
}

}  // namespace
