// Drawing parts as driver calls: the pin and field tables, pin numbers and
// names, bodies by scale, texts and bars, culling and printing.
#include "editing/part_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "editing/edit_options.h"
#include "editing/part_geometry.h"
#include "editing/worksheet_drawing.h"
#include "partlib/loaded_libraries.h"
#include "tests/editing/support/drawing_parts.h"
#include "tests/worksheet/support/stage.h"
#include "ui/interaction.h"
#include "ui/painter.h"
#include "view/viewport.h"
#include "worksheet/sheet_geometry.h"

namespace worksheet_test {
namespace {

using drawing_test::PartData;
using drawing_test::PartRecord;
using Words = std::vector<std::int16_t>;

// The pin tables as the rules of placement give them, one row per
// orientation (0-3 turned a quarter at a time, 4-7 mirrored), one column per
// side: the X selector, the Y selector (0 -> 0, 1 -> off, 2 -> w', 3 -> w' -
// off or h' - off) and the drawn side (0 left, 1 bottom, 2 right, 3 top).
struct PinRule {
  int x, y, drawn;
};
constexpr PinRule kRules[8][4] = {
    {{0, 1, 0}, {1, 2, 1}, {2, 1, 2}, {1, 0, 3}},  // normal
    {{1, 2, 1}, {2, 3, 2}, {1, 0, 3}, {0, 3, 0}},  // up
    {{2, 3, 2}, {3, 0, 3}, {0, 3, 0}, {3, 2, 1}},  // over
    {{3, 0, 3}, {0, 1, 0}, {3, 2, 1}, {2, 1, 2}},  // down
    {{2, 1, 2}, {3, 2, 1}, {0, 1, 0}, {3, 0, 3}},  // mirrored
    {{1, 0, 3}, {2, 1, 2}, {1, 2, 1}, {0, 1, 0}},
    {{0, 3, 0}, {1, 0, 3}, {2, 3, 2}, {1, 2, 1}},
    {{3, 2, 1}, {0, 3, 0}, {3, 0, 3}, {2, 3, 2}},
};

int Selected(int selector, int off, int extent) {
  switch (selector) {
    case 0:
      return 0;
    case 1:
      return off;
    case 2:
      return extent;
    default:
      return extent - off;
  }
}

TEST(PinTables, AllThirtyTwoOrientationsAndSides) {
  for (std::uint8_t o = 0; o < 8; ++o) {
    // A 60 x 40 body; the displayed extents swap for odd orientations.
    const int w = (o & 1) ? 40 : 60;
    const int h = (o & 1) ? 60 : 40;
    for (std::uint8_t side = 0; side < 4; ++side) {
      const PinRule rule = kRules[o][side];
      const editing::PinPlace place =
          editing::PlacePin(o, side, 2, editing::Displayed(60, 40, o));
      EXPECT_EQ(place.dx, Selected(rule.x, 20, w)) << int(o) << "/" << int(side);
      EXPECT_EQ(place.dy, Selected(rule.y, 20, h)) << int(o) << "/" << int(side);
      EXPECT_EQ(place.drawn_side, rule.drawn) << int(o) << "/" << int(side);
      // The field layout sees the side's pins on the same drawn side, for
      // the normal body's bits (11-14) and the convert body's (5-8).
      std::array<bool, 4> expected{};
      expected[static_cast<std::size_t>(rule.drawn)] = true;
      EXPECT_EQ(editing::PinnedDrawnSides(static_cast<std::uint16_t>(0x0800 << side), false, o),
                expected);
      EXPECT_EQ(editing::PinnedDrawnSides(static_cast<std::uint16_t>(0x0020 << side), true, o),
                expected);
      EXPECT_EQ(editing::PinnedDrawnSides(static_cast<std::uint16_t>(0x0800 << side), true, o),
                (std::array<bool, 4>{}));
    }
  }
}

class PartDrawingTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    StartNewWorksheet();
    ASSERT_TRUE(drawing_test::LoadDrawingLibrary());
    driver.Clear();
  }
  void TearDown() override {
    partlib::UnloadLibraries();
    StageTest::TearDown();
  }
  static void AtScale(std::uint16_t scale) {
    view::View().Scale = scale;
    view::RecomputeView(false, false);
  }
  static PartRecord At(std::int16_t x, std::int16_t y) {
    PartRecord record;
    record.x = x;
    record.y = y;
    return record;
  }
  void Draw(const std::vector<std::uint8_t>& data) {
    driver.Clear();
    editing::DrawObject(static_cast<std::uint8_t>(worksheet::ObjectKind::kPart), data);
  }
  // Stroke texts as (text, x, y).
  struct Placed {
    std::string text;
    int x, y;
    bool operator==(const Placed&) const = default;
  };
  std::vector<Placed> Texts() const {
    std::vector<Placed> placed;
    for (const DriverCall& c : driver.Of(DriverFunction::kDrawStrokeText)) {
      placed.push_back({c.text, c.words[0], c.words[1]});
    }
    return placed;
  }
  bool HasText(const Placed& text) const {
    const std::vector<Placed> texts = Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  static std::string Name(const std::vector<Placed>& texts) {
    std::string all;
    for (const Placed& p : texts) all += "[" + p.text + " " + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
    return all;
  }
};

TEST_F(PartDrawingTest, FieldPositionsInTheirFiveCases) {
  struct Case {
    const char* part;
    std::uint16_t placement;
    editing::Anchor reference, value, field1, field2;
  };
  // Sizes 1: the part at (100, 200), reference moved by (3, 4).
  const Case cases[] = {
      // Top and bottom free.
      {"AMP", 1, {108, 203}, {105, 239}, {105, 249}, {105, 259}},
      // Top free, bottom taken: stacked upwards above the body.
      {"BOTTOM", 1, {108, 193}, {105, 199}, {105, 179}, {105, 169}},
      // Top taken, bottom free.
      {"TOP", 1, {108, 243}, {105, 249}, {105, 259}, {105, 269}},
      // Top and bottom taken, right free.
      {"TOPBOT", 1, {150, 213}, {147, 219}, {147, 229}, {147, 239}},
      // Top, bottom and right taken.
      {"TBR", 1, {150, 193}, {147, 239}, {147, 249}, {147, 259}},
      // TOPBOT turned a quarter: its pins are now left and right.
      {"TOPBOT", 1 | 0x20, {108, 203}, {105, 249}, {105, 259}, {105, 269}},
  };
  for (const Case& c : cases) {
    PartRecord record;
    record.x = 100;
    record.y = 200;
    record.placement = c.placement;
    record.reference_dx = 3;
    record.reference_dy = 4;
    record.with_fields = true;
    const editing::FieldAnchors anchors = editing::PartFieldPositions(PartData(c.part, record));
    EXPECT_EQ(anchors[0], c.reference) << c.part;
    EXPECT_EQ(anchors[1], c.value) << c.part;
    EXPECT_EQ(anchors[2], c.field1) << c.part;
    EXPECT_EQ(anchors[3], c.field2) << c.part;
  }
}

TEST_F(PartDrawingTest, UpwardStackFollowsEachTextsSize) {
  auto& rows = worksheet::CurrentSheet().Dimensions;
  rows[5] = 2;  // reference
  rows[6] = 3;  // value
  rows[7] = 1;  // field 1
  rows[8] = 2;  // field 2
  PartRecord record;
  record.with_fields = true;
  const editing::FieldAnchors anchors = editing::PartFieldPositions(PartData("BOTTOM", record));
  EXPECT_EQ(anchors[1], (editing::Anchor{5, -3}));
  EXPECT_EQ(anchors[0], (editing::Anchor{5, -33}));
  EXPECT_EQ(anchors[2], (editing::Anchor{5, -53}));  // 10 x the reference's size above it
  EXPECT_EQ(anchors[3], (editing::Anchor{5, -63}));  // 10 x field 1's size
  EXPECT_EQ(anchors[4], (editing::Anchor{5, -83}));  // 10 x field 2's size
}

TEST_F(PartDrawingTest, PinNumbersAlongTheirPins) {
  editing::Options().ShowPins = true;
  PartRecord record = At(200, 100);
  Draw(PartData("BLOCK4", record));
  const std::vector<Placed> texts = Texts();
  // Left: 29 units left of the pin, baseline 1 above it.
  EXPECT_TRUE(HasText({"  1", 171, 109})) << Name(texts);
  // Right: without leading blanks, 7 units right; 3 for a short pin.
  EXPECT_TRUE(HasText({"5", 267, 129})) << Name(texts);
  EXPECT_TRUE(HasText({"7", 263, 169})) << Name(texts);
  // Top: downwards from 30 above the pin, a character every 8 units.
  EXPECT_TRUE(HasText({"8", 232, 93})) << Name(texts);
  // Bottom: from 6 below the pin, blanks skipped; a short pin 5 higher.
  EXPECT_TRUE(HasText({"1", 222, 213})) << Name(texts);
  EXPECT_TRUE(HasText({"0", 222, 221})) << Name(texts);
  EXPECT_TRUE(HasText({"1", 242, 208})) << Name(texts);
  EXPECT_TRUE(HasText({"1", 242, 216})) << Name(texts);
  // The power pin has no number and no line.
  for (const Placed& p : texts) EXPECT_NE(p.text, " 12");
  // Numbers in colour 1, names in colour 2, pins in colour 0.
  const std::vector<DriverCall> colours = driver.Of(DriverFunction::kSetColor);
  EXPECT_TRUE(std::any_of(colours.begin(), colours.end(), [](const DriverCall& c) { return c.words == Words{1}; }));
}

TEST_F(PartDrawingTest, GridArrayNumbersAreTheirStrings) {
  editing::Options().ShowPins = true;
  PartRecord record = At(200, 100);
  Draw(PartData("GRID", record));
  // A 4-character number on the left starts 8 units further left.
  EXPECT_TRUE(HasText({"AA10", 163, 109})) << Name(Texts());
  EXPECT_TRUE(HasText({"B12", 247, 119})) << Name(Texts());
  // Top: "C3" from 30 above, bottom "A1" from 6 below.
  EXPECT_TRUE(HasText({"C", 222, 77})) << Name(Texts());
  EXPECT_TRUE(HasText({"3", 222, 85})) << Name(Texts());
  EXPECT_TRUE(HasText({"A", 222, 153})) << Name(Texts());
  EXPECT_TRUE(HasText({"1", 222, 161})) << Name(Texts());
}

TEST_F(PartDrawingTest, NumbersNeedTheOptionOnTheScreenButAlwaysPrint) {
  editing::Options().ShowPins = false;
  PartRecord record = At(200, 100);
  Draw(PartData("BLOCK4", record));
  EXPECT_FALSE(HasText({"  1", 171, 109}));
  ui::Drivers().ScreenSelected = false;  // printing
  Draw(PartData("BLOCK4", record));
  EXPECT_TRUE(HasText({"  1", 171, 109}));
  ui::Drivers().ScreenSelected = true;
}

TEST_F(PartDrawingTest, PinNamesOfBlockPartsOnly) {
  PartRecord record = At(200, 100);
  Draw(PartData("BLOCK4", record));
  EXPECT_TRUE(HasText({"IN", 207, 113})) << Name(Texts());     // left: inside, after the pin
  EXPECT_TRUE(HasText({"QN", 237, 153})) << Name(Texts());     // right: ending 7 before it
  EXPECT_TRUE(HasText({"D", 227, 114})) << Name(Texts());      // top: downwards
  EXPECT_TRUE(HasText({"0", 227, 122})) << Name(Texts());
  EXPECT_TRUE(HasText({"A", 217, 185})) << Name(Texts());      // bottom: ending above the pin
  EXPECT_TRUE(HasText({"0", 217, 193})) << Name(Texts());
  Draw(PartData("AMP", record));
  for (const Placed& p : Texts()) EXPECT_NE(p.text, "OUT");
}

TEST_F(PartDrawingTest, APackagePartDrawsOnlyItsOwnPins) {
  PartRecord record = At(200, 100);
  // Device A: A, B, Y (X has no number in part A); the body: one bitmap.
  Draw(PartData("GATE4", record));
  EXPECT_EQ(driver.Count(DriverFunction::kDrawBitmap), 4u);
  // Device B: X too.
  record.placement = 2;
  Draw(PartData("GATE4", record));
  EXPECT_EQ(driver.Count(DriverFunction::kDrawBitmap), 5u);
  const std::vector<DriverCall> moves = driver.Of(DriverFunction::kMoveTo);
  EXPECT_TRUE(std::any_of(moves.begin(), moves.end(),
                          [](const DriverCall& c) { return c.words == Words{210, 140}; }));
}

TEST_F(PartDrawingTest, BodiesByScale) {
  PartRecord record = At(200, 100);
  struct Case {
    std::uint16_t scale;
    std::size_t bitmaps;     // body (and pins at scales 1 and 2)
    std::size_t rel_lines;   // rectangle sides and pins as lines
    Words bitmap;            // the body's rows, bytes per row, dx, dy, last column, last row
  };
  // AMP: 40 x 30, three pins.
  const Case cases[] = {
      {1, 4, 0, {31, 6, 0, 0, 40, 30, 0}},
      {2, 4, 0, {16, 3, 0, 0, 20, 15, 0}},
      {5, 1, 3, {7, 2, 0, 0, 8, 6, 0}},
      {10, 0, 7, {}},
      {20, 0, 7, {}},
  };
  for (const Case& c : cases) {
    AtScale(c.scale);
    Draw(PartData("AMP", record));
    const std::vector<DriverCall> bitmaps = driver.Of(DriverFunction::kDrawBitmap);
    EXPECT_EQ(bitmaps.size(), c.bitmaps) << c.scale;
    EXPECT_EQ(driver.Count(DriverFunction::kDrawLineRel), c.rel_lines) << c.scale;
    if (!c.bitmap.empty() && !bitmaps.empty()) {
      const Words words(bitmaps.back().words.begin() + 1, bitmaps.back().words.end());
      EXPECT_EQ(words, c.bitmap) << c.scale;
    }
  }
  // Turned a quarter: the displayed extents are swapped, the source's not.
  AtScale(1);
  record.placement = 1 | 0x20;
  Draw(PartData("AMP", record));
  const std::vector<DriverCall> turned_calls = driver.Of(DriverFunction::kDrawBitmap);
  ASSERT_FALSE(turned_calls.empty());
  const Words turned(turned_calls.back().words.begin() + 1, turned_calls.back().words.end());
  EXPECT_EQ(turned, (Words{41, 4, 0, 0, 40, 30, 1}));
}

TEST_F(PartDrawingTest, ConvertBodyWhenAskedAndPresent) {
  PartRecord record = At(200, 100);
  Draw(PartData("GATE4", record));
  const std::uint32_t normal = driver.Of(DriverFunction::kDrawBitmap).back().words[0];
  record.placement = 1 | 0x100;
  Draw(PartData("GATE4", record));
  const std::uint32_t convert = driver.Of(DriverFunction::kDrawBitmap).back().words[0];
  EXPECT_NE(normal, convert);
  // A block part has no convert body: the flag changes nothing.
  Draw(PartData("BLOCK4", record));
  const std::size_t with_flag = driver.calls.size();
  record.placement = 1;
  Draw(PartData("BLOCK4", record));
  EXPECT_EQ(driver.calls.size(), with_flag);
}

TEST_F(PartDrawingTest, TopAndBottomPinsPutTheTextsRight) {
  PartRecord record = At(200, 100);
  record.reference = "R7";
  record.value = "TOPBOT";
  Draw(PartData("TOPBOT", record));
  EXPECT_TRUE(HasText({"R7", 247, 109})) << Name(Texts());
  EXPECT_TRUE(HasText({"TOPBOT", 247, 119})) << Name(Texts());
}

TEST_F(PartDrawingTest, LongFieldsAreShortenedWhereTheirSlotSaysSo) {
  const std::string forty(40, 'F');
  PartRecord record = At(200, 100);
  record.with_fields = true;
  record.fields = {forty, forty};
  ui::Ui().ColourTable[5] = 0x80 | 9;  // field 1: shortened, colour 9
  ui::Ui().ColourTable[6] = 10;        // field 2: in full
  Draw(PartData("AMP", record));
  EXPECT_TRUE(HasText({std::string(32, 'F') + "...", 205, 149})) << Name(Texts());
  EXPECT_TRUE(HasText({forty, 205, 159})) << Name(Texts());
  const std::vector<DriverCall> colours = driver.Of(DriverFunction::kSetColor);
  EXPECT_TRUE(std::any_of(colours.begin(), colours.end(), [](const DriverCall& c) { return c.words == Words{9}; }));
  // Bars at scale 5: 35 characters for the shortened field.
  AtScale(5);
  Draw(PartData("AMP", record));
  const std::vector<DriverCall> bars = driver.Of(DriverFunction::kFillRect);
  EXPECT_TRUE(std::any_of(bars.begin(), bars.end(), [](const DriverCall& c) {
    return c.words == Words{205, 141, 205 + 8 * 35, 149};
  }));
  EXPECT_TRUE(std::any_of(bars.begin(), bars.end(), [](const DriverCall& c) {
    return c.words == Words{205, 151, 205 + 8 * 40, 159};
  }));
  EXPECT_EQ(driver.Count(DriverFunction::kDrawStrokeText), 0u);
}

TEST_F(PartDrawingTest, HiddenReferenceAndValueAreNotDrawnOrBoxed) {
  PartRecord record = At(200, 100);
  record.placement = 1 | 0x200 | 0x400;
  Draw(PartData("AMP", record));
  for (const Placed& p : Texts()) {
    EXPECT_NE(p.text, "U1");
    EXPECT_NE(p.text, "AMP");
  }
  driver.Clear();
  editing::HighlightPartFields(PartData("AMP", record));
  EXPECT_EQ(driver.Count(DriverFunction::kInvertRect), 0u);
  record.placement = 1;
  driver.Clear();
  editing::HighlightPartFields(PartData("AMP", record));
  const std::vector<DriverCall> boxes = driver.Of(DriverFunction::kInvertRect);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].words, (Words{205, 91, 205 + 16, 99}));  // "U1"
  EXPECT_EQ(boxes[1].words, (Words{205, 131, 205 + 24, 139}));  // "AMP"
}

