// Drawing the object kinds other than parts as driver calls: what each
// scale draws, lettering and bars, symbols and where they go, and which
// objects a full redraw draws.
#include <gtest/gtest.h>

#include <algorithm>

#include "editing/edit_options.h"
#include "editing/part_extents.h"
#include "editing/symbol_bitmaps.h"
#include "editing/worksheet_drawing.h"
#include "partlib/loaded_libraries.h"
#include "tests/editing/support/drawing_parts.h"
#include "tests/worksheet/support/stage.h"
#include "ui/interaction.h"
#include "view/viewport.h"
#include "worksheet/hit_test.h"
#include "worksheet/object_list.h"
#include "worksheet/sheet_geometry.h"

namespace worksheet_test {
namespace {

using worksheet::ObjectKind;
using Words = std::vector<std::int16_t>;

// Packs each word low byte first, then the tail bytes, then, when counted, a length byte and the
// text. For example, Bytes({100, 200, 1}, {}, "DATA", true) gives 100 0 200 0 1 0 4 D A T A. A -1
// word gives 0xFF 0xFF. The text is dropped when counted is false, and the length byte keeps only
// the low 8 bits of the size.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> words, std::initializer_list<int> tail = {},
                                std::string_view text = {}, bool counted = false) {
  std::vector<std::uint8_t> data;
  for (const int w : words) {
    data.push_back(static_cast<std::uint8_t>(w & 0xFF));
    data.push_back(static_cast<std::uint8_t>((w >> 8) & 0xFF));
  }
  for (const int b : tail) data.push_back(static_cast<std::uint8_t>(b));
  if (counted) {
    data.push_back(static_cast<std::uint8_t>(text.size()));
    data.insert(data.end(), text.begin(), text.end());
  }
  return data;
}

// Each test starts on a new worksheet; driver is the stage's recording driver, whose calls the
// tests inspect.
class ObjectDrawingTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    StartNewWorksheet();
  }
  // Changes only the scale; the cursor stays where the worksheet left it.
  static void AtScale(std::uint16_t scale) {
    view::View().Scale = scale;
    view::RecomputeView(false, false);
  }
  void Draw(ObjectKind kind, const std::vector<std::uint8_t>& data) {
    // Clearing first means each check sees only the calls for this one object.
    driver.Clear();
    editing::DrawObject(static_cast<std::uint8_t>(kind), data);
  }
};

TEST_F(ObjectDrawingTest, SymbolsByScale) {
  struct Case {
    std::uint16_t scale;
    std::size_t junction, power, entry;  // DrawBitmap calls
  };
  // At scales 1 and 2, all three symbols are one bitmap each; at 5, only the bus entry is; at 10
  // and 20, none are.
  const Case cases[] = {{1, 1, 1, 1}, {2, 1, 1, 1}, {5, 0, 0, 1}, {10, 0, 0, 0}, {20, 0, 0, 0}};
  for (const Case& c : cases) {
    AtScale(c.scale);
    Draw(ObjectKind::kJunction, Bytes({100, 100}));
    EXPECT_EQ(driver.Count(DriverFunction::kDrawBitmap), c.junction) << c.scale;
    // The tail byte 0 comes before the counted value text.
    Draw(ObjectKind::kPower, Bytes({100, 100}, {0}, "VCC", true));
    EXPECT_EQ(driver.Count(DriverFunction::kDrawBitmap), c.power) << c.scale;
    // Where the power symbol draws no bitmap, it makes no call at all, not even for its value
    // text.
    if (c.power == 0) {
      EXPECT_TRUE(driver.calls.empty()) << c.scale;
    }
    Draw(ObjectKind::kBusEntry, Bytes({100, 100}, {2}));
    EXPECT_EQ(driver.Count(DriverFunction::kDrawBitmap), c.entry) << c.scale;
  }
}

