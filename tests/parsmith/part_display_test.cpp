/*
 * Tests how the editor draws a part and places its cursor. Covered are the window each axis shows
 * around the cursor, pin numbers, reference and name labels, pin shapes, auto pan and keeping the
 * cursor inside a body. Each drawing test builds a part with NewPart, sets pins by their pin
 * words, calls Redraw and reads back the driver's stroke-text, line and ellipse calls. At zoom 1,
 * an expected world position becomes a pixel by subtracting WindowXMin and WindowYMin.
 */
#include "parsmith/part_display.h"

#include <gtest/gtest.h>

#include "parsmith/library_editor.h"
#include "partlib/library_format.h"
#include "tests/parsmith/editor_stage.h"
#include "ui/key_names.h"

namespace parsmith_test {
namespace {

using drivers::DriverFunction;
using parsmith::Body;
using parsmith::Editor;

class PartDisplayTest : public EditorStage {
 protected:
  // In these tests a pin word holds the pin's offset in its low bits and its side from bit 7. The
  // three numbers give the pin's number in each part of the package, with 0 where it has none.
  static partlib::PinImage MakePin(std::uint16_t pin_word, std::array<std::uint8_t, 3> numbers) {
    partlib::PinImage pin;
    pin.pin_word = pin_word;
    std::copy(numbers.begin(), numbers.end(), pin.numbers.begin());
    return pin;
  }
  // Where the stroke text was drawn, or (-1, -1).
  std::pair<int, int> TextAt(std::string_view text) const {
    // Only the first matching call counts; words 0 and 1 are its pixel position.
    for (const DriverCall& call : driver.calls) {
      if (call.function == DriverFunction::kDrawStrokeText && call.text == text) {
        return {call.words[0], call.words[1]};
      }
    }
    return {-1, -1};
  }
};

// A plain test with no stage: ComputeAxisWindow takes all its inputs as arguments.
TEST(EditorWindow, AxisWindowAroundTheCursor) {
  struct Case {
    std::int32_t c, extent, pixels;
    std::uint16_t zoom;
    std::int32_t low, high;
  };
  // Worked: at zoom 1, 639 pixels give a 630-unit window, so cursor 1000 gives 1000 − 315 = 685 to
  // 1315, and the far edge gives 1440 − 630 = 810. At zoom 2, 620 pixels give 310 units: 345 to
  // 655.
  const Case cases[] = {
      {100, 1440, 639, 1, 0, 630},      // near the start: from 0
      {1000, 1440, 639, 1, 685, 1315},  // centred: 630 units around 1000
      {1400, 1440, 639, 1, 810, 1440},  // the far edge: the window ends there
      {100, 300, 639, 1, 0, 300},       // a world smaller than the window
      {500, 1440, 639, 2, 345, 655},    // 620 pixels, 310 units
      {500, 1440, 639, 4, 421, 580},    // 639 pixels, 159 units
  };
  for (const Case& c : cases) {
    const parsmith::AxisWindow w = parsmith::ComputeAxisWindow(c.c, c.extent, c.pixels, c.zoom);
    EXPECT_EQ(w.low, c.low) << c.c << " zoom " << c.zoom;
    EXPECT_EQ(w.high, c.high) << c.c << " zoom " << c.zoom;
  }
}

TEST_F(PartDisplayTest, PowerPinsHiddenAreNotDrawnNorCounted) {
  NewPart(false, false, 60, 40);
  // A left pin with number 3 and a power pin on top with number 5.
  const std::uint16_t left = 1;
  // Offset 2 in the low bits and side 3 (top) from bit 7.
  const std::uint16_t power_top = static_cast<std::uint16_t>(2 | (3 << 7) | (7 << 13));
  Editor().part.Pins(Body::kNormal) = {MakePin(left, {3}), MakePin(power_top, {5})};
  parsmith::Redraw(true, true);
  EXPECT_NE(TextAt("  3").first, -1);
  EXPECT_EQ(TextAt("  5").first, -1);
  // No pin on top or bottom: the reference above the body's top-left corner.
  const int z = 1;
  const auto px = [&](int x) { return (x - Editor().WindowXMin) * z; };
  const auto py = [&](int y) { return (y - Editor().WindowYMin) * z; };
  // The reference sits at world (85, 59): 5 right of the body's left edge at 80 and 1 above its
  // top at 60.
  EXPECT_EQ(TextAt("U?"), std::make_pair(px(80 + 5), py(60 - 1)));

  driver.Clear();
  Editor().options.PowerPinsVisible = true;
  parsmith::Redraw(true, true);
  EXPECT_NE(TextAt("  5").first, -1);
  // A pin on top now counts: the reference goes below the body.
  EXPECT_EQ(TextAt("U?"), std::make_pair(px(80 + 5), py(60 + 40 + 9)));
}

TEST_F(PartDisplayTest, ThreePartsPerPackageShowThreeRows) {
  // Three parts per package give references IC?A to IC?C. Pin numbers are right-aligned in three
  // characters, so 10 is drawn as " 10".
  NewPart(false, false, 40, 30, 3);
  Editor().part.reference_prefix = "IC";
  Editor().part.Pins(Body::kNormal) = {MakePin(1, {1, 4, 9}), MakePin(2, {2, 0, 10})};
  parsmith::Redraw(true, true);
  const auto texts = StrokeTexts();
  for (const char* expected : {"IC?A", "IC?B", "IC?C", "  1", "  4", "  9", "  2", " 10"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  }
  // The second pin has no number in part B: not drawn there.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "  0"), 0);
  // Row p starts (ye + 70) p lower.
  EXPECT_EQ(TextAt("IC?B").second - TextAt("IC?A").second, 100);
  EXPECT_EQ(TextAt("IC?C").second - TextAt("IC?B").second, 100);
}

TEST_F(PartDisplayTest, LabelsMoveWithTheSidesThatHavePins) {
  // Sides: 0 left, 1 bottom, 2 right, 3 top. Body 60 x 40 at (80, 60).
  struct Case {
    std::vector<std::uint8_t> sides;
    std::pair<int, int> reference, name;
  };
  // Offsets are from the body's corner (80, 60). With only left and right pins, the reference goes
  // 1 above and the name 9 below the 40-high body. With top and bottom both taken, both labels
  // move to x 67, 7 past the right edge. Adding a right pin then splits them above (−11) and below
  // (49).
  const Case cases[] = {
      {{0, 2}, {5, -1}, {5, 49}},  {{1}, {5, -11}, {5, -1}},         {{3, 0}, {5, 49}, {5, 59}},
      {{1, 3}, {67, 9}, {67, 19}}, {{1, 3, 2}, {67, -11}, {67, 49}},
  };
  for (const Case& c : cases) {
    // A new part each case, since the pins below are appended.
    NewPart(false, false, 60, 40);
    Editor().part.names = {{"NAME", std::nullopt, 0}};
    for (const std::uint8_t side : c.sides) {
      Editor()
          .part.Pins(Body::kNormal)
          .push_back(MakePin(static_cast<std::uint16_t>(1 | (side << 7)), {1}));
    }
    Editor().CursorX = 80;
    Editor().CursorY = 60;
    parsmith::Redraw(true, true);
    const int x0 = 80 - Editor().WindowXMin;
    const int y0 = 60 - Editor().WindowYMin;
    EXPECT_EQ(TextAt("U?"), std::make_pair(x0 + c.reference.first, y0 + c.reference.second))
        << c.sides.size();
    EXPECT_EQ(TextAt("NAME"), std::make_pair(x0 + c.name.first, y0 + c.name.second))
        << c.sides.size();
  }
}

// At zoom 4 the window is narrower than the 250-wide part, so the cursor can reach the window's
// right edge and the window can pan.
TEST_F(PartDisplayTest, TheCursorPansOnlyWithAutoPan) {
  NewPart(true, false, 250, 60);
  Editor().zoom = 4;
  Editor().CursorX = 80;
  Editor().CursorY = 60;
  parsmith::Redraw(true, true);
  const std::int16_t right = Editor().WindowXMax;
  Editor().CursorX = right;
  Editor().options.AutoPan = false;
  driver.Clear();
  parsmith::MoveCursorKey(ui::kKeyCursorRight);
  EXPECT_EQ(Editor().CursorX, right);  // stopped at the window's edge
  EXPECT_EQ(ScreenRedraws(), 0u);
  Editor().options.AutoPan = true;
  parsmith::MoveCursorKey(ui::kKeyCursorRight);
  EXPECT_EQ(Editor().CursorX, right + 1);
  // With AutoPan on, the same key moves one unit past the old edge and the window is redrawn once,
  // further right.
  EXPECT_EQ(ScreenRedraws(), 1u);
  EXPECT_GT(Editor().WindowXMax, right);
  // The world's far edge holds the cursor.
  Editor().CursorX = 32000;
  parsmith::BringCursorIntoView();
  // An out-of-range cursor is held at the x extent 250 plus 160.
  EXPECT_EQ(Editor().CursorX, 250 + 160);
}

// Each case is one pin at offset 1 on the left side. Offsets step by 10, so it attaches at (80,
// 70). A plain pin runs 30 units left to 50, and the short bit shortens it to 10. The dot is a
// radius-3 circle at 77 with the line starting at 74, and the clock is two lines meeting at (84,
// 70) inside the body.
TEST_F(PartDisplayTest, PinShapesOnTheLeftSide) {
  using Line = std::vector<std::int16_t>;
  struct Case {
    std::uint16_t shape_bits;
    std::vector<Line> lines;            // world x1, y1, x2, y2
    std::vector<std::int16_t> ellipse;  // world centre x, y and radius, or none
  };
  // A pin at offset 1 of the left side of a body at (80, 60): attached at
  // (80, 70), pointing left.
  const Case cases[] = {
      {0, {{80, 70, 50, 70}}, {}},
      {partlib::kPinShortBit, {{80, 70, 70, 70}}, {}},
      {partlib::kPinDotBit, {{74, 70, 50, 70}}, {77, 70, 3}},
      {partlib::kPinClockBit, {{80, 70, 50, 70}, {80, 66, 84, 70}, {80, 74, 84, 70}}, {}},
      {partlib::kPinClockBit | partlib::kPinDotBit,
       {{74, 70, 50, 70}, {80, 66, 84, 70}, {80, 74, 84, 70}},
       {77, 70, 3}},
  };
  for (const Case& c : cases) {
    NewPart(true, false, 60, 40);
    Editor().part.Pins(Body::kNormal) = {
        MakePin(static_cast<std::uint16_t>(1 | c.shape_bits), {7})};
    Editor().CursorX = 80;
    Editor().CursorY = 60;
    parsmith::Redraw(true, true);
    const int dx = Editor().WindowXMin;
    const int dy = Editor().WindowYMin;
    // Each expected line only has to appear among the drawn lines; the body's outline may add
    // others.
    const std::vector<DriverCall> lines = driver.Of(DriverFunction::kDrawLine);
    for (const Line& line : c.lines) {
      const Line pixels = {
          static_cast<std::int16_t>(line[0] - dx), static_cast<std::int16_t>(line[1] - dy),
          static_cast<std::int16_t>(line[2] - dx), static_cast<std::int16_t>(line[3] - dy)};
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                              [&](const DriverCall& call) { return call.words == pixels; }))
          << c.shape_bits << ": " << line[0] << "," << line[1] << " " << line[2] << "," << line[3];
    }
    const std::vector<DriverCall> ellipses = driver.Of(DriverFunction::kDrawEllipse);
    if (c.ellipse.empty()) {
      EXPECT_TRUE(ellipses.empty()) << c.shape_bits;
    } else {
      ASSERT_EQ(ellipses.size(), 1u) << c.shape_bits;
      EXPECT_EQ(ellipses[0].words[0], c.ellipse[0] - dx);
      EXPECT_EQ(ellipses[0].words[1], c.ellipse[1] - dy);
      // Only the centre is shifted into pixels; the radius is compared as given.
      EXPECT_EQ(ellipses[0].words[2], c.ellipse[2]);
    }
  }
}

// A prefix that already ends in '?' is drawn as "R?", with no second '?' added.
TEST_F(PartDisplayTest, ReferenceEndingInAQuestionMarkGetsNoOther) {
  NewPart(false, false, 40, 30);
  Editor().part.reference_prefix = "R?";
  Editor().part.names = {{"RES", std::nullopt, 0}};
  parsmith::Redraw(true, true);
  const auto texts = StrokeTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "R?"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "RES"), texts.end());
}

// In drawing mode the cursor is clamped into the active body. The convert body spans (190, 60) to
// (230, 90), so (10, 500) becomes (190, 90).
TEST_F(PartDisplayTest, DrawingConfinesTheCursorToTheActiveBody) {
  NewPart(true, true, 40, 30);
  Editor().mode = parsmith::CursorMode::kDrawing;
  Editor().active_body = Body::kConvert;  // origin (190, 60)
  Editor().CursorX = 10;
  Editor().CursorY = 500;
  parsmith::ConfineCursor();
  EXPECT_EQ(Editor().CursorX, 190);
  EXPECT_EQ(Editor().CursorY, 90);
  Editor().mode = parsmith::CursorMode::kPins;
  Editor().active_body = Body::kNormal;
  // (90, 70) is 10 from both the left and the top edge; the result (80, 70) takes the left side.
  Editor().CursorX = 93;  // inside: rounded to 90, then to the nearer side
  Editor().CursorY = 74;
  parsmith::ConfineCursor();
  EXPECT_EQ(Editor().CursorX, 80);
  EXPECT_EQ(Editor().CursorY, 70);
}

}  // namespace
}  // namespace parsmith_test
