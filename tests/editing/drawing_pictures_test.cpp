// Drawing through real drivers: ghosts and erasing leave the planes as they
// were, and the whole scene at every zoom scale on the EGA and the Hercules
// card matches its golden pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "drivers/common/dispatcher.h"
#include "drivers/ega/ega_driver.h"
#include "drivers/hercules/hercules_driver.h"
#include "editing/edit_options.h"
#include "editing/worksheet_drawing.h"
#include "editing/worksheet_size.h"
#include "host/clock.h"
#include "host/ega/ega_adapter.h"
#include "host/hercules/hercules_adapter.h"
#include "host/timer.h"
#include "host/video_output.h"
#include "partlib/loaded_libraries.h"
#include "shell/driver_loading.h"
#include "tests/editing/support/drawing_parts.h"
#include "tests/editing/support/drawing_scene.h"
#include "tests/support/driver_fixture.h"
#include "tests/support/pictures.h"
#include "tests/worksheet/support/stage.h"
#include "ui/interaction.h"
#include "ui/painter.h"
#include "view/viewport.h"
#include "worksheet/object_list.h"

namespace worksheet_test {
namespace {

// The screen driver slot takes a plain function, so the driver that Display forwards to is kept
// here; StartDriver points it into the driver it makes, and TearDown sets it back to null before
// the next test.
drivers::DisplayDriver* g_display = nullptr;

// Hands each screen call, with its function number and arguments, to Dispatch on the current
// driver; it needs g_display to be set, so it is only installed after StartDriver has filled it.
drivers::DriverResult Display(std::uint16_t function, const drivers::DriverArg* args,
                              std::size_t count) {
  return drivers::Dispatch(*g_display, function, args, count);
}

// The zoom scales each test steps through; the golden file names carry the same numbers.
constexpr std::uint16_t kScales[] = {1, 2, 5, 10, 20};

// The stage with a real driver on screen instead of the recording one.
class DriverStageTest : public StageTest {
 protected:
  void StartDriver(bool hercules) {
    // A fixed date makes anything drawn from the current moment the same on every run, so the
    // planes and the goldens stay stable; TearDown clears it again.
    host::SetFixedMoment(host::DosMoment{{2, 1, 2026}, {}});
    // The list grows only in place: it is made after the driver's and the
    // library's blocks, so that it can grow to the end of memory.
    worksheet::ReleaseObjectList();
    host::SetTickVector({});
    // The adapter is installed before the driver is built on it; the driver is owned by the
    // unique_ptr, so the g_display pointer into it stays valid until TearDown resets both.
    if (hercules) {
      host::InstallHerculesAdapter();
      hercules_ = std::make_unique<drivers::hercules::HerculesDriver>(shell::DriverHostServices(0));
      g_display = &hercules_->driver();
    } else {
      host::InstallEgaAdapter();
      ega_ = std::make_unique<drivers::ega::EgaDriver>(shell::DriverHostServices(0));
      g_display = &ega_->driver();
    }
    // Emptying every slot first means no driver from an earlier test is left in a slot; only the
    // screen driver is filled here.
    ui::Drivers() = ui::DriverSlots{};
    ui::Drivers().ScreenDriver = Display;
    ui::SelectScreenDriver();
    std::uint16_t segment = 0;
    // The status starts non-zero, so the assertion that follows passes only if OpenGraphics itself
    // reported zero.
    std::uint8_t status = 0xEE;
    ui::CurrentPainter().OpenGraphics(&segment, 20, &status);
    ASSERT_EQ(status, 0);
    // The driver's screen size goes into the shared UI state before the worksheet is started, so
    // the view that StartNewWorksheet sets up works with this card's size.
    ui::CurrentPainter().GetScreenExtent(&ui::Ui().ScreenMaxX, &ui::Ui().ScreenMaxY);
    // Distinct colours for the roles, as an installation would give them.
    const std::uint8_t colours[32] = {14, 2, 3, 12, 13, 11, 0x80 | 10, 9, 8, 7, 6, 5, 4,
                                      10, 9, 10, 12, 12, 15, 11, 3, 14, 13, 10, 15, 7,
                                      15, 15, 15, 8, 0, 0};
    // Copies all 32 entries, so no colour role is left from an earlier test.
    for (std::size_t i = 0; i < 32; ++i) ui::Ui().ColourTable[i] = colours[i];
    ASSERT_TRUE(drawing_test::LoadDrawingLibrary());
    StartNewWorksheet();
    // With the cursor hidden, the planes and pictures hold only what the worksheet drew.
    view::View().CursorShown = false;
  }
  void TearDown() override {
    host::SetFixedMoment(std::nullopt);
    partlib::UnloadLibraries();
    // The slots are emptied before the drivers are destroyed, so no slot is left pointing at a
    // freed driver.
    ui::Drivers() = ui::DriverSlots{};
    hercules_.reset();
    ega_.reset();
    g_display = nullptr;
    StageTest::TearDown();
  }
  // The cursor is put at the same point, (310, 170), at every scale, so each golden is centred on
  // one spot and differs from the others only by zoom.
  static void AtScale(std::uint16_t scale) {
    view::View().Scale = scale;
    view::View().CursorX = 310;
    view::View().CursorY = 170;
    view::RecomputeView(true, true);
  }

