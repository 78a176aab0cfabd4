// Drag follows the wires that end on the pins of a dragged part even when
// they lie wholly outside the block's rectangle; a wire that touches no
// pin stays where it is.
#include <gtest/gtest.h>

#include <vector>

#include "changing/block_command.h"
#include "editing/part_drawing.h"
#include "tests/editing/support/drawing_parts.h"
#include "tests/worksheet/record_builders.h"
#include "tests/worksheet/support/stage.h"
#include "view/viewport.h"
#include "worksheet/object_list.h"

namespace worksheet_test {
namespace {

using worksheet::ObjectKind;

class DragPins : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    ASSERT_TRUE(drawing_test::LoadDrawingLibrary());
    StartNewWorksheet();
  }
};

std::vector<std::uint8_t> DataOf(worksheet::Position p) {
  const auto data = worksheet::RecordData(p);
  return {data.begin(), data.end()};
}

TEST_F(DragPins, AWireOnAPinOfADraggedPartIsStretched) {
  drawing_test::PartRecord record;
  record.x = 200;
  record.y = 200;
  record.reference = "U1";
  const std::vector<std::uint8_t> amp = drawing_test::PartData("AMP", record);
  const std::vector<editing::PinEnd> ends = editing::PinEnds(amp);
  ASSERT_FALSE(ends.empty());
  const editing::PinEnd pin = ends.front();
  // The part's corner alone is in the rectangle; the pin's end is not.
  ASSERT_TRUE(pin.x < 190 || pin.x > 210 || pin.y < 190 || pin.y > 210);
  Add(ObjectKind::kPart, amp);
  Add(ObjectKind::kWire, LineData(pin.x - 100, pin.y, pin.x, pin.y));
  Add(ObjectKind::kWire, LineData(20, 20, 60, 20));
  view::Viewport& v = view::View();
  v.CursorX = 190;
  v.CursorY = 190;
  // Drag; Begin at (190, 190), two steps right and down to (210, 210),
  // End; two steps down; Place.
  Script("DB{R}{R}{D}{D}E{D}{D}P");
  changing::BlockCommand();
  EXPECT_EQ(KeysLeft(), 0u);

  const std::vector<worksheet::Position> records = Walk();
  ASSERT_EQ(records.size(), 3u);
  // The wire's end on the pin moved with the part (and is its end point 1
  // now); its far end stayed.
  EXPECT_EQ(DataOf(records[1]), LineData(pin.x, pin.y + 20, pin.x - 100, pin.y));
  EXPECT_EQ(worksheet::FirstByte(records[1]), static_cast<std::uint8_t>(ObjectKind::kWire));
  EXPECT_EQ(DataOf(records[2]), LineData(20, 20, 60, 20));
  const auto moved = worksheet::RecordData(records[0]);
  EXPECT_EQ(bytes::ReadSignedWord(moved, worksheet::part::kY), 220);
}

}  // namespace
}  // namespace worksheet_test
