#include "parsmith/pin_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "parsmith/library_editor.h"
#include "partlib/part_library.h"
#include "partlib/part_records.h"
#include "tests/parsmith/editor_stage.h"

namespace parsmith_test {
namespace {

using parsmith::Body;
using parsmith::Editor;
using partlib::PinImage;

class PinCommandTest : public EditorStage {
 protected:
  static parsmith::CurrentPart& Part() { return Editor().part; }
  static std::vector<PinImage>& Pins(Body body) { return Part().Pins(body); }
  // Runs Pin with the keys; the script must leave the command.
  void RunPin(std::string_view keys) {
    Script(keys);
    parsmith::PinCommand();
    EXPECT_EQ(KeysLeft(), 0u) << keys;
  }
  static PinImage PinAt(std::uint16_t word, std::string name = "P") {
    PinImage pin;
    pin.pin_word = word;
    pin.name = std::move(name);
    pin.numbers[0] = 1;
    return pin;
  }
  // The cursor on a point of a body, relative to its top-left corner.
  static void CursorAt(Body body, std::int16_t x, std::int16_t y) {
    const parsmith::WorldPoint origin = parsmith::BodyOrigin(body);
    Editor().CursorX = static_cast<std::int16_t>(origin.x + x);
    Editor().CursorY = static_cast<std::int16_t>(origin.y + y);
  }
};

// Position words: side in bits 7-8 (0 left, 1 bottom, 2 right, 3 top),
// offset in grid steps in bits 0-6.
TEST(PinPositionTest, EdgesAndCornersOfAThreeByFourBody) {
  struct Case {
    std::int32_t x, y;
    std::uint16_t position;
  };
  const Case cases[] = {
      {0, 0, 0x180},   // top-left corner: top side, offset 0
      {30, 0, 0x183},  // top-right corner: top side, offset 3
      {10, 0, 0x181},  {0, 40, 0x080},  // bottom-left corner: bottom side
      {30, 40, 0x083}, {0, 20, 0x002},  // left side, two steps down
      {30, 10, 0x101},                  // right side, one step down
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parsmith::PinPositionAt(c.x, c.y, 40), c.position) << c.x << "," << c.y;
  }
}

TEST_F(PinCommandTest, CornersFindPinsStoredFromTheNeighbouringEdge) {
  NewPart(false, false, 30, 40);
  // A top pin stored at the corner comes first in the table, the left pin
  // at the same corner second: the corner alternative wins.
  Pins(Body::kNormal) = {PinAt(0x180), PinAt(0x000), PinAt(0x104), PinAt(0x100)};
  EXPECT_EQ(parsmith::FindPinAt(Part(), Body::kNormal, 0x180), 1);
  // Bottom-right corner: a right-side pin at offset = height (4).
  EXPECT_EQ(parsmith::FindPinAt(Part(), Body::kNormal, 0x083), 2);
  // Top-right corner: a right-side pin at offset 0.
  EXPECT_EQ(parsmith::FindPinAt(Part(), Body::kNormal, 0x183), 3);
  // No pin at the bottom-left corner and none at top offset 1.
  EXPECT_EQ(parsmith::FindPinAt(Part(), Body::kNormal, 0x080), -1);
  EXPECT_EQ(parsmith::FindPinAt(Part(), Body::kNormal, 0x181), -1);
}

TEST(PinNameTest, TypedNamesToStoredNames) {
  const std::string overbar_r = std::string("CL") + static_cast<char>('R' | 0x80);
  struct Case {
    std::string typed, stored;
  };
  const Case cases[] = {
      {"clr\\", overbar_r},
      {"\\a", "A"},  // a backslash at the start is dropped
      {std::string("abcdefghijklmnopqrst"), "ABCDEFGHIJKLMNO"},
      {"a\\b", std::string(1, static_cast<char>('A' | 0x80)) + "B"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(parsmith::PinNameFromTyped(c.typed), c.stored) << c.typed;
  EXPECT_EQ(parsmith::TypedPinName(overbar_r), "CLR\\");
}

TEST_F(PinCommandTest, TopLeftCornerOfAThreeByFourGridBody) {
  NewPart(false, false, 30, 40);
  Pins(Body::kNormal) = {PinAt(0x000, "L0")};
  // The cursor starts on the body's top-left corner: side 3, offset 0,
  // which also finds the left pin at offset 0.
  CursorAt(Body::kNormal, 0, 0);
  RunPin("A{ESC}");
  EXPECT_TRUE(Shown("<<<ERROR>>> A pin is at this location"));
  EXPECT_EQ(Pins(Body::kNormal).size(), 1u);
  // The corner pin is the one Type edits.
  RunPin("TO{ESC}");
  EXPECT_EQ(Pins(Body::kNormal)[0].pin_word, 0x4000);
  EXPECT_TRUE(Part().changed);
}

TEST_F(PinCommandTest, AddStoresThePinInBothBodiesAndConvertEditsStayInTheConvertBody) {
  NewPart(true, true, 30, 40);
  CursorAt(Body::kNormal, 0, 0);
  // Output (O), Dot (D).
  RunPin("Aclr\\{ENTER}12{ENTER}OD{ESC}");
  const std::string overbar_r = std::string("CL") + static_cast<char>('R' | 0x80);
  for (const Body body : {Body::kNormal, Body::kConvert}) {
    ASSERT_EQ(Pins(body).size(), 1u);
    EXPECT_EQ(Pins(body)[0].pin_word, 0x4980);  // type 2, dot, top offset 0
    EXPECT_EQ(Pins(body)[0].name, overbar_r);
    EXPECT_EQ(Pins(body)[0].numbers[0], 12);
  }
  // On the convert body Name and Shape change only its pin.
  Part().changed = false;
  CursorAt(Body::kConvert, 0, 0);
  RunPin("N{RUBOUT}{RUBOUT}{RUBOUT}{RUBOUT}xy{ENTER}SC{ESC}");
  EXPECT_EQ(Pins(Body::kConvert)[0].name, "XY");
  EXPECT_EQ(Pins(Body::kConvert)[0].pin_word, 0x4580);  // clock instead of dot
  EXPECT_EQ(Pins(Body::kNormal)[0].name, overbar_r);
  EXPECT_EQ(Pins(Body::kNormal)[0].pin_word, 0x4980);
  EXPECT_TRUE(Part().changed);
}

TEST_F(PinCommandTest, EscapeBeforeTheShapeAddsNothing) {
  NewPart(false, false, 30, 40);
  CursorAt(Body::kNormal, 0, 0);
  for (const std::string_view keys :
       {"A{ESC}{ESC}", "Aname{ENTER}{ESC}{ESC}", "Aname{ENTER}1{ENTER}{ESC}{ESC}",
        "Aname{ENTER}1{ENTER}I{ESC}{ESC}"}) {
    RunPin(keys);
    EXPECT_TRUE(Pins(Body::kNormal).empty()) << keys;
    EXPECT_FALSE(Part().changed) << keys;
  }
}

TEST_F(PinCommandTest, EmptyNumbersAndTheSideFlagsOfATwoPartPackage) {
  NewPart(false, false, 30, 40, 2);
  CursorAt(Body::kNormal, 0, 20);
  // Part A empty (0), part B 7: not counted for the left side. A letter and
  // a value above 255 ring the bell and ask again.
  const auto bells = Bells();
  RunPin("Aa{ENTER}{ENTER}x{ENTER}256{ENTER}7{ENTER}IL{ESC}");
  ASSERT_EQ(Pins(Body::kNormal).size(), 1u);
  EXPECT_EQ(Pins(Body::kNormal)[0].numbers[0], 0);
  EXPECT_EQ(Pins(Body::kNormal)[0].numbers[1], 7);
  EXPECT_EQ(Pins(Body::kNormal)[0].pin_word, 0x0002);
  EXPECT_EQ(Bells() - bells, 2u);
  EXPECT_TRUE(Shown("Pin Number for Part A?"));
  EXPECT_TRUE(Shown("Pin Number for Part B?"));
  EXPECT_EQ(Part().side_flags, 0);
  // Part A 5, part B empty: the right side counts (bit 2).
  CursorAt(Body::kNormal, 30, 20);
  RunPin("Ab{ENTER}5{ENTER}{ENTER}IL{ESC}");
  ASSERT_EQ(Pins(Body::kNormal).size(), 2u);
  EXPECT_EQ(Pins(Body::kNormal)[1].numbers[1], 0);
  EXPECT_EQ(Part().side_flags, 0x04);
}

TEST_F(PinCommandTest, DeleteNeedsThePinInBothBodies) {
  NewPart(true, true, 30, 40);
  Pins(Body::kNormal) = {PinAt(0x002, "A"), PinAt(0x101, "B")};
  Pins(Body::kConvert) = {PinAt(0x102, "A"), PinAt(0x101, "B")};
  CursorAt(Body::kNormal, 0, 20);
  RunPin("D{ESC}");
  EXPECT_TRUE(Shown("<<<ERROR>>> No pin at this location"));
  EXPECT_EQ(Pins(Body::kNormal).size(), 2u);
  EXPECT_EQ(Pins(Body::kConvert).size(), 2u);
  EXPECT_FALSE(Part().changed);
  // Adding where only the convert body has a pin is refused too.
  CursorAt(Body::kNormal, 30, 20);
  RunPin("A{ESC}");
  EXPECT_TRUE(Shown("<<<ERROR>>> A pin is at this location"));
  // Where both have it, both go and the pins behind move down.
  CursorAt(Body::kNormal, 30, 10);
  RunPin("D{ESC}");
  ASSERT_EQ(Pins(Body::kNormal).size(), 1u);
  ASSERT_EQ(Pins(Body::kConvert).size(), 1u);
  EXPECT_EQ(Pins(Body::kNormal)[0].name, "A");
  EXPECT_EQ(Pins(Body::kConvert)[0].pin_word, 0x102);
}

TEST_F(PinCommandTest, TypeAndShapeMenusShowTheCurrentValue) {
  NewPart(false, false, 30, 40);
  Pins(Body::kNormal) = {PinAt(0xE000 | 0x1000 | 0x180)};  // power, short
  CursorAt(Body::kNormal, 0, 0);
  RunPin("T{ESC}S{ESC}{ESC}");
  EXPECT_TRUE(Shown("Pin Type - Power"));
  EXPECT_TRUE(Shown("Pin Shape - Short"));
  EXPECT_EQ(Pins(Body::kNormal)[0].pin_word, 0xF180);
  // Passive is the fifth type (4), Dot Clock the fourth shape (bits 10, 11).
  RunPin("T{D}{D}{D}{D}{ENTER}S{D}{D}{D}{ENTER}{ESC}");
  EXPECT_EQ(Pins(Body::kNormal)[0].pin_word, 0x8000 | 0x0C00 | 0x180);
}

TEST_F(PinCommandTest, PinNumberEditsStayWhenEscapeComesLater) {
  NewPart(false, false, 30, 40, 3);
  PinImage pin = PinAt(0x180);
  pin.numbers = {1, 2, 3};
  Pins(Body::kNormal) = {pin};
  CursorAt(Body::kNormal, 0, 0);
  RunPin("P9{ENTER}{ESC}{ESC}");
  EXPECT_EQ(Pins(Body::kNormal)[0].numbers[0], 9);
  EXPECT_EQ(Pins(Body::kNormal)[0].numbers[1], 2);
  EXPECT_EQ(Pins(Body::kNormal)[0].numbers[2], 3);
}

TEST_F(PinCommandTest, GridArrayNumbersAreTextInCapitals) {
  NewPart(false, false, 30, 40);
  Part().grid_array = true;
  CursorAt(Body::kNormal, 30, 10);
  RunPin("A{ENTER}{ENTER}A{ENTER}aa12345678901234567{ENTER}PL{ESC}");
  ASSERT_EQ(Pins(Body::kNormal).size(), 1u);
  EXPECT_EQ(Pins(Body::kNormal)[0].grid_number, "AA1234567890123");
  EXPECT_EQ(Pins(Body::kNormal)[0].name, "");
}

TEST_F(PinCommandTest, AnAddedPinIsStoredByteForByte) {
  NewPart(false, false, 30, 40);
  CursorAt(Body::kNormal, 0, 0);
  RunPin("Aclr\\{ENTER}12{ENTER}OD{ESC}");
  Part().names = {{"FLIPFLOP", std::nullopt, 0}};
  partlib::PartLibrary& library = Editor().library;
  ASSERT_EQ(partlib::StorePart(library, parsmith::ImageOf(Part())),
            partlib::StoreOutcome::kStored);
  // One SymbolSpace block: its length word, then the block part's five
  // header words, the empty reference prefix and one pin record.
  const std::vector<std::uint8_t> expected = {
      0x12, 0x00,              // block length 18
      0x1E, 0x00, 0x28, 0x00,  // extents 30 x 40
      0x01, 0x40,              // one part per package, normal side 3 (bit 14)
      0x01, 0x00,              // one pin
      0x0D, 0x00,              // pin list at offset 13
      0x00,                    // reference prefix
      0x80, 0x49,              // output, dot, top offset 0
      0x03, 'C', 'L', 'R' | 0x80,
      0x0C,  // pin number 12
  };
  ASSERT_EQ(partlib::SpaceUsed(library, partlib::Space::kSymbol), expected.size());
  const auto space = partlib::SpaceTable(library, partlib::Space::kSymbol);
  EXPECT_EQ(std::vector<std::uint8_t>(space.begin(), space.begin() + expected.size()), expected);
}

TEST_F(PinCommandTest, PinModeHoldsTheCursorOnTheEdgesAndOriginWorksInside) {
  NewPart(false, false, 30, 40);
  // Inside the body the cursor goes to the nearer side edge.
  CursorAt(parsmith::Body::kNormal, 20, 20);
  Script("{U}O{ESC}");
  parsmith::PinCommand();
  // Pin starts with the origin at the body's corner; O moves it to the
  // cursor, now on the right edge one step up.
  EXPECT_EQ(Editor().CursorX, 80 + 30);
  EXPECT_EQ(Editor().CursorY, 60 + 10);
  EXPECT_EQ(Editor().OriginX, 80 + 30);
  EXPECT_EQ(Editor().OriginY, 60 + 10);
  EXPECT_EQ(Editor().mode, parsmith::CursorMode::kFree);
}

TEST_F(PinCommandTest, TheTablesHold256Pins) {
  NewPart(false, false, 30, 40);
  Pins(Body::kNormal).assign(256, PinAt(0x101));
  CursorAt(Body::kNormal, 0, 0);
  RunPin("A{ESC}");
  EXPECT_EQ(Pins(Body::kNormal).size(), 256u);
  EXPECT_TRUE(Shown("<<<ERROR>>> Too Many Pins"));
}

}  // namespace
}  // namespace parsmith_test