TEST_F(ObjectDrawingTest, SymbolSizesAndPlaces) {
  // Junction: 5 x 5 at scale 1 from (x - 2, y - 2); 3 x 3 at scale 2.
  Draw(ObjectKind::kJunction, Bytes({100, 100}));
  ASSERT_EQ(driver.Of(DriverFunction::kMoveTo).size(), 1u);
  EXPECT_EQ(driver.Of(DriverFunction::kMoveTo)[0].words, (Words{98, 98}));
  const Words junction = driver.Of(DriverFunction::kDrawBitmap)[0].words;
  // The words after the first are rows, bytes per row, dx and dy: 5 rows of 1 byte with no offset.
  EXPECT_EQ(Words(junction.begin() + 1, junction.begin() + 5), (Words{5, 1, 0, 0}));
  AtScale(2);
  Draw(ObjectKind::kJunction, Bytes({100, 100}));
  EXPECT_EQ(driver.Of(DriverFunction::kDrawBitmap)[0].words[1], 3);
  // Entries: "/" from (x - 10, y), "\" from (x - 10, y - 10); 11, 6, 3 rows.
  const std::pair<std::uint16_t, int> rows[] = {{1, 11}, {2, 6}, {5, 3}};
  for (const auto& [scale, count] : rows) {
    AtScale(scale);
    // Tail 1 starts from (x - 10, y - 10), which is (90, 90); tail 0 starts from (x - 10, y),
    // which is (90, 100).
    Draw(ObjectKind::kBusEntry, Bytes({100, 100}, {1}));
    EXPECT_EQ(driver.Of(DriverFunction::kMoveTo)[0].words, (Words{90, 90}));
    EXPECT_EQ(driver.Of(DriverFunction::kDrawBitmap)[0].words[1], count) << scale;
    Draw(ObjectKind::kBusEntry, Bytes({100, 100}, {0}));
    EXPECT_EQ(driver.Of(DriverFunction::kMoveTo)[0].words, (Words{90, 100}));
  }
}

TEST_F(ObjectDrawingTest, PowerSymbolsAndValues) {
  struct Case {
    std::uint16_t scale;
    int side;
    Words bitmap;  // rows, bytes per row, dx, dy
    Words value;   // x, y of "VCC"
  };
  // At scale 1, sides 0 and 1 are 11 rows of 1 byte and sides 2 and 3 are 7 rows of 2 bytes. The
  // value lies 30 rows lower for side 1 than for side 0, at both scales. On side 2 it starts 24
  // further left than x - 12; on side 3 it starts at x + 12.
  const Case cases[] = {
      {1, 0, {11, 1, -3, -10}, {100 - 12, 89}},
      {1, 1, {11, 1, -3, 0}, {100 - 12, 119}},
      {1, 2, {7, 2, -10, -3}, {100 - 12 - 24, 103}},
      {1, 3, {7, 2, 0, -3}, {112, 103}},
      {2, 0, {6, 1, -4, -10}, {100 - 12, 85}},
      {2, 1, {6, 1, -4, 0}, {100 - 12, 115}},
      {2, 2, {5, 1, -10, -4}, {100 - 12 - 24, 105}},
      {2, 3, {5, 1, 0, -4}, {112, 105}},
  };
  for (const Case& c : cases) {
    AtScale(c.scale);
    // The side goes in bits 2 and 3 of the tail byte, next to bit 0.
    Draw(ObjectKind::kPower, Bytes({100, 100}, {1 | c.side << 2}, "VCC", true));
    const std::vector<DriverCall> bitmaps = driver.Of(DriverFunction::kDrawBitmap);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(Words(bitmaps[0].words.begin() + 1, bitmaps[0].words.begin() + 5), c.bitmap)
        << c.scale << "/" << c.side;
    const std::vector<DriverCall> texts = driver.Of(DriverFunction::kDrawStrokeText);
    ASSERT_EQ(texts.size(), 1u) << c.scale << "/" << c.side;
    EXPECT_EQ(Words(texts[0].words.begin(), texts[0].words.begin() + 2), c.value)
        << c.scale << "/" << c.side;
  }
}

