#include "parsmith/part_display.h"

#include <gtest/gtest.h>

#include "parsmith/library_editor.h"
#include "partlib/library_format.h"
#include "tests/parsmith/editor_stage.h"

namespace parsmith_test {
namespace {

using drivers::DriverFunction;
using parsmith::Body;
using parsmith::Editor;

class PartDisplayTest : public EditorStage {
 protected:
  static partlib::PinImage MakePin(std::uint16_t pin_word, std::array<std::uint8_t, 3> numbers) {
    partlib::PinImage pin;
    pin.pin_word = pin_word;
    std::copy(numbers.begin(), numbers.end(), pin.numbers.begin());
    return pin;
  }
  // Where the stroke text was drawn, or (-1, -1).
  std::pair<int, int> TextAt(std::string_view text) const {
    for (const DriverCall& call : driver.calls) {
      if (call.function == DriverFunction::kDrawStrokeText && call.text == text) {
        return {call.words[0], call.words[1]};
      }
    }
    return {-1, -1};
  }
};

TEST(EditorWindow, AxisWindowAroundTheCursor) {
  struct Case {
    std::int32_t c, extent, pixels;
    std::uint16_t zoom;
    std::int32_t low, high;
  };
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
  const std::uint16_t power_top = static_cast<std::uint16_t>(2 | (3 << 7) | (7 << 13));
  Editor().part.Pins(Body::kNormal) = {MakePin(left, {3}), MakePin(power_top, {5})};
  parsmith::Redraw(true, true);
  EXPECT_NE(TextAt("  3").first, -1);
  EXPECT_EQ(TextAt("  5").first, -1);
  // No pin on top or bottom: the reference above the body's top-left corner.
  const int z = 1;
  const auto px = [&](int x) { return (x - Editor().WindowXMin) * z; };
  const auto py = [&](int y) { return (y - Editor().WindowYMin) * z; };
  EXPECT_EQ(TextAt("U?"), std::make_pair(px(80 + 5), py(60 - 1)));

  driver.Clear();
  Editor().options.PowerPinsVisible = true;
  parsmith::Redraw(true, true);
  EXPECT_NE(TextAt("  5").first, -1);
  // A pin on top now counts: the reference goes below the body.
  EXPECT_EQ(TextAt("U?"), std::make_pair(px(80 + 5), py(60 + 40 + 9)));
}

TEST_F(PartDisplayTest, ThreePartsPerPackageShowThreeRows) {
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

TEST_F(PartDisplayTest, ReferenceEndingInAQuestionMarkGetsNoOther) {
  NewPart(false, false, 40, 30);
  Editor().part.reference_prefix = "R?";
  Editor().part.names = {{"RES", std::nullopt, 0}};
  parsmith::Redraw(true, true);
  const auto texts = StrokeTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "R?"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "RES"), texts.end());
}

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
  Editor().CursorX = 93;  // inside: rounded to 90, then to the nearer side
  Editor().CursorY = 74;
  parsmith::ConfineCursor();
  EXPECT_EQ(Editor().CursorX, 80);
  EXPECT_EQ(Editor().CursorY, 70);
}

}  // namespace
}  // namespace parsmith_test
