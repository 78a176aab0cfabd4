// Ghosts, rubber bands and part outlines leave no trace: after placing
// objects with the cursor moving under every kind of ghost, the screen
// equals a fresh redraw of the same worksheet at the same place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "partlib/library_writer.h"
#include "partlib/part_library.h"
#include "tests/partlib/sample_libraries.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the keys between a Zoom Center with tag A set at the start and a
// jump back to tag A at the end, so that the redraw that follows (Zoom
// Center again) shows the same window; the screen before and after that
// redraw must be the same.
void ExpectNoTrace(const fs::path& folder, const std::string& placing) {
  const std::string keys = "ZCTA" + placing + "JA{!SHOT placed.png}ZC{!SHOT redrawn.png}";
  const auto run = testing_support::RunIn(
      {RACOD_TRESK_PATH},
      {"RACOD_VIDEO=headless", "RACOD_CLOCK=", "DISPLAY=", "WAYLAND_DISPLAY=", "RACOD_KEYS=" + keys,
       "RACOD_SCREENSHOT=", "RACOD_NOW=2026-01-02T03:04:05"},
      folder, std::chrono::seconds(60));
  ASSERT_TRUE(run.ending.exited);
  EXPECT_EQ(run.ending.status, 100) << run.err;
  const auto placed = testing_support::ReadFileBytes(folder / "placed.png");
  const auto redrawn = testing_support::ReadFileBytes(folder / "redrawn.png");
  ASSERT_FALSE(placed.empty());
  EXPECT_EQ(placed, redrawn);
}

TEST(PlacingPictures, GhostsLeaveNoTrace) {
  testing_support::TemporaryFolder folder("racod-placing");
  fs::create_directory(folder.path() / "Racod");
  ExpectNoTrace(folder.path(),
                "PWB{R}{R}{R}{U}{U}{L}{D}{R}E"      // rubber band, two wires
                "PBB{L}{L}{D}{D}{U}B{R}{ESC}"       // a bus leg, the rest dropped
                "PLAB{ENTER}{R}{R}{D}LLP{ESC}"      // label ghost
                "PMCLK{ENTER}I{L}{L}TBP{ESC}"       // port ghost
                "PEB{D}{D}\\P{ESC}"                 // entry ghost
                "PPOR{U}P{ESC}"                     // power ghost
                "PSB{R}{R}{R}{D}{D}{D}E{ESC}{ESC}"  // sheet rubber box
  );
}

TEST(PlacingPictures, PartOutlinesLeaveNoTrace) {
  testing_support::TemporaryFolder folder("racod-placing");
  fs::create_directory(folder.path() / "Racod");
  partlib::HeapLibrary heap;
  partlib_test::BuildSampleLibrary(heap.library());
  heap.library().changed = true;
  const std::vector<std::uint8_t> image = partlib::EncodeLibrary(heap.library());
  std::ofstream(folder.path() / "Racod" / "TEST.LIB", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  std::ofstream(folder.path() / "RACOD.OVL") << "racod-configuration 1\nlibrary TEST.LIB\n";
  // The outline moved, turned, mirrored and converted, and left alone long
  // enough for the full part to blink in and out.
  ExpectNoTrace(folder.path(),
                "G7400{ENTER}{R}{R}P{D}{D}{D}URMP{L}{L}CNP{!WAIT 60}{R}{D}{D}P{!WAIT 30}{ESC}");
}

}  // namespace