TEST_F(ObjectDrawingTest, LabelsAsTextsOrBars) {
  const auto label = Bytes({100, 200, 1}, {}, "DATA", true);
  Draw(ObjectKind::kLabel, label);
  ASSERT_EQ(driver.Of(DriverFunction::kDrawStrokeText).size(), 1u);
  // Size-1 text starts 2 units right of x and 1 above y.
  EXPECT_EQ(driver.Of(DriverFunction::kDrawStrokeText)[0].words, (Words{102, 199, 1}));
  // Scale 2 without "Label" lettering: a bar 8 x 4 units long, 8 high.
  editing::Options().VisibleLettering[static_cast<std::size_t>(editing::Lettering::kLabel)] = false;
  // With Label lettering off at scale 2, the label becomes a filled bar: 102 to 134 is 32 units, 8
  // for each of 4 letters, and 191 to 199 is 8 high.
  AtScale(2);
  Draw(ObjectKind::kLabel, label);
  EXPECT_EQ(driver.Count(DriverFunction::kDrawStrokeText), 0u);
  ASSERT_EQ(driver.Of(DriverFunction::kFillRect).size(), 1u);
  EXPECT_EQ(driver.Of(DriverFunction::kFillRect)[0].words, (Words{102, 191, 134, 199}));
  // With the lettering on, text again.
  editing::Options().VisibleLettering[static_cast<std::size_t>(editing::Lettering::kLabel)] = true;
  Draw(ObjectKind::kLabel, label);
  EXPECT_EQ(driver.Count(DriverFunction::kDrawStrokeText), 1u);
  // Size 2 is text at every scale.
  for (const std::uint16_t scale : {std::uint16_t{5}, std::uint16_t{10}, std::uint16_t{20}}) {
    AtScale(scale);
    // Size 2 starts 2 above y instead of 1.
    Draw(ObjectKind::kLabel, Bytes({100, 200, 2}, {}, "DATA", true));
    ASSERT_EQ(driver.Of(DriverFunction::kDrawStrokeText).size(), 1u) << scale;
    EXPECT_EQ(driver.Of(DriverFunction::kDrawStrokeText)[0].words, (Words{102, 198, 2}));
  }
  // Size 0 and empty texts: nothing at all, not even a bar.
  Draw(ObjectKind::kLabel, Bytes({100, 200, 0}, {}, "DATA", true));
  // Size 0 draws nothing; the next check shows that an empty text does not either.
  EXPECT_TRUE(driver.calls.empty());
  Draw(ObjectKind::kText, Bytes({100, 200, 1}, {}, "", true));
  EXPECT_TRUE(driver.calls.empty());
  // A vertical text of size 1 at scale 5: a bar 6 units a character long.
  AtScale(5);
  // A size of -1 is vertical. At scale 5 the bar is 192 to 210, which is 18 units or 6 for each of
  // 3 letters, and 101 to 109 is 8 wide.
  Draw(ObjectKind::kText, Bytes({100, 200, -1}, {}, "ABC", true));
  ASSERT_EQ(driver.Of(DriverFunction::kFillRect).size(), 1u);
  EXPECT_EQ(driver.Of(DriverFunction::kFillRect)[0].words, (Words{101, 192, 109, 210}));
}

