// Ghosts and rubber bands leave no trace: after placing objects with the
// cursor moving under every kind of ghost, the screen equals a fresh
// redraw of the same worksheet at the same place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(PlacingPictures, GhostsLeaveNoTrace) {
  testing_support::TemporaryFolder folder("racod-placing");
  fs::create_directory(folder.path() / "Racod");
  // Zoom Center first and tag A at the start, so that the redraw at the
  // end (Zoom Center again with the cursor back at tag A) shows the same
  // window.
  const std::string keys =
      "ZCTA"
      "PWB{R}{R}{R}{U}{U}{L}{D}{R}E"                     // rubber band, two wires
      "PBB{L}{L}{D}{D}{U}B{R}{ESC}"                      // a bus leg, the rest dropped
      "PLAB{ENTER}{R}{R}{D}LLP{ESC}"                     // label ghost
      "PMCLK{ENTER}I{L}{L}TBP{ESC}"                      // port ghost
      "PEB{D}{D}\\P{ESC}"                                // entry ghost
      "PPOR{U}P{ESC}"                                    // power ghost
      "PSB{R}{R}{R}{D}{D}{D}E{ESC}{ESC}"                 // sheet rubber box
      "JA{!SHOT placed.png}ZC{!SHOT redrawn.png}";
  const auto run = testing_support::RunIn(
      {RACOD_TRESK_PATH},
      {"RACOD_VIDEO=headless", "RACOD_CLOCK=", "DISPLAY=", "WAYLAND_DISPLAY=", "RACOD_KEYS=" + keys,
       "RACOD_SCREENSHOT=", "RACOD_NOW=2026-01-02T03:04:05"},
      folder.path(), std::chrono::seconds(60));
  ASSERT_TRUE(run.ending.exited);
  EXPECT_EQ(run.ending.status, 100) << run.err;
  const auto placed = testing_support::ReadFileBytes(folder.path() / "placed.png");
  const auto redrawn = testing_support::ReadFileBytes(folder.path() / "redrawn.png");
  ASSERT_FALSE(placed.empty());
  EXPECT_EQ(placed, redrawn);
  if (placed != redrawn) {
    fs::copy_file(folder.path() / "placed.png", "placing-placed.png", fs::copy_options::overwrite_existing);
    fs::copy_file(folder.path() / "redrawn.png", "placing-redrawn.png", fs::copy_options::overwrite_existing);
  }
}

}  // namespace
