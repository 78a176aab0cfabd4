#include "parsmith/body_command.h"

#include <gtest/gtest.h>

#include "parsmith/library_editor.h"
#include "partlib/library_format.h"
#include "tests/parsmith/editor_stage.h"

namespace parsmith_test {
namespace {

using parsmith::Body;
using parsmith::Editor;
using partlib::BodyLine;

class BodyCommandTest : public EditorStage {
 protected:
  static parsmith::CurrentPart& Part() { return Editor().part; }
  static partlib::BodyVectors& Normal() { return Part().Vectors(Body::kNormal); }
  // Runs Body with the keys; the script must leave the command.
  void RunBody(std::string_view keys) {
    Script(keys);
    parsmith::BodyCommand();
    EXPECT_EQ(KeysLeft(), 0u) << keys;
  }
};

bool operator==(const BodyLine& a, const BodyLine& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

TEST_F(BodyCommandTest, PolylineOfFiveSegments) {
  NewPart(true, false, 100, 60);
  // The cursor starts at the body's origin; one cursor step is 10 units.
  RunBody("LB{R}B{D}B{L}B{U}B{R}{R}E{ESC}");
  const std::vector<BodyLine> expected = {
      {0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}, {0, 0, 20, 0}};
  ASSERT_EQ(Normal().lines.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_TRUE(Normal().lines[k] == expected[k]) << k;
  }
  EXPECT_TRUE(Part().changed);
}

TEST_F(BodyCommandTest, ZeroLengthStepStoresNothing) {
  NewPart(true, false, 100, 60);
  RunBody("LB{R}BB{D}E{ESC}");
  ASSERT_EQ(Normal().lines.size(), 2u);
  EXPECT_TRUE(Normal().lines[0] == (BodyLine{0, 0, 10, 0}));
  EXPECT_TRUE(Normal().lines[1] == (BodyLine{10, 0, 10, 10}));
}

TEST_F(BodyCommandTest, NewStartsAgainAndEscapeDiscardsTheRubberSegment) {
  NewPart(true, false, 100, 60);
  RunBody("LB{R}N{D}B{R}{ESC}{ESC}");
  ASSERT_EQ(Normal().lines.size(), 1u);
  EXPECT_TRUE(Normal().lines[0] == (BodyLine{0, 0, 10, 0}));
}

TEST_F(BodyCommandTest, ALineAfterAFillRemovesTheFills) {
  NewPart(true, true, 100, 60);
  Normal().fills = {{5, 5}};
  Part().Vectors(Body::kConvert).fills = {{1, 1}, {2, 2}};
  RunBody("LB{R}E{ESC}");
  EXPECT_TRUE(Normal().fills.empty());
  EXPECT_TRUE(Part().Vectors(Body::kConvert).fills.empty());
  EXPECT_EQ(Normal().lines.size(), 1u);
  // Fills added afterwards stay.
  RunBody("F{R}F{D}F{ESC}{ESC}");
  ASSERT_EQ(Normal().fills.size(), 2u);
  EXPECT_EQ(Normal().fills[1].x, 10);
  EXPECT_EQ(Normal().fills[1].y, 10);
}

TEST_F(BodyCommandTest, TheLineTableHolds128) {
  NewPart(true, false, 100, 60);
  Normal().lines.assign(128, BodyLine{0, 0, 5, 5});
  RunBody("LB{R}B{ESC}");
  EXPECT_EQ(Normal().lines.size(), 128u);
  const auto texts = driver.PromptTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "<<<ERROR>>> Too Many Lines, Normal"),
            texts.end());
}

TEST_F(BodyCommandTest, CircleRadiusIsTheLargerDistance) {
  NewPart(true, false, 100, 60);
  RunBody("C{R}{R}{D}{D}C{R}{R}{R}{D}E{ESC}{ESC}");
  ASSERT_EQ(Normal().circles.size(), 1u);
  EXPECT_EQ(Normal().circles[0].x, 20);
  EXPECT_EQ(Normal().circles[0].y, 20);
  EXPECT_EQ(Normal().circles[0].r, 30);
}

TEST_F(BodyCommandTest, ArcEndsOnTheCircleInTheStartsQuadrant) {
  NewPart(true, false, 100, 60);
  // Centre (20, 20); start (30, 20): r = 10; the end is asked for at
  // (20, 40) and moved onto the circle: (20, 30).
  RunBody("A{R}{R}{D}{D}C{R}E{L}{D}{D}E{ESC}{ESC}");
  ASSERT_EQ(Normal().arcs.size(), 1u);
  const partlib::BodyArc& arc = Normal().arcs[0];
  EXPECT_EQ(arc.cx, 20);
  EXPECT_EQ(arc.cy, 20);
  EXPECT_EQ(arc.r, 10);
  EXPECT_EQ(arc.start_dx, 10);
  EXPECT_EQ(arc.start_dy, 0);
  EXPECT_EQ(arc.end_dx, 0);
  EXPECT_EQ(arc.end_dy, 10);
}

TEST_F(BodyCommandTest, TheArcsEndStaysInTheQuadrant) {
  NewPart(true, false, 100, 60);
  // Start right of the centre: the cursor cannot go left of it.
  RunBody("A{R}{R}{D}{D}C{R}E{L}{L}{L}{L}{D}E{ESC}{ESC}");
  ASSERT_EQ(Normal().arcs.size(), 1u);
  EXPECT_GE(Normal().arcs[0].end_dx, 0);
  EXPECT_GT(Normal().arcs[0].end_dy, 0);
}

TEST_F(BodyCommandTest, TextIsCutToTenCharacters) {
  NewPart(true, false, 100, 60);
  RunBody("T{R}ABCDEFGHIJKLM{ENTER}P{ENTER}{ESC}");
  ASSERT_EQ(Normal().texts.size(), 1u);
  EXPECT_EQ(Normal().texts[0].text, "ABCDEFGHIJ");
  EXPECT_EQ(Normal().texts[0].x, 0);
  EXPECT_EQ(Normal().texts[0].size, 1);
}

TEST_F(BodyCommandTest, LargerAndSmallerAtSizeOne) {
  NewPart(true, false, 100, 60);
  struct Case {
    const char* keys;
    std::uint8_t size;
  };
  const Case cases[] = {{"TX{ENTER}SP{ENTER}{ESC}", 1}, {"TX{ENTER}LP{ENTER}{ESC}", 2}};
  for (const Case& c : cases) {
    Editor().text_size = 1;
    Normal().texts.clear();
    RunBody(c.keys);
    ASSERT_EQ(Normal().texts.size(), 1u) << c.keys;
    EXPECT_EQ(Normal().texts[0].size, c.size) << c.keys;
  }
}

TEST_F(BodyCommandTest, IeeeSymbolsAndNegationBubbles) {
  NewPart(true, false, 100, 60);
  // "Open Circuit" then "L-type": code 16; "Negation" at size 2: a circle
  // of radius 6.
  RunBody("IOLPP{ESC}NLP{ESC}{ESC}{ESC}");
  ASSERT_EQ(Normal().texts.size(), 2u);
  EXPECT_EQ(Normal().texts[0].text, std::string(1, '\x10'));
  ASSERT_EQ(Normal().circles.size(), 1u);
  EXPECT_EQ(Normal().circles[0].r, 6);
}

TEST_F(BodyCommandTest, DeleteTakesTheLineAtACrossing) {
  NewPart(true, false, 100, 60);
  Normal().lines = {{0, 0, 40, 0}};
  Normal().circles = {{20, 10, 10}};
  parsmith::RebuildBitmaps();
  // The cursor at (20, 0): on the line and on the circle's top.
  RunBody("D{R}{R}D{ESC}{ESC}");
  EXPECT_TRUE(Normal().lines.empty());
  EXPECT_EQ(Normal().circles.size(), 1u);
  // Nothing under the cursor: the message.
  driver.Clear();
  RunBody("D{D}{D}{D}D{ESC}{ESC}");
  const auto texts = driver.PromptTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "<<<ERROR>>> Nothing found to Delete"),
            texts.end());
  EXPECT_EQ(Normal().circles.size(), 1u);
}