TEST_F(ObjectDrawingTest, ModulePortPointsAndEnds) {
  // The bits above the low 12 select the port's form; 0x1000 is the left-pointing one that is
  // checked here.
  const auto port = Bytes({100, 200, 0x1000 | 40}, {}, "CLK", true);  // left pointing
  Draw(ObjectKind::kModulePort, port);
  std::vector<DriverFunction> order;
  for (const DriverCall& c : driver.calls) order.push_back(c.function);
  using F = DriverFunction;
  // The colour is set, the point bitmap is drawn, two moves and three relative lines draw the
  // body, and then the colour changes for the name.
  const std::vector<F> expected = {F::kSetColor,    F::kMoveTo,      F::kDrawBitmap, F::kMoveRel,
                                   F::kMoveRel,     F::kDrawLineRel, F::kDrawLineRel, F::kDrawLineRel,
                                   F::kSetColor,    F::kDrawStrokeTextRel};
  EXPECT_EQ(order, expected);
  // The point bitmap is placed 5 above y, so its 11 rows put the tip on y.
  EXPECT_EQ(driver.Of(F::kMoveTo)[0].words, (Words{100, 195}));
  EXPECT_EQ(driver.Of(F::kDrawBitmap)[0].words[1], 11);  // 11 rows, the tip at (x, y)
  EXPECT_EQ(driver.Of(F::kDrawStrokeTextRel)[0].words, (Words{3, -1, 1}));
  // At scale 5 no points: end lines.
  AtScale(5);
  // At scale 5 there is no point bitmap; four relative lines are drawn instead.
  Draw(ObjectKind::kModulePort, Bytes({100, 200, 0x3000 | 40}, {}, "CLK", true));
  EXPECT_EQ(driver.Count(F::kDrawBitmap), 0u);
  EXPECT_EQ(driver.Count(F::kDrawLineRel), 4u);
}

TEST_F(ObjectDrawingTest, SheetNetSymbolsOnBothEdges) {
  // The sheet is x 200, y 100, width 120 and height 80, with tail 2. Two counted names follow,
  // written raw with their length bytes, and then the two net records.
  std::vector<std::uint8_t> sheet = Bytes({200, 100, 120, 80}, {2});
  for (const char c : std::string_view("\x05SUB.S\x03SUB")) sheet.push_back(static_cast<std::uint8_t>(c));
  const auto left = Bytes({11, 24}, {2}, "IN", true);
  const auto right = Bytes({-34, 44}, {1}, "OUT", true);
  sheet.insert(sheet.end(), left.begin(), left.end());
  sheet.insert(sheet.end(), right.begin(), right.end());
  Draw(ObjectKind::kSheet, sheet);
  const std::vector<DriverCall> moves = driver.Of(DriverFunction::kMoveTo);
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[1].words, (Words{201, 116}));  // left: x + scale
  EXPECT_EQ(moves[2].words, (Words{311, 136}));  // right: x + width - 9
  const std::vector<DriverCall> texts = driver.Of(DriverFunction::kDrawStrokeText);
  ASSERT_EQ(texts.size(), 2u);
  // The left net's first word counts from the sheet's left edge, 200 + 11 = 211; the right net's
  // counts back from the right edge, 200 + 120 - 34 = 286. Each y is 100 plus the net's second
  // word, and each symbol's move point lies 8 above it.
  EXPECT_EQ(texts[0].words, (Words{211, 124, 1}));
  EXPECT_EQ(texts[1].words, (Words{286, 144, 1}));
  EXPECT_EQ(driver.Of(DriverFunction::kDrawStrokeTextRel)[0].words, (Words{2, -1, 1}));
  AtScale(2);
  Draw(ObjectKind::kSheet, sheet);
  // At scale 2, the right symbol moves one unit further left and the net names are not drawn as
  // text.
  EXPECT_EQ(driver.Of(DriverFunction::kMoveTo)[2].words, (Words{310, 136}));  // - 10 at scale 2
  EXPECT_EQ(driver.Count(DriverFunction::kDrawStrokeText), 0u);  // "Sheet Net" lettering off
}