TEST_F(PartDrawingTest, PartsOutsideTheWindowAreCulledOnTheScreenOnly) {
  PartRecord record;
  record.x = 2000;  // far right of the window at scale 1
  record.y = 100;
  Draw(PartData("AMP", record));
  EXPECT_EQ(driver.calls.size(), 0u);
  ui::Drivers().ScreenSelected = false;
  Draw(PartData("AMP", record));
  EXPECT_GT(driver.Count(DriverFunction::kDrawBitmap), 0u);
  ui::Drivers().ScreenSelected = true;
  // Just within 30 units of the window: drawn.
  record.x = static_cast<std::int16_t>(view::View().WindowXMax + 29);
  Draw(PartData("AMP", record));
  EXPECT_GT(driver.calls.size(), 0u);
}

TEST_F(PartDrawingTest, GhostOutline) {
  PartRecord record = At(200, 100);
  record.placement = 2;  // device B of GATE4: four pins drawn
  driver.Clear();
  editing::DrawPartGhost(PartData("GATE4", record));
  ASSERT_FALSE(driver.calls.empty());
  EXPECT_EQ(driver.Count(DriverFunction::kSetHighlightMode), 1u);
  EXPECT_EQ(driver.calls.back().function, DriverFunction::kSetNormalMode);
  const std::vector<DriverCall> lines = driver.Of(DriverFunction::kDrawLine);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].words, (Words{200, 110, 170, 110}));  // A, left, 30 long
  EXPECT_EQ(lines[3].words, (Words{210, 140, 210, 170}));  // X, bottom
  EXPECT_EQ(lines[4].words, (Words{199, 99, 231, 99}));    // the box, one unit outside
}

}  // namespace
}  // namespace worksheet_test