TEST_F(BodyCommandTest, EraseBodyOnYesOnly) {
  NewPart(true, false, 100, 60);
  Normal().lines = {{0, 0, 40, 0}};
  RunBody("EN{ESC}");
  EXPECT_EQ(Normal().lines.size(), 1u);
  RunBody("EY{ESC}");
  EXPECT_TRUE(Normal().Empty());
}

TEST_F(BodyCommandTest, GraphicWithConvertCopiesThePins) {
  NewPart(true, false, 100, 60);
  partlib::PinImage pin;
  pin.pin_word = 0x0101;  // side 2 (right), offset 1
  pin.name = "Q";
  pin.numbers[0] = 3;
  Part().Pins(Body::kNormal) = {pin};
  parsmith::ComputeSideFlags(Part());
  RunBody("KG1Y{ESC}");
  EXPECT_TRUE(Part().convert);
  ASSERT_EQ(Part().Pins(Body::kConvert).size(), 1u);
  EXPECT_EQ(Part().Pins(Body::kConvert)[0].pin_word, pin.pin_word);
  EXPECT_EQ(Part().Pins(Body::kConvert)[0].name, "Q");
  EXPECT_EQ(Part().side_flags, 0x44);  // side 2 on both bodies
}

TEST_F(BodyCommandTest, KindOfPartLeftWithEscapeKeepsThePart) {
  NewPart(true, true, 100, 60, 4);
  Normal().lines = {{0, 0, 40, 0}};
  RunBody("KB{ESC}{ESC}");    // "Erase Entire Current Graphic Body" left with Esc
  RunBody("KG2N{ESC}{ESC}");  // "Current has CONVERT, Erase CONVERT?" left
  EXPECT_TRUE(Part().graphic);
  EXPECT_TRUE(Part().convert);
  EXPECT_EQ(Part().parts_per_package, 4);
  EXPECT_EQ(Normal().lines.size(), 1u);
  EXPECT_FALSE(Part().changed);
}

