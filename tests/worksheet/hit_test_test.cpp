/*
 * Checks RecordTouches, which decides whether a worksheet record of a given kind touches a hit
 * rectangle, for sheets, parts, lines, point objects, ports and texts. Each case pairs a record
 * built by the test helpers with a rectangle, often a single point, and the expected answer. Check
 * runs a table against a symbol-extent source that reports every part as 40 by 20. The fixture
 * first sets the label and text size factors in the current sheet's dimensions, since text extents
 * depend on them. Rectangle edges count as inside.
 */
#include "worksheet/hit_test.h"

#include <gtest/gtest.h>

#include "tests/worksheet/record_builders.h"
#include "worksheet/sheet_geometry.h"

namespace worksheet_test {
namespace {

using worksheet::HitRectangle;
using worksheet::ObjectKind;
using worksheet::PointRectangle;

struct HitCase {
  const char* name;
  ObjectKind kind;
  std::vector<std::uint8_t> data;
  HitRectangle rectangle;
  bool touches;
};

// Any symbol reads as 40 wide and 20 tall, which makes part boxes predictable.
class FortyByTwentyParts final : public worksheet::SymbolExtents {
 public:
  std::optional<worksheet::SymbolExtent> ExtentOf(std::span<const std::uint8_t>) const override {
    return worksheet::SymbolExtent{40, 20};
  }
};
const FortyByTwentyParts kFortyByTwenty;

class HitTestRules : public ::testing::Test {
 protected:
  // Text extents are multiplied by these factors: 1 for labels and 2 for texts.
  void SetUp() override {
    worksheet::CurrentSheet().Dimensions[worksheet::kRowLabelFactor] = 1;
    worksheet::CurrentSheet().Dimensions[worksheet::kRowTextFactor] = 2;
  }

