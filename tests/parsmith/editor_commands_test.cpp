/*
 * Tests the library editor's Conditions, Set, Zoom, Jump and Origin commands on a freshly staged
 * editor. Each test queues its keys with Script before calling the command, because the command
 * reads its answers through the key reader. Results are checked in the editor's fields and in the
 * recording driver's calls. Clearing the driver just before a command limits the redraw count to
 * that one call.
 */
#include "parsmith/editor_commands.h"

#include <gtest/gtest.h>

#include "parsmith/library_editor.h"
#include "parsmith/part_display.h"
#include "tests/parsmith/editor_stage.h"

namespace parsmith_test {
namespace {

using parsmith::Editor;

// Adds nothing to EditorStage, so every test starts from its SetUp: a default editor context and
// an empty library.
class EditorCommandsTest : public EditorStage {};

TEST_F(EditorCommandsTest, ConditionsOfAnEmptyLibrary) {
  parsmith::ConditionsValues values = parsmith::CurrentConditions();
  // Both values are fixed here so the last two lines are known. The other four lines come from the
  // empty library as CurrentConditions reports it.
  values.free_macro_bytes = 8192;
  values.free_system_bytes = 123456;
  const std::array<std::string, 6> expected = {
      "Free Library Objects  1022      ", "Free Symbol Memory   65520 bytes",
      "Free Body Memory     65520 bytes", "Free Vector Memory   65520 bytes",
      "Free Macro Buffer     8192 bytes", "Free System Memory  123456 bytes",
  };
  EXPECT_EQ(parsmith::ConditionsLines(values), expected);
  // Every line is 32 characters wide. Numbers are right-aligned in one column, so 8192 gets two
  // more leading spaces than 123456.
  for (const std::string& line : expected) EXPECT_EQ(line.size(), 32u);
}

TEST_F(EditorCommandsTest, ConditionsBoxIsShown) {
  // Escape is queued first so the box the command shows is dismissed and the call returns.
  Script("{ESC}");
  parsmith::ConditionsCommand();
  const auto texts = driver.PromptTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Free Vector Memory   65520 bytes"), texts.end());
}

TEST_F(EditorCommandsTest, SetMenuLines) {
  const std::vector<std::string> lines = parsmith::SetMenuLines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Auto Pan            YES");
  EXPECT_EQ(lines[5], "Power Pins Visible  NO ");
  // Each row is 23 characters wide: a padded label, then "YES" or "NO " with a trailing space.
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 23u);
}

TEST_F(EditorCommandsTest, SetRedrawsOnlyWhenTheValueChanges) {
  struct Case {
    const char* keys;
    bool visible;
    std::size_t redraws;
  };
  // The cases run in order on one editor, so each starts from the options the last one left. For
  // example, the second "PY" finds Power Pins Visible already YES and gives no redraw.
  const Case cases[] = {
      {"PY", true, 1},                        // "Power Pins Visible": changed
      {"PY", true, 0},                        // the same answer again
      {"P{ESC}", true, 0},                    // Escape keeps it
      {"PN", false, 1},    {"VY", false, 1},  // "Visible Grid Dots"
      {"AN", false, 0},                       // "Auto Pan" redraws nothing
  };
  for (const Case& c : cases) {
    // Cleared so ScreenRedraws counts only this command's redraws.
    driver.Clear();
    Script(c.keys);
    parsmith::SetCommand();
    EXPECT_EQ(Editor().options.PowerPinsVisible, c.visible) << c.keys;
    EXPECT_EQ(ScreenRedraws(), c.redraws) << c.keys;
  }
  EXPECT_TRUE(Editor().options.VisibleGridDots);
  EXPECT_FALSE(Editor().options.AutoPan);
}

TEST_F(EditorCommandsTest, ZoomAtItsLimitsStillRebuildsAndRedraws) {
  NewPart(true, false, 40, 40);
  struct Case {
    std::uint16_t zoom;
    const char* keys;
  };
  // Zoom 4 with In and zoom 1 with Out are the limits. The zoom stays, yet the command still
  // rebuilds the bitmaps and redraws once.
  for (const Case c : {Case{4, "I"}, Case{1, "O"}}) {
    Editor().zoom = c.zoom;
    parsmith::RebuildBitmaps();
    // A line the bitmaps do not show yet.
    Editor().part.Vectors(parsmith::Body::kNormal).lines = {{0, 0, 40, 0}};
    driver.Clear();
    Script(c.keys);
    parsmith::ZoomCommand();
    EXPECT_EQ(Editor().zoom, c.zoom) << c.keys;
    EXPECT_EQ(ScreenRedraws(), 1u) << c.keys;
    const partlib::Raster raster = parsmith::WorkingRaster(parsmith::Body::kNormal);
    // Checks (2, 2) at zoom 4 and (0, 0) at zoom 1, on the line's start at world (0, 0).
    EXPECT_TRUE(raster.Pixel(c.zoom / 2, c.zoom / 2)) << c.keys;
    Editor().part.Vectors(parsmith::Body::kNormal).lines.clear();
  }
}

TEST_F(EditorCommandsTest, ZoomStepsAndRoundsTheCursorAtScaleOne) {
  NewPart(true, false, 40, 40);
  Editor().CursorX = 97;
  Editor().CursorY = 73;
  Script("I");
  parsmith::ZoomCommand();
  EXPECT_EQ(Editor().zoom, 2);
  Script("I");
  parsmith::ZoomCommand();
  EXPECT_EQ(Editor().zoom, 4);
  // S1 sets scale 1 directly. The cursor then drops to multiples of ten: 97 becomes 90 and 73
  // becomes 70.
  Script("S1");
  parsmith::ZoomCommand();
  EXPECT_EQ(Editor().zoom, 1);
  EXPECT_EQ(Editor().CursorX, 90);
  EXPECT_EQ(Editor().CursorY, 70);
  // Escape leaves the zoom as it is and redraws nothing.
  Script("{ESC}");
  driver.Clear();
  parsmith::ZoomCommand();
  EXPECT_EQ(ScreenRedraws(), 0u);
}

TEST_F(EditorCommandsTest, JumpTakesPositionsInUnitsOfTheZoom) {
  NewPart(true, false, 100, 60);
  Editor().zoom = 2;
  // At zoom 2 the answer counts in zoomed units, so X5 puts the cursor at 5 × 2 = 10.
  Script("X5{ENTER}");
  parsmith::JumpCommand();
  EXPECT_EQ(Editor().CursorX, 10);
  Script("Y+5{ENTER}");
  // Y is read first because "+5" is relative: it adds 5 × 2 = 10 to the current Y.
  const std::int16_t y = Editor().CursorY;
  parsmith::JumpCommand();
  EXPECT_EQ(Editor().CursorY, y + 10);
}

TEST_F(EditorCommandsTest, CoordinatesRelativeToTheOrigin) {
  // Values are tenths shown with one decimal in fields six wide: 15 gives "   1.5" and -20 gives "
  // -2.0".
  EXPECT_EQ(parsmith::CoordinateText(15, -20), "   1.5,  -2.0");
  EXPECT_EQ(parsmith::CoordinateText(-5, 1230), "  -0.5, 123.0");
  Editor().CursorX = 120;
  Editor().CursorY = 95;
  parsmith::OriginCommand();
  EXPECT_EQ(Editor().OriginX, 120);
  EXPECT_EQ(Editor().OriginY, 95);
}

}  // namespace
}  // namespace parsmith_test
