// The states a deletion leaves records in, with the block buffer involved:
// settling keeps a deleted block object hidden as InBlock + Retained and
// purges the others; Undo clears Deleted, Retained and bit 7 but keeps
// InBlock.
#include <gtest/gtest.h>

#include "changing/delete_command.h"
#include "tests/worksheet/record_builders.h"
#include "tests/worksheet/support/stage.h"
#include "worksheet/object_list.h"

namespace worksheet_test {
namespace {

using worksheet::ObjectKind;

class DeletionStates : public StageTest {};

constexpr std::uint8_t kWire = static_cast<std::uint8_t>(ObjectKind::kWire);

TEST_F(DeletionStates, SettlingKeepsDeletedBlockObjectsHiddenAndPurgesTheRest) {
  StartNewWorksheet();
  const auto in_block = Add(ObjectKind::kWire, LineData(0, 0, 10, 0));
  const auto plain = Add(ObjectKind::kWire, LineData(0, 10, 10, 10));
  Add(ObjectKind::kWire, LineData(0, 20, 10, 20));
  worksheet::SetFirstByte(in_block, kWire | worksheet::kInBlock | worksheet::kDeleted);
  worksheet::SetFirstByte(plain, kWire | worksheet::kDeleted);

  changing::SettleDeletions();

  const std::vector<worksheet::Position> left = Walk();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(worksheet::FirstByte(left[0]), kWire | worksheet::kInBlock | worksheet::kRetained);
  EXPECT_EQ(worksheet::FirstByte(left[1]), kWire);
  EXPECT_EQ(std::vector<std::uint8_t>(worksheet::RecordData(left[1]).begin(),
                                      worksheet::RecordData(left[1]).end()),
            LineData(0, 20, 10, 20));
  // Nothing Deleted is left for Undo.
  EXPECT_FALSE(changing::UndoDeletions());
}

TEST_F(DeletionStates, UndoKeepsTheBlockFlagAndClearsTheOthers) {
  StartNewWorksheet();
  const auto a = Add(ObjectKind::kWire, LineData(0, 0, 10, 0));
  const auto b = Add(ObjectKind::kWire, LineData(0, 10, 10, 10));
  const auto c = Add(ObjectKind::kWire, LineData(0, 20, 10, 20));
  worksheet::SetFirstByte(a, kWire | worksheet::kInBlock | worksheet::kDeleted | worksheet::kRetained);
  worksheet::SetFirstByte(b, kWire | worksheet::kDeleted);
  // Hidden for good, not deleted: Undo leaves it.
  worksheet::SetFirstByte(c, kWire | worksheet::kInBlock | worksheet::kRetained);
  worksheet::ListFlags().WorksheetModified = false;

  EXPECT_TRUE(changing::UndoDeletions());
  EXPECT_EQ(worksheet::FirstByte(a), kWire | worksheet::kInBlock);
  EXPECT_EQ(worksheet::FirstByte(b), kWire);
  EXPECT_EQ(worksheet::FirstByte(c), kWire | worksheet::kInBlock | worksheet::kRetained);
  EXPECT_TRUE(worksheet::ListFlags().WorksheetModified);
}

}  // namespace
}  // namespace worksheet_test
