/*
 * Exercises the viewport's window arithmetic, coordinate text and mouse-motion thresholds, then
 * drives the viewport on a stage whose recording driver captures the drawing calls. Pure functions
 * are checked with case tables. The fixture starts a new size A worksheet, so each test begins
 * with the cursor at (300, 140) and the window at 0-620 by 0-320. Tests that install other
 * services put the shell's own back before returning, because the services setting persists past
 * the test. Drawing is judged from the recorded calls: a full redraw, a cursor show whose first
 * word is the shown flag, or no calls at all.
 */
#include "view/viewport.h"

#include <gtest/gtest.h>

#include "shell/program.h"
#include "shell/program_services.h"
#include "tests/worksheet/support/stage.h"
#include "ui/interaction.h"
#include "ui/key_input.h"
#include "view/grid_references.h"
#include "worksheet/sheet_geometry.h"

namespace worksheet_test {
namespace {

using view::ComputeWindowSpan;
using view::View;
using view::WindowSpan;

// --- window arithmetic ---------------------------------------------------

TEST(WindowSpans, AroundTheCursor) {
  // Each case gives ComputeWindowSpan the cursor, the sheet's extent on that axis, the screen
  // pixels, the scale and the cursor step, together with the expected min and max.
  struct Case {
    const char* name;
    std::int32_t cursor, extent, pixels;
    std::uint16_t scale, step;
    WindowSpan expected;
  };
  // Traced at scale 1, 629 units give a half span of 314. Cursor 1000 starts at 686, which step 10
  // snaps down to 680, with a 620 span ending at 1300. At the far edge of a 1000 sheet the start
  // is 1000 - 629 = 371, snapped to 370. At scale 20 the span is 12580 units, which exceeds the
  // sheet, so the window covers all of it.
  const Case cases[] = {
      // 639 columns without grid references: 629 world units across.
      {"start of the sheet", 100, 4300, 639, 1, 10, {0, 620}},
      {"recentred, snapped to the step", 1000, 4300, 639, 1, 10, {680, 1300}},
      {"step 1 does not snap", 1000, 4300, 639, 1, 1, {686, 1315}},
      {"pulled back at the far edge", 990, 1000, 639, 1, 10, {370, 1000}},
      {"the rows: 329 units", 100, 750, 339, 1, 10, {0, 320}},
      {"sheet narrower than the span", 500, 1000, 639, 20, 10, {0, 1000}},
      {"scale 2 at the far edge", 4300, 4300, 639, 2, 10, {3040, 4300}},
      {"half span equal to the cursor", 314, 4300, 639, 1, 1, {0, 629}},
  };
  for (const Case& c : cases) {
    const WindowSpan span = ComputeWindowSpan(c.cursor, c.extent, c.pixels, c.scale, c.step);
    EXPECT_EQ(span.min, c.expected.min) << c.name;
    EXPECT_EQ(span.max, c.expected.max) << c.name;
  }
}

TEST(CoordinateTexts, HundredthsOfAnInch) {
  // A position pair and the factor k that turns world units into hundredths of an inch, with the
  // text expected for them.
  struct Case {
    std::int16_t x, y;
    std::uint16_t k;
    const char* text;
  };
  // Each field is five characters with a fixed point. At k 100, 1234 units are 12.34. At k 400,
  // 30000 units reach 120000 hundredths, so the product must be taken wider than 16 bits before
  // the top digit is dropped.
  const Case cases[] = {
      {5, 560, 100, "  .05, 5.60"},
      {1234, 12345, 100, "12.34,23.45"},  // the ten-thousands digit is dropped
      {0, 0, 100, "  .00,  .00"},
      {560, 99, 50, " 2.80,  .49"},       // k = 50: half a hundredth per unit, truncated
      {30000, 3000, 400, "00.00,20.00"},  // 120000 and 12000 hundredths: 32-bit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view::CoordinateText(c.x, c.y, c.k), c.text) << c.x << "," << c.y;
  }
}

// The threshold is the count of pending mouse motion worth one cursor step. It falls as the scale
// rises, from 8 at scale 1 with step 10, and reaches 1 at scale 10, at scale 20, and with step 1.
TEST(MotionThresholds, ByScaleAndStep) {
  EXPECT_EQ(view::MotionThresholdFor(1, 10), 8);
  EXPECT_EQ(view::MotionThresholdFor(2, 10), 4);
  EXPECT_EQ(view::MotionThresholdFor(5, 10), 2);
  EXPECT_EQ(view::MotionThresholdFor(10, 10), 1);
  EXPECT_EQ(view::MotionThresholdFor(20, 10), 1);
  EXPECT_EQ(view::MotionThresholdFor(1, 1), 1);  // every count moves the cursor
}

// --- the viewport on the stage ---------------------------------------------

class ViewportTest : public StageTest {
 protected:
  // A fresh worksheet restores the cursor, scale and window defaults that the tests below start
  // from.
  void SetUp() override {
    StageTest::SetUp();
    StartNewWorksheet();  // size A: 1000 x 750, window 0-620 x 0-320
  }
  // Writes the cursor fields directly rather than moving the cursor, so no driver call results.
  static void PlaceCursor(std::int16_t x, std::int16_t y) {
    View().CursorX = x;
    View().CursorY = y;
  }
  // Any full redraw counts; a plain cursor move records none.
  bool Redrawn() const { return driver.FullRedraws() > 0; }
  // The words of the latest cursor show are the shown flag, x and y; the result is empty if the
  // cursor was never shown.
  std::vector<std::int16_t> LastCursor() const {
    const auto shows = driver.Of(DriverFunction::kShowCursor);
    return shows.empty() ? std::vector<std::int16_t>{} : shows.back().words;
  }
};

TEST_F(ViewportTest, ANewWorksheetShowsTheTopLeftOfTheSheet) {
  EXPECT_EQ(View().Scale, 1);
  EXPECT_EQ(View().CursorX, 300);
  EXPECT_EQ(View().CursorY, 140);
  EXPECT_EQ(View().WindowXMin, 0);
  EXPECT_EQ(View().WindowXMax, 620);
  EXPECT_EQ(View().WindowYMin, 0);
  EXPECT_EQ(View().WindowYMax, 320);
}

// Keys that are not cursor keys return false and leave the driver untouched, so a caller can pass
// them on.
TEST_F(ViewportTest, OnlyCursorKeysAreTaken) {
  EXPECT_FALSE(view::MoveCursorKey('X'));
  EXPECT_FALSE(view::MoveCursorKey(ui::kKeyEnter));
  EXPECT_TRUE(driver.calls.empty());
}

// From (300, 140), one step right and one step up stays inside 0-620 by 0-320, so only the cursor
// is reshown, at (310, 130). Up lowers y.
TEST_F(ViewportTest, AStepInsideTheWindowMovesTheCursorOnly) {
  EXPECT_TRUE(view::MoveCursorKey(ui::kKeyCursorRight));
  EXPECT_TRUE(view::MoveCursorKey(ui::kKeyCursorUp));
  EXPECT_EQ(View().CursorX, 310);
  EXPECT_EQ(View().CursorY, 130);
  EXPECT_FALSE(Redrawn());
  EXPECT_EQ(LastCursor(), (std::vector<std::int16_t>{1, 310, 130}));
}

// At the sheet's origin a step left or up changes nothing and draws nothing. An x of 5 is off the
// 10 grid, so a step left lands on 0 rather than -5.
TEST_F(ViewportTest, TheSheetsEdgeStopsTheCursorWithoutDrawing) {
  PlaceCursor(0, 0);
  EXPECT_TRUE(view::MoveCursorKey(ui::kKeyCursorLeft));
  EXPECT_TRUE(view::MoveCursorKey(ui::kKeyCursorUp));
  EXPECT_EQ(View().CursorX, 0);
  EXPECT_EQ(View().CursorY, 0);
  EXPECT_TRUE(driver.calls.empty());
  // An off-grid cursor is pulled onto the edge and drawn there.
  PlaceCursor(5, 100);
  view::MoveCursorKey(ui::kKeyCursorLeft);
  EXPECT_EQ(View().CursorX, 0);
  EXPECT_EQ(LastCursor(), (std::vector<std::int16_t>{1, 0, 100}));
}

// 620 is the window's last column, so a step right to 630 recentres x: 630 - 314 = 316, snapped to
// 310, with max 310 + 620 = 930. The cursor's y is still inside, so the y span is kept.
TEST_F(ViewportTest, AutoPanRecentresAlongTheAxisOfMovementOnly) {
  PlaceCursor(620, 140);
  view::MoveCursorKey(ui::kKeyCursorRight);
  EXPECT_EQ(View().CursorX, 630);
  EXPECT_EQ(View().WindowXMin, 310);  // snap(630 - 314)
  EXPECT_EQ(View().WindowXMax, 930);
  EXPECT_EQ(View().WindowYMin, 0);
  EXPECT_EQ(View().WindowYMax, 320);
  EXPECT_TRUE(Redrawn());
}

// With auto-pan off the window never moves, so steps past its corner are refused and nothing is
// redrawn.
TEST_F(ViewportTest, WithoutAutoPanTheCursorStopsAtTheScreensEdge) {
  view::Options().AutoPan = false;
  PlaceCursor(620, 320);
  view::MoveCursorKey(ui::kKeyCursorRight);
  view::MoveCursorKey(ui::kKeyCursorDown);
  EXPECT_EQ(View().CursorX, 620);
  EXPECT_EQ(View().CursorY, 320);
  EXPECT_EQ(View().WindowXMax, 620);
  EXPECT_FALSE(Redrawn());
}

// Auto-pan is off so the window stays put. At scale 1 and step 10, each 8 counts of motion add one
// step to the key's own step.
TEST_F(ViewportTest, PendingMouseMotionAddsStepsUpToTheRepeatLimit) {
  struct Case {
    std::int16_t motion_x;
    std::int16_t cursor_after;
  };
  // 800 counts are 100 steps, but the total including the key's step is capped, so the cursor ends
  // at 100 + 40 x 10 = 500.
  const Case cases[] = {
      {0, 110},    // the key alone
      {24, 140},   // three more steps of 8 counts
      {7, 110},    // less than a step's worth
      {800, 500},  // 100 steps pending, 40 in all
  };
  view::Options().AutoPan = false;
  for (const Case& c : cases) {
    PlaceCursor(100, 100);
    ui::Input().MotionX = c.motion_x;
    ui::Input().MotionY = 0;
    view::MoveCursorKey(ui::kKeyCursorRight);
    EXPECT_EQ(View().CursorX, c.cursor_after) << c.motion_x;
  }
}

// From x 20 only two steps fit before 0. The move stops there and the remaining motion is cleared
// rather than kept for later.
TEST_F(ViewportTest, MotionStopsAtTheSheetsEdgeAndIsDropped) {
  PlaceCursor(20, 100);
  ui::Input().MotionX = -80;  // ten steps left, two fit
  view::MoveCursorKey(ui::kKeyCursorLeft);
  EXPECT_EQ(View().CursorX, 0);
  EXPECT_EQ(ui::Input().MotionX, 0);
}

// The schematic editor while a macro plays.
struct PlayingMacro : shell::TreskServices {
  // A nonzero macro depth is what marks playback for the viewport.
  std::uint8_t MacroDepth() override { return 1; }
};

// During playback pending motion is ignored, giving one step per key, and the window does not
// follow the cursor out of view. With ShowDuringMacro off no driver call is made. The sheet's edge
// still clamps: 990 plus two steps stops at 1000.
TEST_F(ViewportTest, AMacroTakesOneStepPerKeyAndWithoutScreenDrawsNothing) {
  PlayingMacro playing;
  ui::SetServices(&playing);
  ui::Input().ShowDuringMacro = false;
  PlaceCursor(620, 100);
  ui::Input().MotionX = 800;
  view::MoveCursorKey(ui::kKeyCursorRight);
  view::MoveCursorKey(ui::kKeyCursorRight);
  EXPECT_EQ(View().CursorX, 640);  // beyond the window, on the sheet
  EXPECT_EQ(View().WindowXMax, 620);
  EXPECT_TRUE(driver.calls.empty());
  PlaceCursor(990, 100);
  view::MoveCursorKey(ui::kKeyCursorRight);
  view::MoveCursorKey(ui::kKeyCursorRight);
  EXPECT_EQ(View().CursorX, 1000);
  // Restores the shell's services so that later tests do not run as if a macro were playing.
  ui::SetServices(shell::Shell().services.get());
}

// x 5000 is clamped to the sheet's 1000, and the window is recentred to end there. y was already
// visible, so it keeps 0-320. After that, (700, 200) lies inside the new window, so only the
// cursor is reshown.
TEST_F(ViewportTest, EnsureCursorVisibleClampsAndRecentresOnlyWhatIsOutside) {
  PlaceCursor(5000, 100);
  view::EnsureCursorVisible();
  EXPECT_EQ(View().CursorX, 1000);
  EXPECT_EQ(View().WindowXMax, 1000);
  EXPECT_EQ(View().WindowYMax, 320);
  EXPECT_TRUE(Redrawn());

  driver.Clear();
  PlaceCursor(700, 200);
  view::EnsureCursorVisible();
  EXPECT_FALSE(Redrawn());
  EXPECT_EQ(LastCursor(), (std::vector<std::int16_t>{1, 700, 200}));
}

// The flag word stays 0 while the position still advances by a step.
TEST_F(ViewportTest, AHiddenCursorStaysHiddenWhileItMoves) {
  View().CursorShown = false;
  view::MoveCursorKey(ui::kKeyCursorRight);
  EXPECT_EQ(LastCursor(), (std::vector<std::int16_t>{0, 310, 140}));
}

// A redraw without grid dots records this frame: the scale, a hidden cursor at 0,0, the sheet's
// origin and window, then, inside a saved draw state, a 0-639 by 0-339 window at scale 1 that is
// cleared before the state is restored.
TEST_F(ViewportTest, TheRedrawFrame) {
  view::RecomputeView(false, false);
  const std::vector<DriverCall>& calls = driver.calls;
  ASSERT_GE(calls.size(), 10u);
  const auto expect = [&](std::size_t i, DriverFunction f, std::vector<std::int16_t> words) {
    EXPECT_EQ(calls[i].function, f) << "call " << i;
    EXPECT_EQ(calls[i].words, words) << "call " << i;
  };
  expect(0, DriverFunction::kSetScale, {1});
  expect(1, DriverFunction::kShowCursor, {0, 0, 0});
  // This origin becomes (10, 20) once grid references add their border, as a later test shows.
  expect(2, DriverFunction::kSetViewportOrigin, {0, 10});
  expect(3, DriverFunction::kSetWindow, {0, 0, 620, 320});
  expect(4, DriverFunction::kSaveDrawState, {});
  expect(5, DriverFunction::kSetViewportOrigin, {0, 10});
  expect(6, DriverFunction::kSetScale, {1});
  expect(7, DriverFunction::kSetWindow, {0, 0, 639, 339});
  expect(8, DriverFunction::kClearRect, {0, 0, 0x3FFF, 0x3FFF});
  expect(9, DriverFunction::kRestoreDrawState, {});
  EXPECT_EQ(driver.Count(DriverFunction::kDrawGrid), 0u);
  EXPECT_TRUE(ui::Ui().ScreenRedrawn);
}

// Dots are ten pixels apart, so at scale 5 the grid call carries 10 x 5 = 50 world units.
TEST_F(ViewportTest, GridDotsEveryTenPixels) {
  view::Options().VisibleGridDots = true;
  View().Scale = 5;
  view::RecomputeView(true, true);
  const auto grids = driver.Of(DriverFunction::kDrawGrid);
  ASSERT_EQ(grids.size(), 1u);
  EXPECT_EQ(grids[0].words, (std::vector<std::int16_t>{50}));
}

TEST_F(ViewportTest, GridReferencesShrinkTheWindowAndDrawTheBorder) {
  struct BorderAlone : shell::TreskServices {
    bool DrawObjects() override { return false; }
  } border_alone;
  // With object drawing turned off, the only recorded lines and glyph moves come from the border.
  ui::SetServices(&border_alone);  // the border alone
  view::Options().GridReferences = true;
  view::RecomputeView(true, true);
  // 20 pixels of border on each axis.
  EXPECT_EQ(View().WindowXMax, 600);
  EXPECT_EQ(View().WindowYMax, 300);
  EXPECT_EQ(driver.Of(DriverFunction::kSetViewportOrigin)[0].words,
            (std::vector<std::int16_t>{10, 20}));
  // Two vertical and two horizontal lines frame the sheet in world units, reaching 760 and 1010,
  // which is 10 beyond the 750 by 1000 sheet.
  const auto lines = driver.Of(DriverFunction::kDrawLine);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].words, (std::vector<std::int16_t>{0, 0, 0, 760}));
  EXPECT_EQ(lines[1].words, (std::vector<std::int16_t>{10, 10, 10, 760}));
  EXPECT_EQ(lines[2].words, (std::vector<std::int16_t>{0, 0, 1010, 0}));
  EXPECT_EQ(lines[3].words, (std::vector<std::int16_t>{10, 10, 1010, 10}));
  // Each glyph starts with a MoveTo: A-D down the side, then 1-8.
  const auto starts = driver.Of(DriverFunction::kMoveTo);
  // Letters come first, from the bottom upward, then digits from right to left.
  ASSERT_EQ(starts.size(), 12u);
  EXPECT_EQ(starts[0].words, (std::vector<std::int16_t>{2, 646}));  // A, nearest the bottom
  EXPECT_EQ(starts[3].words, (std::vector<std::int16_t>{2, 86}));   // D, nearest the top
  EXPECT_EQ(starts[4].words, (std::vector<std::int16_t>{926, 2}));  // 1, at the right
  EXPECT_EQ(starts[11].words, (std::vector<std::int16_t>{56, 2}));  // 8, at the left
  ui::SetServices(shell::Shell().services.get());
}

