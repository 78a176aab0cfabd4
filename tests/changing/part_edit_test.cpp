// The part editor on a part of a four-part package (GATE4 of the drawing
// library): the device letter kept out of the reference while it is
// edited, the device chosen from the package, and the eight fields that
// come and go with bit 14.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "changing/edit_command.h"
#include "editing/part_symbol.h"
#include "tests/editing/support/drawing_parts.h"
#include "tests/worksheet/record_builders.h"
#include "tests/worksheet/support/stage.h"
#include "worksheet/object_list.h"
#include "worksheet/object_records.h"

namespace worksheet_test {
namespace {

using worksheet::ObjectKind;
namespace part = worksheet::part;

class PartEdit : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    ASSERT_TRUE(drawing_test::LoadDrawingLibrary());
    StartNewWorksheet();
    for (std::size_t i = 0; i < 8; ++i) changing::PartFieldLabels()[i] = "Field" + std::to_string(i + 1);
  }

  // GATE4 at (100, 100) as device `device` with the reference given.
  worksheet::Position AddGate(std::uint16_t device, const std::string& reference) {
    drawing_test::PartRecord record;
    record.x = 100;
    record.y = 100;
    record.placement = device;
    record.reference = reference;
    record.value = "7400";
    return Add(ObjectKind::kPart, drawing_test::PartData("GATE4", record));
  }

  // Runs the editor on the only record with `keys`; the record afterwards.
  worksheet::Position Edit(worksheet::Position p, std::string_view keys) {
    Script(keys);
    EXPECT_TRUE(changing::EditPart(p));
    EXPECT_EQ(KeysLeft(), 0u);
    const std::vector<worksheet::Position> records = Walk();
    EXPECT_EQ(records.size(), 1u);
    return records.back();
  }

  static std::uint16_t Flags(worksheet::Position p) {
    return bytes::ReadWord(worksheet::RecordData(p), part::kPlacementFlags);
  }
};

TEST_F(PartEdit, TheReferenceIsEditedWithoutItsDeviceLetterAndStoredWithIt) {
  const worksheet::Position p = AddGate(3, "U5C");
  // Reference, Name: "U5" offered; one character taken away, "7" typed.
  const worksheet::Position edited = Edit(p, "{ENTER}N{RUBOUT}7{ENTER}{ESC}{ESC}");
  const editing::PartTexts texts = editing::TextsOfPart(worksheet::RecordData(edited));
  EXPECT_EQ(texts.reference, "U7C");
  EXPECT_EQ(texts.value, "7400");
  EXPECT_EQ(Flags(edited) & part::kDeviceMask, 3);
  // The offered text was the reference without its letter.
  bool offered = false;
  for (const std::string& text : driver.PromptTexts()) {
    offered = offered || (text.find("U5") != std::string::npos && text.find("U5C") == std::string::npos);
  }
  EXPECT_TRUE(offered);
}

TEST_F(PartEdit, DeviceThreeTurnsU5AIntoU5C) {
  const worksheet::Position p = AddGate(1, "U5A");
  const worksheet::Position edited = Edit(p, "W3{ESC}");
  EXPECT_EQ(editing::TextsOfPart(worksheet::RecordData(edited)).reference, "U5C");
  EXPECT_EQ(Flags(edited) & part::kDeviceMask, 3);
}

TEST_F(PartEdit, TheEightFieldsComeWithAFirstFieldTextAndGoWithIt) {
  const worksheet::Position p = AddGate(1, "U5A");
  const std::uint16_t before = worksheet::DataLength(p);
  // Field1, Name "X".
  const worksheet::Position with = Edit(p, "FNX{ENTER}{ESC}{ESC}");
  EXPECT_NE(Flags(with) & part::kFieldsPresent, 0);
  // Eight fields of 5 bytes each, one holding one character.
  EXPECT_EQ(worksheet::DataLength(with), before + 8 * 5 + 1);
  const editing::PartTexts texts = editing::TextsOfPart(worksheet::RecordData(with));
  EXPECT_EQ(texts.fields[0], "X");
  for (std::size_t i = 1; i < 8; ++i) EXPECT_EQ(texts.fields[i], "") << i;
  // Emptied again (Enter on an empty answer): all eight go, bit 14 clears.
  const worksheet::Position without = Edit(with, "FN{RUBOUT}{ENTER}{ESC}{ESC}");
  EXPECT_EQ(Flags(without) & part::kFieldsPresent, 0);
  EXPECT_EQ(worksheet::DataLength(without), before);
}

TEST_F(PartEdit, VisibleNoHidesTheValue) {
  const worksheet::Position p = AddGate(1, "U5A");
  // Part Value, Visible, "No" (the second item).
  const worksheet::Position edited = Edit(p, "PV{D}{ENTER}{ESC}{ESC}");
  EXPECT_NE(Flags(edited) & part::kValueHidden, 0);
  EXPECT_EQ(Flags(edited) & part::kReferenceHidden, 0);
}

}  // namespace
}  // namespace worksheet_test
