/*
 * Checks the zoom scale sequence 1, 2, 5, 10, 20 at both ends, then the zoom command's menu,
 * driven by scripted keys on a new worksheet with the cursor at (800, 600). Zoom runs the command
 * once and requires every scripted key to be consumed. Redraws and prompt texts are read back from
 * the recording driver.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/worksheet/support/stage.h"
#include "view/viewport.h"
#include "view/zoom_command.h"

namespace worksheet_test {
namespace {

using view::View;

TEST(ZoomScales, InAndOutStopAtTheEnds) {
  struct Case {
    std::uint16_t scale, in, out;
    const char* two_characters;
  };
  const Case cases[] = {
      {1, 1, 2, " 1"}, {2, 1, 5, " 2"}, {5, 2, 10, " 5"}, {10, 5, 20, "10"}, {20, 10, 20, "20"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view::ScaleIn(c.scale), c.in) << c.scale;
    EXPECT_EQ(view::ScaleOut(c.scale), c.out) << c.scale;
    // Scales are shown right-aligned in two characters, so the menu columns line up.
    EXPECT_EQ(view::TwoCharacterScale(c.scale), c.two_characters);
  }
}

class ZoomTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    StartNewWorksheet();
    View().CursorX = 800;
    View().CursorY = 600;
  }
  void Zoom(std::string_view keys) {
    Script(keys);
    view::ZoomCommand();
    EXPECT_EQ(KeysLeft(), 0u);
  }
  bool Redrawn() const { return driver.FullRedraws() > 0; }
  bool Shown(std::string_view text) const {
    const auto texts = driver.PromptTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

TEST_F(ZoomTest, TheListNamesTheScales) {
  View().Scale = 5;
  Zoom("{ESC}");
  EXPECT_TRUE(Shown("Zoom  (present scale= 5)"));
  EXPECT_TRUE(Shown("Center ( 5)"));
  EXPECT_TRUE(Shown("In     ( 2)"));
  EXPECT_TRUE(Shown("Out    (10)"));
  EXPECT_TRUE(Shown("Select     "));
  EXPECT_EQ(View().Scale, 5);
  EXPECT_FALSE(Redrawn());
}

// Scale 1 cannot zoom in further, yet the window is still recomputed. x hits the far edge, 1000 -
// 629 = 371, snapped to 370, while y centres near 600 and snaps to 430.
TEST_F(ZoomTest, InAtOneStillRecentres) {
  Zoom("I");
  EXPECT_EQ(View().Scale, 1);
  EXPECT_TRUE(Redrawn());
  EXPECT_EQ(View().WindowXMin, 370);  // snap(1000 - 629), the far edge
  EXPECT_EQ(View().WindowYMin, 430);
}

// The scale is already at its top, but the command still redraws and resends scale 20.
TEST_F(ZoomTest, OutAtTwentyStays) {
  View().Scale = 20;
  Zoom("O");
  EXPECT_EQ(View().Scale, 20);
  EXPECT_TRUE(Redrawn());
  const auto scales = driver.Of(DriverFunction::kSetScale);
  EXPECT_TRUE(std::any_of(scales.begin(), scales.end(), [](const DriverCall& c) {
    return c.words == std::vector<std::int16_t>{20};
  }));
}

// At scale 2 the span is 1258 units, wider than the 1000 sheet, so the window takes the whole
// width.
TEST_F(ZoomTest, CenterKeepsTheScale) {
  View().Scale = 2;
  Zoom("C");
  EXPECT_EQ(View().Scale, 2);
  EXPECT_EQ(View().WindowXMin, 0);  // 1258 units across: the whole width
  EXPECT_EQ(View().WindowXMax, 1000);
}

// The key 1 selects scale 1 at once rather than waiting for a second digit.
TEST_F(ZoomTest, SelectByLetterPicksOneNeverTen) {
  View().Scale = 5;
  Zoom("S1");
  EXPECT_EQ(View().Scale, 1);
  EXPECT_TRUE(Shown("Zoom - Select Scale  (present scale= 5)"));
}

// Scales 10 and 20 are reached by moving down the select list and pressing Enter.
TEST_F(ZoomTest, TenAndTwentyAreChosenWithTheArrows) {
  Zoom("S{D}{D}{D}{ENTER}");
  EXPECT_EQ(View().Scale, 10);
  Zoom("S{D}{D}{D}{D}{ENTER}");
  EXPECT_EQ(View().Scale, 20);
}

TEST_F(ZoomTest, EscapeInTheSelectListChangesNothing) {
  View().Scale = 10;
  Zoom("S{ESC}");
  EXPECT_EQ(View().Scale, 10);
  EXPECT_FALSE(Redrawn());
}

TEST_F(ZoomTest, OutThenInRetraceTheSequence) {
  Zoom("O");
  EXPECT_EQ(View().Scale, 2);
  Zoom("O");
  EXPECT_EQ(View().Scale, 5);
  Zoom("I");
  EXPECT_EQ(View().Scale, 2);
}

}  // namespace
}  // namespace worksheet_test