// Each glyph's strokes fit a cell 0-4 wide and 0-6 tall, with at most six strokes for a letter and
// seven for a digit. No two of the twelve zone characters share a stroke list, and E and 9 have
// none.
TEST(ReferenceGlyphs, EveryZoneCharacterHasItsOwnShapeInTheCell) {
  const std::string characters = "ABCD12345678";
  for (char c : characters) {
    const auto strokes = view::ReferenceGlyph(c);
    ASSERT_FALSE(strokes.empty()) << c;
    EXPECT_LE(strokes.size(), c >= 'A' ? 6u : 7u) << c;
    for (const view::GlyphStroke& s : strokes) {
      for (int v : {s.x1, s.x2}) EXPECT_TRUE(v >= 0 && v <= 4) << c;
      for (int v : {s.y1, s.y2}) EXPECT_TRUE(v >= 0 && v <= 6) << c;
    }
  }
  // Pairs are compared stroke by stroke in order, so the same strokes listed in a different order
  // count as different shapes.
  for (std::size_t i = 0; i < characters.size(); ++i) {
    for (std::size_t j = i + 1; j < characters.size(); ++j) {
      const auto a = view::ReferenceGlyph(characters[i]);
      const auto b = view::ReferenceGlyph(characters[j]);
      const bool same =
          a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto& p, auto& q) {
            return p.x1 == q.x1 && p.y1 == q.y1 && p.x2 == q.x2 && p.y2 == q.y2;
          });
      EXPECT_FALSE(same) << characters[i] << " and " << characters[j];
    }
  }
  EXPECT_TRUE(view::ReferenceGlyph('E').empty());
  EXPECT_TRUE(view::ReferenceGlyph('9').empty());
}