  std::unique_ptr<drivers::ega::EgaDriver> ega_;
  std::unique_ptr<drivers::hercules::HerculesDriver> hercules_;
};

// The ghost tests always run on the EGA driver.
class GhostTest : public DriverStageTest {
 protected:
  void SetUp() override {
    DriverStageTest::SetUp();
    StartDriver(false);
  }
};

// The displayed bytes of the four planes.
driver_testing::Planes Displayed() {
  driver_testing::Planes planes = driver_testing::ReadPlanes();
  // Cuts each plane to the displayed bytes, so memory that lies beyond the shown area plays no
  // part in comparisons or counts.
  for (auto& plane : planes) plane.resize(driver_testing::kDisplayedBytes);
  return planes;
}

// ORs the four planes byte by byte, so a pixel counts once whatever its colour, and popcount
// counts the set bits. For example, 0x81 in plane 0 and 0x01 in plane 2 give 0x81, which is 2
// pixels.
std::size_t LitPixels(const driver_testing::Planes& planes) {
  std::size_t lit = 0;
  for (std::size_t i = 0; i < planes[0].size(); ++i) {
    const std::uint8_t any = planes[0][i] | planes[1][i] | planes[2][i] | planes[3][i];
    lit += static_cast<std::size_t>(std::popcount(any));
  }
  return lit;
}

// Every pixel lit in `part` (in any colour) is lit in `whole`.
bool Within(const driver_testing::Planes& part, const driver_testing::Planes& whole) {
  for (std::size_t i = 0; i < part[0].size(); ++i) {
    const auto lit = [i](const driver_testing::Planes& planes) {
      return planes[0][i] | planes[1][i] | planes[2][i] | planes[3][i];
    };
    // A bit lit in part but dark in whole fails at once; both sets of planes are taken to have the
    // same size, and part's length sets the range.
    if ((lit(part) & ~lit(whole)) != 0) return false;
  }
  return true;
}

TEST_F(GhostTest, GhostTwiceAndEraseAfterDrawLeaveThePlanes) {
  std::vector<drawing_test::SceneObject> objects = drawing_test::SceneObjects();
  // The header object is put first, so its drawing is checked along with the scene's objects.
  objects.insert(objects.begin(), {worksheet::ObjectKind::kHeader,
                                   std::vector<std::uint8_t>(worksheet::HeaderData().begin(),
                                                             worksheet::HeaderData().end())});
  // With pins shown, parts draw their pins as well, so the checks cover those pixels too.
  editing::Options().ShowPins = true;
  for (const std::uint16_t scale : kScales) {
    AtScale(scale);
    for (const drawing_test::SceneObject& object : objects) {
      const auto first = static_cast<std::uint8_t>(object.kind);
      const std::string what = "kind " + std::to_string(first) + " at scale " + std::to_string(scale);
      // Clearing the whole 16-bit coordinate range empties the screen whatever the view shows,
      // which the next assertion checks.
      ui::CurrentPainter().ClearRect(-32768, -32768, 32767, 32767);
      const driver_testing::Planes before = Displayed();
      ASSERT_EQ(LitPixels(before), 0u);

      // Drawing the ghost a second time must undo the first, at every scale and for every kind.
      editing::DrawGhost(first, object.data);
      const driver_testing::Planes ghost = Displayed();
      editing::DrawGhost(first, object.data);
      EXPECT_EQ(Displayed(), before) << what;

      // Draw then erase must only take pixels away; the ghost planes, taken earlier, are checked
      // against these drawn planes.
      editing::DrawObject(first, object.data);
      const driver_testing::Planes drawn = Displayed();
      editing::EraseObject(first, object.data);
      const driver_testing::Planes erased = Displayed();
      // What stays lit are pixels the object draws twice (box corners,
      // joints of stroke letters); never anything it did not draw.
      EXPECT_TRUE(Within(erased, drawn)) << what;
      // The ghost lights only what drawing lights.
      EXPECT_TRUE(Within(ghost, drawn)) << what;
    }
  }
}

// Objects whose drawing lights no pixel twice are erased exactly.
TEST_F(GhostTest, EraseIsExactForObjectsDrawnOnce) {
  const std::vector<drawing_test::SceneObject> objects = drawing_test::SceneObjects();
  for (const std::uint16_t scale : kScales) {
    AtScale(scale);
    for (const drawing_test::SceneObject& object : objects) {
      // Only these four kinds are checked; every other kind is skipped by the continue in the
      // default case.
      switch (object.kind) {
        case worksheet::ObjectKind::kWire:
        case worksheet::ObjectKind::kJunction:
        case worksheet::ObjectKind::kBusEntry:
        case worksheet::ObjectKind::kDashedLine:
          break;
        default:
          continue;
      }
      ui::CurrentPainter().ClearRect(-32768, -32768, 32767, 32767);
      const auto first = static_cast<std::uint8_t>(object.kind);
      editing::DrawObject(first, object.data);
      editing::EraseObject(first, object.data);
      EXPECT_EQ(LitPixels(Displayed()), 0u) << int(first) << " at scale " << scale;
    }
  }
}

TEST_F(GhostTest, AMovedGhostAfterARedrawIsOnlyDrawnAgain) {
  const std::vector<drawing_test::SceneObject> objects = drawing_test::SceneObjects();
  const drawing_test::SceneObject& part = objects[1];
  std::vector<std::uint8_t> moved = part.data;
  // Adds 20 to the first data byte only, with no carry into the next byte, which is enough for
  // this scene's part.
  moved[0] = static_cast<std::uint8_t>(moved[0] + 20);  // 20 units right
  AtScale(1);
  ui::CurrentPainter().ClearRect(-32768, -32768, 32767, 32767);
  const auto first = static_cast<std::uint8_t>(part.kind);
  editing::GhostTrail trail;
  // Clearing the flag means no redraw has happened since the trail started.
  ui::Ui().ScreenRedrawn = false;
  // Moving to the same place reports false, and moving to a new place reports true.
  EXPECT_FALSE(editing::MoveGhost(trail, first, part.data, part.data));
  EXPECT_TRUE(editing::MoveGhost(trail, first, part.data, moved));
  // Only the ghost at the new place is on the screen.
  const driver_testing::Planes now = Displayed();
  // Drawing the ghost alone at the new place on an empty screen must give the same planes, which
  // shows the old ghost was taken away.
  ui::CurrentPainter().ClearRect(-32768, -32768, 32767, 32767);
  editing::DrawGhost(first, moved);
  EXPECT_EQ(Displayed(), now);
  // A full redraw took the ghost away: the old one is not drawn again.
  view::RedrawWorksheet();
  const driver_testing::Planes redrawn = Displayed();
  EXPECT_FALSE(editing::MoveGhost(trail, first, moved, part.data));
  editing::DrawGhost(first, part.data);
  EXPECT_EQ(Displayed(), redrawn);
}

std::filesystem::path Golden(const std::string& name) {
  return std::filesystem::path(RACOD_EDITING_GOLDENS) / name;
}

// The parameter is true for the Hercules card and false for the EGA card.
class ScenePictureTest : public DriverStageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScenePictureTest, EveryKindAtEveryScale) {
  const bool hercules = GetParam();
  StartDriver(hercules);
  editing::Options().ShowPins = true;
  // The scene is added once, and each scale renders it against its own golden, for example
  // scene-ega-scale-5.png.
  drawing_test::AddScene();
  for (const std::uint16_t scale : kScales) {
    AtScale(scale);
    const std::string name = std::string(hercules ? "scene-hercules" : "scene-ega") + "-scale-" +
                             std::to_string(scale) + ".png";
    const std::string problem = testing_support::CheckGolden(host::RenderCurrentFrame(), Golden(name));
    EXPECT_TRUE(problem.empty()) << name << ": " << problem;
  }
}

// An E-size sheet covered with the scene, where scales 10 and 20 show all
// of it.
TEST_F(GhostTest, AnESizeSheetAtScales10And20) {
  editing::SelectWorksheetSize('E', false);
  editing::Options().ShowPins = true;
  // Nine rows and seven columns make 63 copies of the scene, each 650 units across and 350 down
  // from the last, so the last copy starts at (3900, 2800).
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 7; ++column) {
      for (const drawing_test::SceneObject& object :
           drawing_test::SceneObjects(column * 650, row * 350)) {
        // On a failed add, the message gives the row, the column and how many list bytes are used,
        // to tell a full list apart from other failures.
        ASSERT_TRUE(worksheet::AddObject(object.kind, object.data).Done())
            << row << "/" << column << " with " << worksheet::List().used << " bytes";
      }
    }
  }
  for (const std::uint16_t scale : {std::uint16_t{10}, std::uint16_t{20}}) {
    view::View().Scale = scale;
    // The cursor sits near the middle of the covered area, and the same point is used for both
    // scales.
    view::View().CursorX = 2150;
    view::View().CursorY = 1650;
    view::RecomputeView(true, true);
    const std::string name = "scene-e-size-ega-scale-" + std::to_string(scale) + ".png";
    const std::string problem = testing_support::CheckGolden(host::RenderCurrentFrame(), Golden(name));
    EXPECT_TRUE(problem.empty()) << name << ": " << problem;
  }
}

// Names the two instances Ega and Hercules rather than by their index.
INSTANTIATE_TEST_SUITE_P(Drivers, ScenePictureTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Hercules" : "Ega"; });

}  // namespace
}  // namespace worksheet_test