TEST_F(ObjectDrawingTest, RedrawSkipsDeletedAndRetainedButDrawsBlockedObjects) {
  // Four wires at different heights; each one's first byte then gets flag bits ORed onto kind 3.
  const auto wire = [](int y) { return Bytes({10, y, 200, y}); };
  const worksheet::Position plain = worksheet::AddObject(ObjectKind::kWire, wire(10)).position;
  const worksheet::Position blocked = worksheet::AddObject(ObjectKind::kWire, wire(20)).position;
  const worksheet::Position deleted = worksheet::AddObject(ObjectKind::kWire, wire(30)).position;
  const worksheet::Position retained = worksheet::AddObject(ObjectKind::kWire, wire(40)).position;
  worksheet::SetFirstByte(blocked, static_cast<std::uint8_t>(3 | worksheet::kInBlock));
  worksheet::SetFirstByte(deleted, static_cast<std::uint8_t>(3 | worksheet::kDeleted));
  worksheet::SetFirstByte(retained,
                          static_cast<std::uint8_t>(3 | worksheet::kInBlock | worksheet::kRetained));
  (void)plain;
  driver.Clear();
  editing::DrawAllObjects();
  std::vector<Words> wires;
  for (const DriverCall& c : driver.Of(DriverFunction::kDrawLine)) {
    // Only lines starting at x = 10 are kept, so other lines a full redraw draws do not enter the
    // comparison.
    if (c.words[0] == 10) wires.push_back(c.words);
  }
  // The plain and the blocked wires are drawn; the deleted wire and the retained one, which is
  // also in the block, are not.
  EXPECT_EQ(wires, (std::vector<Words>{{10, 10, 200, 10}, {10, 20, 200, 20}}));
  // A full redraw sets the shared redrawn flag, which ghost trails check.
  EXPECT_TRUE(ui::Ui().ScreenRedrawn);
}

TEST_F(ObjectDrawingTest, ModesAroundGhostsAndErasing) {
  using F = DriverFunction;
  const auto wire = Bytes({10, 10, 200, 10});
  driver.Clear();
  editing::DrawGhost(3, wire);
  ASSERT_GE(driver.calls.size(), 4u);
  // A ghost hides the cursor first (argument 0), draws in highlight mode, returns to normal mode,
  // and shows the cursor again last.
  EXPECT_EQ(driver.calls[0].function, F::kShowCursor);
  EXPECT_EQ(driver.calls[0].words[0], 0);
  EXPECT_EQ(driver.calls[1].function, F::kSetHighlightMode);
  EXPECT_EQ(driver.calls[driver.calls.size() - 2].function, F::kSetNormalMode);
  EXPECT_EQ(driver.calls.back().function, F::kShowCursor);
  driver.Clear();
  editing::EraseObject(3, wire);
  // Erasing draws in XOR mode and ends in normal mode.
  EXPECT_EQ(driver.calls[1].function, F::kSetXorMode);
  EXPECT_EQ(driver.calls.back().function, F::kSetNormalMode);
}

TEST_F(ObjectDrawingTest, PartsAreHitOverTheirBodyBox) {
  ASSERT_TRUE(drawing_test::LoadDrawingLibrary());
  // Hit tests use the loaded library's part extents until the end of the test, where they go back
  // to NoSymbolExtents.
  editing::UseLibraryPartExtents();
  drawing_test::PartRecord record;
  record.x = 100;
  record.y = 200;
  const auto amp = drawing_test::PartData("AMP", record);  // 40 x 30
  const auto part = [&](int x, int y) {
    return worksheet::RecordTouches(2, amp, worksheet::PointRectangle(x, y));
  };
  // The body box includes its edges: x runs from 100 to 140 and y from 200 to 230 for AMP, which
  // is 40 by 30 at (100, 200).
  EXPECT_TRUE(part(100, 200));
  EXPECT_TRUE(part(140, 230));
  EXPECT_TRUE(part(120, 215));
  EXPECT_FALSE(part(141, 215));
  EXPECT_FALSE(part(120, 231));
  // A turned placement swaps the box to 30 by 40, so (130, 240) is inside and (135, 215) lies
  // beyond x = 130.
  record.placement = 1 | 0x20;  // turned: 30 x 40
  const auto turned = drawing_test::PartData("AMP", record);
  EXPECT_TRUE(worksheet::RecordTouches(2, turned, worksheet::PointRectangle(130, 240)));
  EXPECT_FALSE(worksheet::RecordTouches(2, turned, worksheet::PointRectangle(135, 215)));
  // The extents and libraries are restored, so later tests in the process do not see this library.
  worksheet::UsePartExtents(worksheet::NoSymbolExtents());
  partlib::UnloadLibraries();
}

}  // namespace
}  // namespace worksheet_test

