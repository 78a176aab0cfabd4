// The part editor on a part of a four-part package (GATE4 of the drawing
// library): the device letter kept out of the reference while it is
// edited, the device chosen from the package, and the eight fields that
// come and go with bit 14.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "changing/edit_command.h"
#include "editing/part_symbol.h"
#include "placing/get_command.h"
#include "tests/editing/support/drawing_parts.h"
#include "tests/worksheet/record_builders.h"
#include "tests/worksheet/support/stage.h"
#include "view/viewport.h"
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

  // GATE4 at (100, 100) as device `device` with the reference given and
  // value "7400", the texts' offsets as given.
  worksheet::Position AddGate(std::uint16_t device, const std::string& reference,
                              std::array<std::int16_t, 4> offsets = {}) {
    drawing_test::PartRecord record;
    record.x = 100;
    record.y = 100;
    record.placement = device;
    record.reference = reference;
    record.value = "7400";
    record.reference_dx = offsets[0];
    record.reference_dy = offsets[1];
    record.value_dx = offsets[2];
    record.value_dy = offsets[3];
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

TEST_F(PartEdit, OrientationPutsReferenceAndValueBackAtTheirDefaultPlaces) {
  const worksheet::Position p = AddGate(1, "U5A", {12, -7, 3, 9});
  // Orientation, Up, then X (no orientation key: the bell), Esc, Esc.
  const std::uint64_t bells = Bells();
  const worksheet::Position edited = Edit(p, "OUX{ESC}{ESC}");
  EXPECT_EQ(Bells(), bells + 1);
  const std::span<const std::uint8_t> data = worksheet::RecordData(edited);
  EXPECT_EQ(Flags(edited), 1u | (1u << part::kRotationShift));
  for (const std::size_t at : {part::kReferenceDx, part::kReferenceDy, part::kValueDx, part::kValueDy}) {
    EXPECT_EQ(bytes::ReadWord(data, at), 0) << at;
  }
}

TEST_F(PartEdit, LocationMovesTheValueByUnitsAndEscapeLeavesItWhereItWas) {
  const struct {
    const char* keys;
    std::int16_t dx, dy;
  } cases[] = {
      {"PL{R}{R}{D}P{ESC}{ESC}", 3 + 2, 9 + 1},  // one unit a step, kept with P
      {"PL{R}{R}{D}{ESC}{ESC}{ESC}", 3, 9},      // Escape: the old place
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    worksheet::ResetObjectList();
    const worksheet::Position p = AddGate(1, "U5A", {0, 0, 3, 9});
    const std::int16_t x = view::View().CursorX, y = view::View().CursorY;
    const worksheet::Position edited = Edit(p, c.keys);
    const std::span<const std::uint8_t> data = worksheet::RecordData(edited);
    EXPECT_EQ(bytes::ReadSignedWord(data, part::kValueDx), c.dx);
    EXPECT_EQ(bytes::ReadSignedWord(data, part::kValueDy), c.dy);
    // The cursor and its step are as they were.
    EXPECT_EQ(view::View().CursorX, x);
    EXPECT_EQ(view::View().CursorY, y);
    EXPECT_EQ(view::View().CursorStep, 10);
  }
}

// Editing a part's orientation takes the keys of placing it.
TEST(PartOrientation, TheKeysOfPlacing) {
  constexpr std::uint16_t kMirror = part::kMirrored, kConvert = part::kConvertShown;
  const auto rot = [](unsigned r) { return static_cast<std::uint16_t>(r << part::kRotationShift); };
  const struct {
    std::uint16_t flags;
    char key;
    bool has_convert;
    std::optional<std::uint16_t> expected;
  } cases[] = {
      {static_cast<std::uint16_t>(2 | rot(3) | kMirror | kConvert), 'N', true, 2},  // device kept
      {rot(1), 'C', true, static_cast<std::uint16_t>(rot(1) | kConvert)},
      {rot(1), 'C', false, std::nullopt},
      {kMirror, 'U', false, static_cast<std::uint16_t>(rot(1) | kMirror)},
      {rot(1), 'O', false, rot(2)},
      {rot(1), 'D', false, rot(3)},
      {rot(3), 'R', false, rot(0)},                                         // + 1 modulo 4
      {static_cast<std::uint16_t>(rot(0) | kMirror), 'R', false,
       static_cast<std::uint16_t>(rot(3) | kMirror)},                      // mirrored: - 1
      {rot(1), 'M', false, static_cast<std::uint16_t>(rot(3) | kMirror)},  // odd: + 2 first
      {rot(2), 'M', false, static_cast<std::uint16_t>(rot(2) | kMirror)},
      {static_cast<std::uint16_t>(rot(2) | kMirror), 'M', false,
       static_cast<std::uint16_t>(rot(2) | kMirror)},                      // only N unmirrors
      {0, 'X', true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + " on " + std::to_string(c.flags));
    std::uint16_t flags = c.flags;
    const bool accepted = placing::TurnPart(static_cast<std::uint8_t>(c.key), c.has_convert, flags);
    EXPECT_EQ(accepted ? std::optional<std::uint16_t>(flags) : std::nullopt, c.expected);
  }
}

}  // namespace
}  // namespace worksheet_test
