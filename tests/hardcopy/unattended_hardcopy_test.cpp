// Tresk run headless from a key script, as a shell script exports a
// worksheet: a hardcopy to PDF, one to PNG on wide paper, and a print
// screen to the host printer.
#include <gtest/gtest.h>

#include "host/png_file.h"
#include "tests/support/child_process.h"
#include "tests/support/temporary_folder.h"

namespace {

using std::chrono::seconds;

TEST(UnattendedHardcopy, AKeyScriptExportsTheWorksheetAndPrintsTheScreen) {
  testing_support::TemporaryFolder folder("racod-hardcopy");
  // H: Destination (to FILE, named SHEET.PDF), Make Hardcopy; H again:
  // Destination (back to LPT:), Destination (to FILE, named SHEET.PNG),
  // Width of Paper (Wide), Make Hardcopy; then Print Screen to the printer
  // after turning the destination back to LPT:.
  const std::string keys =
      "HDSHEET.PDF{ENTER}M"
      "HDDSHEET.PNG{ENTER}WM"
      "HD{ESC}{!PRTSC}";
  const auto run = testing_support::RunIn(
      {RACOD_TRESK_PATH},
      {"RACOD_VIDEO=headless", "RACOD_CLOCK=", "DISPLAY=", "WAYLAND_DISPLAY=", "RACOD_KEYS=" + keys,
       "RACOD_NOW=2026-01-02T03:04:05", "RACOD_PRINTER=printed.pdf"},
      folder.path(), seconds(60));
  ASSERT_TRUE(run.ending.exited) << run.err;
  EXPECT_EQ(run.ending.status, 100) << run.err;

  const auto pdfinfo = testing_support::FindProgram("pdfinfo");
  ASSERT_TRUE(pdfinfo.has_value()) << "pdfinfo is not installed";
  // The sheet on Letter, the screen on the wide paper chosen last.
  const struct {
    const char* pdf;
    const char* page_size;
  } pdfs[] = {{"SHEET.PDF", "792 x 612 pts"}, {"printed.pdf", "1224 x 792 pts"}};
  for (const auto& p : pdfs) {
    const auto info = testing_support::RunIn({*pdfinfo, p.pdf}, {}, folder.path(), seconds(60));
    EXPECT_EQ(info.ending.status, 0) << p.pdf << ": " << info.err;
    EXPECT_NE(info.out.find("Pages:           1"), std::string::npos) << p.pdf << ": " << info.out;
    EXPECT_NE(info.out.find(p.page_size), std::string::npos) << p.pdf << ": " << info.out;
  }
  // Tabloid turned to landscape at 150 dots per inch.
  const auto png = host::ReadPng((folder.path() / "SHEET.PNG").string());
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, 17 * 150);
  EXPECT_EQ(png->height, 11 * 150);
}

}  // namespace