// Cell units are multiplied by the zoom: the glyph for 7 starts at (100, 40), moves by (0, 0),
// then draws relative lines such as 4 x 5 = 20 across and (-3, 6) x 5 = (-15, 30).
TEST_F(ViewportTest, AGlyphIsStrokesScaledByTheZoom) {
  view::DrawReferenceGlyph('7', 100, 40, 5);
  const std::vector<DriverCall>& calls = driver.calls;
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].words, (std::vector<std::int16_t>{100, 40}));
  EXPECT_EQ(calls[1].function, DriverFunction::kMoveRel);
  EXPECT_EQ(calls[1].words, (std::vector<std::int16_t>{0, 0}));
  EXPECT_EQ(calls[2].function, DriverFunction::kDrawLineRel);
  EXPECT_EQ(calls[2].words, (std::vector<std::int16_t>{20, 0}));
  EXPECT_EQ(calls[4].words, (std::vector<std::int16_t>{-15, 30}));
}

// With XYDisplay off nothing is shown. With it on, a step to (310, 140) writes the position in
// hundredths at screen point (551, 7). A second call at the same place draws nothing, so the text
// is redrawn only when the position changes.
TEST_F(ViewportTest, CoordinatesAreShownOnlyWhenOnAndWhenTheyChange) {
  view::ShowCoordinates();
  EXPECT_TRUE(driver.calls.empty());  // option off

  ui::Ui().options.XYDisplay = true;
  view::MoveCursorKey(ui::kKeyCursorRight);
  auto texts = driver.Of(DriverFunction::kDrawText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, " 3.10, 1.40");
  EXPECT_EQ(texts[0].words, (std::vector<std::int16_t>{551, 7}));

  driver.Clear();
  view::ShowCoordinates();  // same place: nothing
  EXPECT_TRUE(driver.Of(DriverFunction::kDrawText).empty());
}

