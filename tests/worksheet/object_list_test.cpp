/*
 * Checks the object list: one byte area holding a header record, the object records and a closing
 * end record, each record being a first byte with kind and flags, a length word and its data. Each
 * test starts from a fresh list of 341 bytes in 2048 allocated and drives AddObject, DeleteObject,
 * ResizeObject, PrepareForEdit, PurgeMarked and RecountList, then reads the area back through
 * Walk, Image and the flag block. Growth, shrinking and refusal are traced in worked numbers. The
 * editing wrappers are checked beside the list calls: on a refusal the list only reports it, while
 * the wrapper shows it and throws ui::CommandAbort.
 */
#include "worksheet/object_list.h"

#include <gtest/gtest.h>

#include "editing/object_edits.h"
#include "tests/worksheet/list_fixture.h"
#include "tests/worksheet/record_builders.h"
#include "ui/command_abort.h"

namespace worksheet_test {
namespace {

using worksheet::ObjectKind;
using worksheet::Position;

// The header sits at 0 with 335 data bytes (3 + 335 = 338), and the end record takes the next 3
// bytes, so used is 341 while end points at 338.
TEST_F(ListTest, NewListIsHeaderAndEndRecord) {
  const worksheet::ObjectList& list = worksheet::List();
  EXPECT_EQ(list.used, 341u);
  EXPECT_EQ(list.end, 338u);
  EXPECT_EQ(list.allocated, 2048u);
  const std::vector<std::uint8_t> image = Image();
  EXPECT_EQ(image[0], 0);  // kind 0, no flags
  EXPECT_EQ(worksheet::DataLength(0), 335);
  // Bytes 1 and 2 hold the length word, so the header's data starts at 3 and must be all zero.
  for (std::size_t i = 3; i < 338; ++i) ASSERT_EQ(image[i], 0) << "header byte " << i;
  EXPECT_EQ(image[338], 0x0F);
  EXPECT_EQ(worksheet::DataLength(338), 0);

  const worksheet::ListState& flags = worksheet::ListFlags();
  EXPECT_FALSE(flags.WorksheetModified);
  // A new list counts as changed but not as modified.
  EXPECT_TRUE(flags.ListChanged);
  EXPECT_FALSE(flags.LastPlacedObject);
}

TEST_F(ListTest, ResetSetsAGrownAreaBackTo2048Bytes) {
  // 300 wires of 11 bytes each need 3300 bytes beyond the header, so the area must have grown.
  for (int i = 0; i < 300; ++i) Add(ObjectKind::kWire, LineData(i, 0, i, 10));
  ASSERT_GT(worksheet::List().allocated, 2048u);
  worksheet::ListFlags().BlockBufferFilled = true;
  worksheet::ListFlags().LastPlacedObject = 341;
  ASSERT_EQ(worksheet::ResetObjectList(), 0);
  EXPECT_EQ(worksheet::List().allocated, 2048u);
  EXPECT_EQ(worksheet::List().used, 341u);
  // The arena block is counted in 16-byte units: 2048 / 16 = 128.
  EXPECT_EQ(host::ArenaBlockSize(worksheet::List().segment), 128);
  EXPECT_FALSE(worksheet::ListFlags().BlockBufferFilled);
  EXPECT_FALSE(worksheet::ListFlags().LastPlacedObject);
}

TEST_F(ListTest, AddObjectAppendsBeforeTheEndRecord) {
  worksheet::ListFlags().LastPlacedObject = 5;
  const Position wire = Add(ObjectKind::kWire, LineData(10, 20, 30, 20));
  // The first record takes the end record's old place at 338, and the end record moves on behind
  // it.
  EXPECT_EQ(wire, 338u);
  const Position junction = Add(ObjectKind::kJunction, JunctionData(30, 20));
  // A wire is 3 + 8 = 11 bytes, so the junction comes next at 349; a junction is 3 + 4 = 7 bytes.
  EXPECT_EQ(junction, 338u + 11);
  EXPECT_EQ(worksheet::List().used, 341u + 11 + 7);
  EXPECT_EQ(worksheet::List().end, junction + 7);
  EXPECT_EQ(worksheet::FirstByte(worksheet::List().end), 0x0F);
  EXPECT_EQ(worksheet::KindAt(wire), ObjectKind::kWire);
  // Offset 4 of a line's data is x2, written as 30 by LineData.
  EXPECT_EQ(bytes::ReadWord(worksheet::RecordData(wire), 4), 30);
  EXPECT_TRUE(worksheet::ListFlags().WorksheetModified);
  // Placing an object clears a nonzero LastPlacedObject.
  EXPECT_FALSE(worksheet::ListFlags().LastPlacedObject);
}

TEST_F(ListTest, AddingDoesNotSetListChanged) {
  worksheet::ListFlags().ListChanged = false;
  Add(ObjectKind::kWire, LineData(0, 0, 10, 0));
  EXPECT_FALSE(worksheet::ListFlags().ListChanged);
}

// The area grows to exactly the bytes needed, rounded up to 16.
TEST_F(ListTest, GrowthIsExactlyWhatIsNeededRoundedTo16) {
  struct Case {
    std::uint16_t data_length;  // added to a new list of 341 bytes
    std::uint32_t allocated_after;
  };
  // Needed = 341 + 3 + data_length; e.g. 1705 gives 2049, rounded up to the next multiple of 16:
  // 2064.
  const Case cases[] = {
      {1704, 2048},  // needs 2048: fits
      {1705, 2064},  // needs 2049
      {1720, 2064},  // needs 2064
      {1721, 2080},  // needs 2065
  };
  for (const Case& c : cases) {
    ASSERT_EQ(worksheet::ResetObjectList(), 0);
    Add(ObjectKind::kText, std::vector<std::uint8_t>(c.data_length, 0));
    EXPECT_EQ(worksheet::List().allocated, c.allocated_after) << c.data_length;
    // The arena block always matches allocated, counted in 16-byte units.
    EXPECT_EQ(host::ArenaBlockSize(worksheet::List().segment) * 16u, c.allocated_after);
  }
}

TEST_F(ListTest, AListThatCannotGrowAddsNothingAndReportsIt) {
  Add(ObjectKind::kJunction, JunctionData(1, 2));
  // 348 used after the junction, so 2048 - 348 - 3 = 1697 data bytes fill the area exactly.
  Add(ObjectKind::kText, std::vector<std::uint8_t>(2048 - worksheet::List().used - 3, 7));
  ASSERT_EQ(worksheet::List().used, 2048u);
  HemInTheList();
  worksheet::ListFlags().LastPlacedObject = 338;
  worksheet::ListFlags().WorksheetModified = false;
  const std::vector<std::uint8_t> before = Image();

  driver.Clear();
  // The list reports the refusal and shows nothing itself ...
  EXPECT_EQ(worksheet::AddObject(ObjectKind::kJunction, JunctionData(5, 5)).outcome,
            worksheet::ListOutcome::kListFull);
  // ListFullShown is false here, so AddObject reports kListFull without showing it.
  EXPECT_FALSE(ListFullShown());
  EXPECT_EQ(Image(), before);
  // ... the command that asked shows it and is abandoned.
  EXPECT_THROW(editing::AddObjectOrAbandon(ObjectKind::kJunction, JunctionData(5, 5)),
               ui::CommandAbort);
  EXPECT_TRUE(ListFullShown());
  EXPECT_EQ(Image(), before);
  EXPECT_EQ(worksheet::List().allocated, 2048u);
  EXPECT_FALSE(worksheet::ListFlags().WorksheetModified);
  // A refused add keeps the flags: no modification is recorded and LastPlacedObject stays 338.
  EXPECT_EQ(worksheet::ListFlags().LastPlacedObject, 338u);
}

TEST_F(ListTest, DeleteClosesTheGapAndSetsTheFlags) {
  const Position a = Add(ObjectKind::kWire, LineData(1, 1, 2, 2));
  Add(ObjectKind::kLabel, TextData(5, 6, 1, "CLK"));
  Add(ObjectKind::kJunction, JunctionData(7, 8));
  // Flags cleared so that the deletion alone must set them.
  worksheet::ListFlags() = {};
  worksheet::ListFlags().LastPlacedObject = a;

  worksheet::DeleteObject(a);
  const std::vector<Position> walk = Walk();
  ASSERT_EQ(walk.size(), 2u);
  // The records behind the deleted wire move down by 11 bytes, so the label now starts where the
  // wire was.
  EXPECT_EQ(walk[0], a);
  EXPECT_EQ(worksheet::KindAt(walk[0]), ObjectKind::kLabel);
  EXPECT_EQ(worksheet::KindAt(walk[1]), ObjectKind::kJunction);
  // Offset 2 of a junction's data is y, 8 here.
  EXPECT_EQ(bytes::ReadWord(worksheet::RecordData(walk[1]), 2), 8);
  // The label is 3 + 6 + 1 + 3 = 13 bytes: three words, the count and "CLK".
  EXPECT_EQ(worksheet::List().used, 341u + 13 + 7);  // label "CLK" and junction
  EXPECT_EQ(worksheet::FirstByte(worksheet::List().end), 0x0F);
  EXPECT_TRUE(worksheet::ListFlags().WorksheetModified);
  EXPECT_TRUE(worksheet::ListFlags().ListChanged);
  EXPECT_FALSE(worksheet::ListFlags().LastPlacedObject);
}

// The area shrinks only when more than 2048 bytes are free, to the bytes
// in use plus 63 rounded down to 16.
TEST_F(ListTest, ShrinkThreshold) {
  struct Case {
    const char* name;
    std::uint16_t big_record;  // data length of the record that is deleted
    std::uint32_t allocated_after;
  };
  // With a junction (7 bytes) the list keeps 348 bytes after the deletion.
  const Case cases[] = {
      // allocated 348 + 2048 = 2396 rounds to 2400: 2052 free, more than 2048.
      {"just above", static_cast<std::uint16_t>(2396 - 348 - 3), (348 + 63) / 16 * 16},
      // allocated exactly 2048 + 348 rounded: take 2384 - 348 - 3 -> 2384 (2036 free).
      {"below", static_cast<std::uint16_t>(2384 - 348 - 3), 2384},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh list, so the second sees nothing of the first.
    ASSERT_EQ(worksheet::ResetObjectList(), 0);
    Add(ObjectKind::kJunction, JunctionData(1, 1));
    const Position big = Add(ObjectKind::kText, std::vector<std::uint8_t>(c.big_record, 1));
    worksheet::DeleteObject(big);
    EXPECT_EQ(worksheet::List().used, 348u) << c.name;
    EXPECT_EQ(worksheet::List().allocated, c.allocated_after) << c.name;
  }
}

TEST_F(ListTest, FreeExactly2048BytesDoesNotShrink) {
  // 2048 + 352 = 2400 allocated; deleting leaves 352 in use: 2048 free.
  Add(ObjectKind::kWire, LineData(1, 1, 2, 2));
  // 352 + 3 + 2045 = 2400, so the area grows to 2400 exactly.
  const Position big = Add(ObjectKind::kText, std::vector<std::uint8_t>(2400 - 352 - 3, 1));
  ASSERT_EQ(worksheet::List().allocated, 2400u);
  worksheet::DeleteObject(big);
  EXPECT_EQ(worksheet::List().used, 352u);
  // 2400 - 352 = 2048 free is not more than 2048, so there is no shrink.
  EXPECT_EQ(worksheet::List().allocated, 2400u);
}

TEST_F(ListTest, ResizeMovesTheRecordToTheEnd) {
  const Position label = Add(ObjectKind::kLabel, TextData(40, 50, 1, "A0"));
  Add(ObjectKind::kWire, LineData(0, 0, 10, 0));
  worksheet::ListFlags() = {};
  // TextData with "A0" gives 9 data bytes, so longer is 11.
  const std::uint16_t longer = static_cast<std::uint16_t>(worksheet::DataLength(label) + 2);
  // A resized record is not rewritten in place: it moves behind every other record, and its new
  // position is returned.
  const Position moved = editing::ResizeObjectOrAbandon(label, longer);
  const std::vector<Position> walk = Walk();
  ASSERT_EQ(walk.size(), 2u);
  EXPECT_EQ(worksheet::KindAt(walk[0]), ObjectKind::kWire);
  EXPECT_EQ(walk[1], moved);
  EXPECT_EQ(worksheet::KindAt(moved), ObjectKind::kLabel);
  const std::span<std::uint8_t> data = worksheet::RecordData(moved);
  ASSERT_EQ(data.size(), longer);
  EXPECT_EQ(bytes::ReadWord(data, 0), 40);
  // Count 2, "A0", then the two added bytes come back zero.
  EXPECT_EQ(data[6], 2);
  EXPECT_EQ(data[7], 'A');
  EXPECT_EQ(data[8], '0');
  EXPECT_EQ(data[9], 0);
  EXPECT_EQ(data[10], 0);
  EXPECT_TRUE(worksheet::ListFlags().ListChanged);
  EXPECT_TRUE(worksheet::ListFlags().WorksheetModified);
}

TEST_F(ListTest, ResizeThatCannotGrowLeavesTheListAsItWas) {
  const Position label = Add(ObjectKind::kLabel, TextData(40, 50, 1, "A0"));
  Add(ObjectKind::kText, std::vector<std::uint8_t>(2048 - worksheet::List().used - 3, 7));
  HemInTheList();
  const std::vector<std::uint8_t> before = Image();
  driver.Clear();
  // 40 bytes would need room the area cannot give, so the list reports the refusal and changes no
  // byte.
  EXPECT_EQ(worksheet::ResizeObject(label, 40).outcome, worksheet::ListOutcome::kListFull);
  EXPECT_FALSE(ListFullShown());
  EXPECT_EQ(Image(), before);
  EXPECT_THROW(editing::ResizeObjectOrAbandon(label, 40), ui::CommandAbort);
  EXPECT_TRUE(ListFullShown());
  EXPECT_EQ(Image(), before);
  // Shortening needs no memory and still works.
  const worksheet::ListResult moved = worksheet::ResizeObject(label, 7);
  ASSERT_TRUE(moved.Done());
  EXPECT_EQ(Walk().back(), moved.position);
  EXPECT_EQ(worksheet::DataLength(moved.position), 7);
}

TEST_F(ListTest, RecountFindsTheFirstEndRecord) {
  Add(ObjectKind::kWire, LineData(0, 0, 1, 1));
  const Position second = Add(ObjectKind::kWire, LineData(2, 2, 3, 3));
  // Turn the second wire into an end record by hand: the list ends there.
  worksheet::SetFirstByte(second, 0x0F);
  // RecountList walks from the header and stops at the first record whose first byte marks an end.
  ASSERT_TRUE(worksheet::RecountList());
  EXPECT_EQ(worksheet::List().end, second);
  // Used ends 3 bytes past the new end record, though the wire's length word there still says 8.
  EXPECT_EQ(worksheet::List().used, second + 3);
}

TEST_F(ListTest, RecountRefusesAnAreaWithoutEndRecord) {
  std::uint8_t* bytes = worksheet::ListBytes();
  // One record spanning the whole area, then nothing.
  bytes[0] = 3;
  bytes::WriteWord({bytes, worksheet::List().allocated}, 1,
                   static_cast<std::uint16_t>(worksheet::List().allocated - 3));
  const worksheet::ObjectList before = worksheet::List();
  EXPECT_FALSE(worksheet::RecountList());
  // A refused recount leaves end and used as they were.
  EXPECT_EQ(worksheet::List().end, before.end);
  EXPECT_EQ(worksheet::List().used, before.used);
}

TEST_F(ListTest, NextPartSequence) {
  // The next sequence is 1 + the highest sequence among counted parts, and 1 when none count.
  EXPECT_EQ(worksheet::NextPartSequence(), 1);  // no parts
  const Position p3 = Add(ObjectKind::kPart, PartData(0, 0, 1, 3, "U1", "7400"));
  const Position p7 = Add(ObjectKind::kPart, PartData(0, 0, 1, 7, "U2", "7400"));
  Add(ObjectKind::kWire, LineData(0, 0, 9, 9));
  EXPECT_EQ(worksheet::NextPartSequence(), 8);

  struct Case {
    std::uint8_t flags_of_7;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {worksheet::kDeleted, 4},  // a deleted part no longer counts
      {worksheet::kRetained | worksheet::kInBlock, 4},
      {worksheet::kInBlock, 8},  // the block buffer's parts still count
  };
  for (const Case& c : cases) {
    // Each case writes the whole first byte again, kind 2 with the case's flags, so no flag
    // carries over.
    worksheet::SetFirstByte(p7, static_cast<std::uint8_t>(2 | c.flags_of_7));
    EXPECT_EQ(worksheet::NextPartSequence(), c.expected) << int{c.flags_of_7};
  }
  worksheet::SetFirstByte(p3, worksheet::kDeleted | 2);
  worksheet::SetFirstByte(p7, worksheet::kDeleted | 2);
  EXPECT_EQ(worksheet::NextPartSequence(), 1);
}

TEST_F(ListTest, PrepareForEditCopiesABlockObject) {
  const Position plain = Add(ObjectKind::kLabel, TextData(1, 2, 1, "X"));
  // An object outside the block buffer is edited where it is: the same position comes back and
  // nothing is added.
  EXPECT_EQ(editing::PrepareForEditOrAbandon(plain), plain);
  EXPECT_EQ(Walk().size(), 1u);

  worksheet::SetFirstByte(plain, worksheet::kInBlock | 7);
  const Position copy = editing::PrepareForEditOrAbandon(plain);
  EXPECT_NE(copy, plain);
  // The block original keeps kInBlock and gains kRetained, while the copy at the end has no flags
  // and the same data.
  EXPECT_EQ(worksheet::FirstByte(plain), 7 | worksheet::kInBlock | worksheet::kRetained);
  EXPECT_EQ(worksheet::FirstByte(copy), 7);
  EXPECT_TRUE(std::ranges::equal(worksheet::RecordData(plain), worksheet::RecordData(copy)));
  EXPECT_EQ(Walk().back(), copy);
}

TEST_F(ListTest, PrepareForEditWithoutRoomKeepsTheObjectVisible) {
  const Position label = Add(ObjectKind::kLabel, TextData(1, 2, 1, "X"));
  Add(ObjectKind::kText, std::vector<std::uint8_t>(2048 - worksheet::List().used - 3, 7));
  HemInTheList();
  worksheet::SetFirstByte(label, worksheet::kInBlock | 7);
  const std::vector<std::uint8_t> before = Image();
  driver.Clear();
  EXPECT_EQ(worksheet::PrepareForEdit(label).outcome, worksheet::ListOutcome::kListFull);
  EXPECT_FALSE(ListFullShown());
  EXPECT_EQ(Image(), before);
  EXPECT_THROW(editing::PrepareForEditOrAbandon(label), ui::CommandAbort);
  EXPECT_TRUE(ListFullShown());
  // Without room the original gets no kRetained and keeps its first byte, so it stays on the
  // worksheet.
  EXPECT_EQ(worksheet::FirstByte(label), worksheet::kInBlock | 7);
}

TEST_F(ListTest, PurgeRemovesEveryMarkedRecordAndKeepsTheOrder) {
  std::vector<Position> all;
  for (int i = 0; i < 8; ++i) all.push_back(Add(ObjectKind::kJunction, JunctionData(i, 0)));
  // Marked: 0, 2, 3, 7 (a run, a single one, the last one before the end).
  for (int i : {0, 2, 3, 7}) worksheet::SetFirstByte(all[i], worksheet::kPurgeMark);
  worksheet::PurgeMarked();
  std::vector<int> left;
  for (Position p : Walk()) left.push_back(bytes::ReadWord(worksheet::RecordData(p), 0));
  // Words at offset 0 are the junctions' x values, so the order of the survivors is kept.
  EXPECT_EQ(left, (std::vector<int>{1, 4, 5, 6}));
  // Four junctions of 7 bytes remain.
  EXPECT_EQ(worksheet::List().used, 341u + 4 * 7);
}

TEST_F(ListTest, PurgeOfARunBeyondTheFoldLimit) {
  // Three marked records of 10,003 bytes each: they cannot all be folded
  // into one deletion, and all of them still go.
  Add(ObjectKind::kJunction, JunctionData(1, 1));
  for (int i = 0; i < 3; ++i) {
    // Each record is 3 + 10000 = 10003 bytes, 30009 for the run.
    const Position p = Add(ObjectKind::kText, std::vector<std::uint8_t>(10000, 9));
    worksheet::SetFirstByte(p, worksheet::kPurgeMark);
  }
  Add(ObjectKind::kJunction, JunctionData(2, 2));
  worksheet::PurgeMarked();
  const std::vector<Position> walk = Walk();
  ASSERT_EQ(walk.size(), 2u);
  EXPECT_EQ(bytes::ReadWord(worksheet::RecordData(walk[1]), 0), 2);
  EXPECT_EQ(worksheet::List().used, 341u + 14);
  // After 30009 bytes go, the area has shrunk to what is in use plus at most 63.
  EXPECT_LE(worksheet::List().allocated, 341u + 14 + 63);
}

TEST_F(ListTest, ThePurgeMarkIsNotTheEndOfTheList) {
  const Position a = Add(ObjectKind::kJunction, JunctionData(1, 1));
  Add(ObjectKind::kJunction, JunctionData(2, 2));
  worksheet::SetFirstByte(a, worksheet::kPurgeMark);
  // A purge-marked record is walked past like any other record, so both junctions still count in
  // used.
  ASSERT_TRUE(worksheet::RecountList());
  EXPECT_EQ(worksheet::List().used, 341u + 14);
}

}  // namespace
}  // namespace worksheet_test