  // The kind is passed as a byte, and every row is reported by name on failure.
  static void Check(const std::vector<HitCase>& cases,
                    const worksheet::SymbolExtents& extents = kFortyByTwenty) {
    for (const HitCase& c : cases) {
      EXPECT_EQ(
          worksheet::RecordTouches(static_cast<std::uint8_t>(c.kind), c.data, c.rectangle, extents),
          c.touches)
          << c.name;
    }
  }
};

// The sheet spans 100-150 by 100-140. A part at (200, 100) spans 200-240 by 100-120. Rotation sits
// from bit 5 of the part's word, and rotations 1 and 3 swap the extents to 20 wide by 40 tall.
TEST_F(HitTestRules, BoxesOfSheetsAndParts) {
  const auto sheet = SheetData(100, 100, 50, 40, "SUB.SCH", "SUB");
  const auto part = [](std::uint16_t rotation) {
    return PartData(200, 100, static_cast<std::uint16_t>(1 | rotation << 5), 1, "U1", "7400");
  };
  Check({
      {"sheet inside", ObjectKind::kSheet, sheet, PointRectangle(120, 120), true},
      {"sheet far corner, inclusive", ObjectKind::kSheet, sheet, PointRectangle(150, 140), true},
      {"sheet just right", ObjectKind::kSheet, sheet, PointRectangle(151, 120), false},
      {"sheet just above", ObjectKind::kSheet, sheet, PointRectangle(120, 99), false},
      {"rectangle over a corner", ObjectKind::kSheet, sheet, {140, 130, 200, 200}, true},
      {"rectangle around the sheet", ObjectKind::kSheet, sheet, {0, 0, 500, 500}, true},
      {"part normal, far corner", ObjectKind::kPart, part(0), PointRectangle(240, 120), true},
      {"part normal, beyond x", ObjectKind::kPart, part(0), PointRectangle(241, 100), false},
      {"part up: extents swapped", ObjectKind::kPart, part(1), PointRectangle(220, 140), true},
      {"part up: no longer 40 wide", ObjectKind::kPart, part(1), PointRectangle(240, 100), false},
      {"part over: not swapped", ObjectKind::kPart, part(2), PointRectangle(240, 120), true},
      {"part down: swapped", ObjectKind::kPart, part(3), PointRectangle(220, 140), true},
  });
}

// With no extent for its symbol, a part is just its corner point, whether the source has no entry
// or no source is passed at all.
TEST_F(HitTestRules, APartWhoseSymbolIsUnknownIsItsCorner) {
  const auto part = PartData(200, 100, 1, 1, "U1", "7400");
  Check(
      {
          {"corner", ObjectKind::kPart, part, PointRectangle(200, 100), true},
          {"beside", ObjectKind::kPart, part, PointRectangle(201, 100), false},
      },
      worksheet::NoSymbolExtents());
  // Without extents given at all, the same.
  EXPECT_FALSE(worksheet::RecordTouches(2, part, PointRectangle(201, 100)));
  EXPECT_TRUE(worksheet::RecordTouches(2, part, PointRectangle(200, 100)));
}

// A line touches when any stretch of it lies in the rectangle. 0,0-100,100 misses {60,10,90,30},
// where every point has y below x, but crosses the strip 45-55 even though both its ends are
// outside. Along the line from (0,10) to (10,0), x + y is 10: {6,6,10,10} starts at 12 and misses,
// while {4,4,6,6} spans 8-12 and hits.
TEST_F(HitTestRules, LinesAreClippedAgainstTheRectangle) {
  const auto diagonal = LineData(0, 0, 100, 100);
  const auto corner = LineData(0, 10, 10, 0);
  Check({
      {"point on the line", ObjectKind::kWire, diagonal, PointRectangle(40, 40), true},
      {"point beside the line", ObjectKind::kWire, diagonal, PointRectangle(41, 40), false},
      {"end point", ObjectKind::kWire, diagonal, PointRectangle(100, 100), true},
      {"above the diagonal", ObjectKind::kWire, diagonal, {60, 10, 90, 30}, false},
      {"crossing, both ends outside", ObjectKind::kWire, diagonal, {45, 0, 55, 100}, true},
      {"both ends beyond one side", ObjectKind::kWire, diagonal, {200, 0, 300, 300}, false},
      {"just past the end", ObjectKind::kWire, diagonal, {101, 101, 200, 200}, false},
      {"bus: same rule", ObjectKind::kBus, diagonal, PointRectangle(70, 70), true},
      {"dashed line: same rule", ObjectKind::kDashedLine, diagonal, {45, 0, 55, 100}, true},
      // The rectangle lies in the corner the anti-diagonal passes outside.
      {"near miss at a corner", ObjectKind::kWire, corner, {6, 6, 10, 10}, false},
      {"anti-diagonal crossing", ObjectKind::kWire, corner, {4, 4, 6, 6}, true},
      {"vertical line", ObjectKind::kWire, LineData(30, -50, 30, 500), {0, 0, 40, 40}, true},
      {"horizontal line missing",
       ObjectKind::kWire,
       LineData(0, 41, 500, 41),
       {0, 0, 40, 40},
       false},
  });
}

// A junction is its point. A bus entry is its point plus one other end: down-left at (40, 60) for
// types 0 and 2, up-left at (40, 40) for type 1, never the points between. A power object is its
// connection point plus one point 10 away on the side held in bits 2-3: 0 top, 1 bottom, 2 left, 3
// right.
TEST_F(HitTestRules, PointsOfJunctionsEntriesAndPower) {
  const auto junction = JunctionData(10, 20);
  const auto power = [](std::uint8_t side) { return PowerData(100, 100, side << 2, "VCC"); };
  Check({
      {"junction", ObjectKind::kJunction, junction, PointRectangle(10, 20), true},
      {"beside a junction", ObjectKind::kJunction, junction, PointRectangle(11, 20), false},
      {"entry /: its point", ObjectKind::kBusEntry, EntryData(50, 50, 0), PointRectangle(50, 50),
       true},
      {"entry /: other end down-left", ObjectKind::kBusEntry, EntryData(50, 50, 0),
       PointRectangle(40, 60), true},
      {"entry /: not up-left", ObjectKind::kBusEntry, EntryData(50, 50, 0), PointRectangle(40, 40),
       false},
      {"entry \\: other end up-left", ObjectKind::kBusEntry, EntryData(50, 50, 1),
       PointRectangle(40, 40), true},
      {"entry \\: not down-left", ObjectKind::kBusEntry, EntryData(50, 50, 1),
       PointRectangle(40, 60), false},
      {"bus entry /", ObjectKind::kBusEntry, EntryData(50, 50, 2), PointRectangle(40, 60), true},
      {"entry: between its ends", ObjectKind::kBusEntry, EntryData(50, 50, 0),
       PointRectangle(45, 55), false},
      {"power: connection point", ObjectKind::kPower, power(0), PointRectangle(100, 100), true},
      {"power top", ObjectKind::kPower, power(0), PointRectangle(100, 90), true},
      {"power top: not below", ObjectKind::kPower, power(0), PointRectangle(100, 110), false},
      {"power bottom", ObjectKind::kPower, power(1), PointRectangle(100, 110), true},
      {"power left", ObjectKind::kPower, power(2), PointRectangle(90, 100), true},
      {"power right", ObjectKind::kPower, power(3), PointRectangle(110, 100), true},
      {"power right: not left", ObjectKind::kPower, power(3), PointRectangle(90, 100), false},
      {"power: only the two points", ObjectKind::kPower, power(0), PointRectangle(100, 95), false},
  });
}

// A port reaches 10 units further for each of input and output.
TEST_F(HitTestRules, ModulePortsReachBeyondTheirBody) {
  // The low bits hold the body length 30, so the port covers x 100-130 on row 50. 0x8000 and
  // 0x4000 together add 20, while 0x3000 adds nothing.
  const auto port = [](std::uint16_t type) { return PortData(100, 50, 30 | type, "DATA"); };
  Check({
      {"unspecified: body end", ObjectKind::kModulePort, port(0), PointRectangle(130, 50), true},
      {"unspecified: past it", ObjectKind::kModulePort, port(0), PointRectangle(131, 50), false},
      {"input, neither pointing: 10 more", ObjectKind::kModulePort, port(0x8000),
       PointRectangle(140, 50), true},
      {"input: not 11 more", ObjectKind::kModulePort, port(0x8000), PointRectangle(141, 50), false},
      {"output: 10 more", ObjectKind::kModulePort, port(0x4000), PointRectangle(140, 50), true},
      {"bidirectional: 20 more", ObjectKind::kModulePort, port(0xC000), PointRectangle(150, 50),
       true},
      {"pointing style does not count", ObjectKind::kModulePort, port(0x3000),
       PointRectangle(131, 50), false},
      {"left of its x", ObjectKind::kModulePort, port(0), PointRectangle(99, 50), false},
      {"only its own row", ObjectKind::kModulePort, port(0), PointRectangle(110, 51), false},
      {"rectangle across it", ObjectKind::kModulePort, port(0), {0, 0, 100, 60}, true},
  });
}

// e = |size| x factor x length x 8; labels use row 19 (1), texts row 20 (2).
TEST_F(HitTestRules, TextExtents) {
  // Label ABC at size 1 and factor 1: 1 x 1 x 3 x 8 = 24, so x 10-34 on row 100. Size -1 runs the
  // same 24 down column 10, from 100 to 124. Text AB at size 2 and factor 2 gives 64, so 10-74.
  // 255 Ws at size 255 give 1040400, which must not wrap in 16 bits. A length byte of 200 with no
  // characters behind it touches nothing.
  Check({
      {"label end", ObjectKind::kLabel, TextData(10, 100, 1, "ABC"), PointRectangle(34, 100), true},
      {"label past end", ObjectKind::kLabel, TextData(10, 100, 1, "ABC"), PointRectangle(35, 100),
       false},
      {"label: baseline row only", ObjectKind::kLabel, TextData(10, 100, 1, "ABC"),
       PointRectangle(20, 99), false},
      {"vertical label end", ObjectKind::kLabel, TextData(10, 100, -1, "ABC"),
       PointRectangle(10, 124), true},
      {"vertical label: its column only", ObjectKind::kLabel, TextData(10, 100, -1, "ABC"),
       PointRectangle(11, 110), false},
      {"text size 2 x factor 2", ObjectKind::kText, TextData(10, 100, 2, "AB"),
       PointRectangle(74, 100), true},
      {"text past its end", ObjectKind::kText, TextData(10, 100, 2, "AB"), PointRectangle(75, 100),
       false},
      {"large text does not wrap", ObjectKind::kText, TextData(10, 100, 255, std::string(255, 'W')),
       PointRectangle(30000, 100), true},
      {"damaged length", ObjectKind::kLabel, Bytes().Word(10).Word(100).Word(1).Byte(200),
       PointRectangle(10, 100), false},
  });
}

// Kind 0, here a 335-byte header, and kinds 12 and 15 do not touch even a rectangle covering the
// whole 16-bit plane.
TEST_F(HitTestRules, NeverTheHeaderOrUnusedKinds) {
  const std::vector<std::uint8_t> header(335, 0);
  const HitRectangle everything{-32768, -32768, 32767, 32767};
  EXPECT_FALSE(worksheet::RecordTouches(0, header, everything));
  EXPECT_FALSE(worksheet::RecordTouches(12, JunctionData(0, 0), everything));
  EXPECT_FALSE(worksheet::RecordTouches(15, {}, everything));
}

}  // namespace
}  // namespace worksheet_test
