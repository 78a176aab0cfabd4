// The Delete command end to end: a worksheet file made here is loaded with
// the Quit list's Initialize, objects are deleted and brought back with key
// scripts, and the files written through the Quit list must hold exactly
// the records expected, in their list order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/tresk_run.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"
#include "tests/worksheet/record_builders.h"

namespace {

namespace fs = std::filesystem;
using e2e_test::RunTresk;
using worksheet::ObjectKind;
using worksheet_test::JunctionData;
using worksheet_test::LineData;

struct Record {
  ObjectKind kind;
  std::vector<std::uint8_t> data;
};

class DeleteE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(folder_.path() / "Racod");
    // An empty worksheet as the program writes it: its header record is the
    // start of every file below.
    const auto run = RunTresk(folder_.path(), "QUempty.sch{ENTER}A");
    ASSERT_TRUE(run.ending.exited);
    ASSERT_EQ(run.ending.status, 0) << run.err;
    empty_ = testing_support::ReadFileBytes(folder_.path() / "Racod" / "EMPTY.SCH");
    ASSERT_EQ(empty_.size(), 32u + 341u);
  }

  // A worksheet file: the empty one's header record, then `records`, with
  // the cursor at (x, y) and zoom scale 1.
  std::vector<std::uint8_t> Sheet(const std::vector<Record>& records, int x, int y) const {
    std::vector<std::uint8_t> file(empty_.begin(), empty_.begin() + 32 + 338);
    for (const Record& r : records) {
      file.push_back(static_cast<std::uint8_t>(r.kind));
      file.push_back(static_cast<std::uint8_t>(r.data.size() & 0xFF));
      file.push_back(static_cast<std::uint8_t>(r.data.size() >> 8));
      file.insert(file.end(), r.data.begin(), r.data.end());
    }
    file.insert(file.end(), {0x0F, 0, 0});
    const std::uint32_t image = static_cast<std::uint32_t>(file.size() - 32);
    for (int i = 0; i < 4; ++i) file[22 + i] = static_cast<std::uint8_t>(image >> (8 * i));
    file[26] = static_cast<std::uint8_t>(x);
    file[27] = static_cast<std::uint8_t>(x >> 8);
    file[28] = static_cast<std::uint8_t>(y);
    file[29] = static_cast<std::uint8_t>(y >> 8);
    file[30] = 1;
    file[31] = 0;
    return file;
  }

  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    testing_support::WriteFileBytes(folder_.path() / "Racod" / name, bytes);
  }
  std::vector<std::uint8_t> Read(const std::string& name) const {
    return testing_support::ReadFileBytes(folder_.path() / "Racod" / name);
  }
  // Loads IN.SCH, then types `keys`.
  void Run(const std::string& keys) const {
    const auto run = RunTresk(folder_.path(), "QIin.sch{ENTER}" + keys);
    ASSERT_TRUE(run.ending.exited);
    EXPECT_EQ(run.ending.status, 0) << run.err;
  }

  testing_support::TemporaryFolder folder_{"racod-delete"};
  std::vector<std::uint8_t> empty_;
};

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