TEST_F(BodyCommandTest, BlockGridArrayQuestions) {
  NewPart(false, false, 100, 60);
  Part().Pins(Body::kNormal).resize(3);
  RunBody("KB1YY{ESC}");  // one part per package, grid array: erase all pins
  EXPECT_TRUE(Part().grid_array);
  EXPECT_TRUE(Part().Pins(Body::kNormal).empty());
  EXPECT_FALSE(Part().graphic);
}

TEST_F(BodyCommandTest, GraphicWidthAndHeightLimits) {
  NewPart(true, false, 100, 70);
  // Right until the width stops at 250: at 230 wide a height of 70 no longer
  // fits and is lowered to 60, which fits up to 250.
  std::string keys = "S";
  for (int k = 0; k < 20; ++k) keys += "{R}";
  RunBody(keys + "P{ESC}");
  EXPECT_EQ(Part().x_extent, 250);
  EXPECT_EQ(Part().y_extent, 60);
  EXPECT_TRUE(parsmith::GraphicBodyFits(250, 60));
  EXPECT_FALSE(parsmith::GraphicBodyFits(250, 70));
  // Down at 250 wide: the height may not grow, so the width gives way.
  RunBody("S{D}P{ESC}");
  EXPECT_EQ(Part().y_extent, 70);
  EXPECT_TRUE(parsmith::GraphicBodyFits(Part().x_extent, Part().y_extent));
  EXPECT_LT(Part().x_extent, 250);
}

TEST_F(BodyCommandTest, EscapeInSizeOfBodyBringsBackTheExtents) {
  NewPart(true, false, 100, 60);
  RunBody("S{R}{R}{D}{ESC}{ESC}");
  EXPECT_EQ(Part().x_extent, 100);
  EXPECT_EQ(Part().y_extent, 60);
  EXPECT_FALSE(Part().changed);
  RunBody("S{R}{R}{D}P{ESC}");
  EXPECT_EQ(Part().x_extent, 120);
  EXPECT_EQ(Part().y_extent, 70);
  EXPECT_TRUE(Part().changed);
}

TEST_F(BodyCommandTest, AnAbandonedSizeOfBodyPutsEverythingBack) {
  NewPart(true, false, 100, 60);
  // The keys run out inside Size of Body: the command is left from the
  // middle, as by Control-Break.
  Script("S{R}{R}{D}");
  EXPECT_THROW(parsmith::BodyCommand(), ScriptEnded);
  EXPECT_EQ(Part().x_extent, 100);
  EXPECT_EQ(Part().y_extent, 60);
  EXPECT_FALSE(Editor().options.ShowBodyOutline);
  EXPECT_EQ(Editor().mode, parsmith::CursorMode::kFree);
}

TEST_F(BodyCommandTest, BodyWithoutAPartMakesOne) {
  // Graphic, 0 parts per package, no convert, then the size.
  Script("G0N{R}{R}{D}P");
  parsmith::BodyCommand();
  EXPECT_TRUE(Part().loaded);
  EXPECT_TRUE(Part().graphic);
  EXPECT_EQ(Part().x_extent, 30);
  EXPECT_EQ(Part().y_extent, 20);
  // Escape in the size: no part.
  parsmith::ClearPart(Part());
  Script("B0{ESC}");
  parsmith::BodyCommand();
  EXPECT_FALSE(Part().loaded);
}

TEST(FitGraphicBody, LowersTheOtherExtent) {
  struct Case {
    std::uint16_t x, y;
    std::int32_t dx, dy;
    std::uint16_t fx, fy;
  };
  const Case cases[] = {
      {250, 70, 10, 0, 250, 60},     // the width grew: the height gives way
      {250, 70, 0, 10, 220, 70},     // the height grew: the width gives way
      {250, 1270, 0, 10, 10, 1020},  // the width reaches 10: then the height goes
  };
  for (const Case& c : cases) {
    std::uint16_t x = c.x, y = c.y;
    parsmith::FitGraphicBody(x, y, c.dx, c.dy);
    EXPECT_EQ(x, c.fx) << c.x << "x" << c.y;
    EXPECT_EQ(y, c.fy) << c.x << "x" << c.y;
  }
}

}  // namespace
}  // namespace parsmith_test
