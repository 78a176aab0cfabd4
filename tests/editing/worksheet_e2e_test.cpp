// The schematic editor run headless from key scripts: it starts on a new
// unnamed A-size worksheet with the date of RACOD_NOW in its title block.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace {

using std::chrono::seconds;

std::vector<std::string> Headless(const std::string& keys) {
  return {"RACOD_VIDEO=headless",
          "RACOD_CLOCK=",
          "DISPLAY=",
          "WAYLAND_DISPLAY=",
          "RACOD_KEYS=" + keys,
          "RACOD_SCREENSHOT=end.png",
          "RACOD_NOW=2026-01-02T03:04:05"};
}

struct Case {
  const char* name;
  std::string keys;
  const char* golden;
};

TEST(WorksheetScripts, PicturesOfTheSheet) {
  const Case cases[] = {
      // Jump to zone A-1, the bottom right: the title block with the date.
      {"the title block of a new worksheet", "JRA1", "tresk-title-block-a1"},
      // Grid references and grid dots at scale 2: the border's own glyphs.
      {"grid references at scale 2", "SGGYSGVYZO", "tresk-grid-references-scale-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Folder folder;
    const e2e::ProgramRun run =
        e2e::RunIn({RACOD_TRESK_PATH}, Headless(c.keys), folder.path(), seconds(60));
    ASSERT_TRUE(run.ending.exited) << (run.ending.timed_out ? "hung" : "killed") << "\n" << run.err;
    EXPECT_EQ(run.ending.status, 100) << run.err;
    EXPECT_EQ(e2e::CheckGolden(folder.path() / "end.png", c.golden), "");
  }
}

}  // namespace