// With StayOnGrid off the step is 1. Turning it on sets step 10 and snaps the cursor down to the
// grid, 123 to 120 and 457 to 450, then reshows it.
TEST_F(ViewportTest, SettingTheCursorStepSnapsTheCursor) {
  view::Options().StayOnGrid = false;
  view::SetCursorStep();
  EXPECT_EQ(View().CursorStep, 1);
  PlaceCursor(123, 457);
  view::Options().StayOnGrid = true;
  view::SetCursorStep();
  EXPECT_EQ(View().CursorStep, 10);
  EXPECT_EQ(View().CursorX, 120);
  EXPECT_EQ(View().CursorY, 450);
  EXPECT_EQ(LastCursor(), (std::vector<std::int16_t>{1, 120, 450}));
}

// Recomputing at scale 2 sets the threshold to 4 and clears pending motion, so counts gathered at
// the old scale do not move the cursor at the new one.
TEST_F(ViewportTest, RecomputingTheViewSetsTheMouseRule) {
  View().Scale = 2;
  ui::Input().MotionX = 5;
  view::RecomputeView(true, true);
  EXPECT_EQ(ui::Input().MotionThreshold, 4);
  EXPECT_EQ(ui::Input().MotionX, 0);
}

}  // namespace
}  // namespace worksheet_test