namespace worksheet_test {
namespace {

// Symbol sizes and where they lie from the pen, in pixels.
TEST(SymbolImages, SizesAndPlaces) {
  // Each case has a width and a row count in pixels, plus left and top offsets of the image from
  // the pen.
  struct Case {
    const char* what;
    const editing::SymbolImage& image;
    int width, rows, left, top;
  };
  // The images' last argument goes with the scale named in each case: 0 for scale 1, 1 for scale
  // 2, 2 for scale 5.
  const Case cases[] = {
      {"junction 1", editing::JunctionImage(0), 5, 5, 0, 0},
      {"junction 2", editing::JunctionImage(1), 3, 3, 0, 0},
      {"wire entry 1", editing::EntryImage(0, 0), 11, 11, 0, 0},
      {"bus entry 2", editing::EntryImage(3, 1), 6, 6, 0, 0},
      {"bus entry 5", editing::EntryImage(2, 2), 3, 3, 0, 0},
      {"port point 1", editing::PortPointImage(false, 0), 10, 11, 0, 0},
      {"port point 2", editing::PortPointImage(true, 1), 6, 6, 0, 0},
      {"net 1", editing::NetShapeImage(2, false, 0), 9, 9, 0, 0},
      {"net 2", editing::NetShapeImage(3, true, 1), 5, 5, 0, 0},
      // Pins from their point on the body edge: a line 30 units out; a
      // clock wedge 5 pixels into the body, 7 high; a dot ring outside.
      {"pin left line 1", editing::PinImage(0, 0, 0), 31, 1, -30, 0},
      {"pin left clock 1", editing::PinImage(0, 1, 0), 35, 7, -30, -3},
      {"pin left dot 1", editing::PinImage(0, 2, 0), 31, 7, -30, -3},
      {"pin right line 1", editing::PinImage(2, 0, 0), 31, 1, 0, 0},
      {"pin bottom line 1", editing::PinImage(1, 0, 0), 1, 31, 0, 0},
      {"pin top clock 1", editing::PinImage(3, 1, 0), 7, 35, -3, -30},
      {"pin left line 2", editing::PinImage(0, 0, 1), 16, 1, -15, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.image.width, c.width) << c.what;
    EXPECT_EQ(c.image.rows, c.rows) << c.what;
    EXPECT_EQ(c.image.left, c.left) << c.what;
    EXPECT_EQ(c.image.top, c.top) << c.what;
  }
  // The junction is filled; the entries' diagonals run corner to corner.
  for (int y = 0; y < 5; ++y) {
    // All 25 pixels of the scale 1 junction are set.
    for (int x = 0; x < 5; ++x) EXPECT_TRUE(editing::JunctionImage(0).At(x, y));
  }
  EXPECT_TRUE(editing::EntryImage(0, 0).At(10, 0));  // "/": top right
  EXPECT_TRUE(editing::EntryImage(0, 0).At(0, 10));  // to bottom left
  EXPECT_TRUE(editing::EntryImage(1, 0).At(0, 0));   // "\": top left
  EXPECT_TRUE(editing::EntryImage(1, 0).At(10, 10));
  // An input net on the left edge points into the sheet (right), on the
  // right edge it points left; an output the other way.
  EXPECT_TRUE(editing::NetShapeImage(2, false, 0).At(8, 4));
  // Each net shape is checked at its middle row (y = 4) and at a corner on the same side: the tip
  // is lit and the corner is dark.
  EXPECT_FALSE(editing::NetShapeImage(2, false, 0).At(8, 0));
  EXPECT_TRUE(editing::NetShapeImage(2, true, 0).At(0, 4));
  EXPECT_FALSE(editing::NetShapeImage(2, true, 0).At(0, 0));
  EXPECT_TRUE(editing::NetShapeImage(1, false, 0).At(0, 4));
  EXPECT_FALSE(editing::NetShapeImage(1, false, 0).At(0, 0));
}

}  // namespace
}  // namespace worksheet_test
