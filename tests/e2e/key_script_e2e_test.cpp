// Both programs run headless from key scripts, as a CI pipeline would run
// them: the cases that are a script and pictures are folders in cases/ (run
// by case_runner_test.cpp); here are those that check more than files: no
// script at all, and a script refused before the program starts.
#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/temporary_folder.h"

namespace {

using std::chrono::seconds;
using testing_support::ProgramRun;
using testing_support::TemporaryFolder;

std::vector<std::string> Headless(const std::string& keys) {
  return {"RACOD_VIDEO=headless",
          "RACOD_CLOCK=",
          "DISPLAY=",
          "WAYLAND_DISPLAY=",
          "RACOD_KEYS=" + keys,
          "RACOD_SCREENSHOT=end.png",
          "RACOD_NOW=2026-01-02T03:04:05"};
}

TEST(KeyScripts, WithoutAScriptAHeadlessProgramEndsAtItsFirstKey) {
  for (const char* program : {RACOD_TRESK_PATH, RACOD_PARSMITH_PATH}) {
    TemporaryFolder folder("racod-e2e");
    std::vector<std::string> environment = Headless("");
    environment.push_back("RACOD_KEYS=");
    const ProgramRun run =
        testing_support::RunIn({program}, environment, folder.path(), seconds(60));
    ASSERT_TRUE(run.ending.exited) << program;
    EXPECT_EQ(run.ending.status, 100) << program;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "end.png")) << program;
  }
}

TEST(KeyScripts, ABadScriptStopsTheProgramBeforeItStarts) {
  TemporaryFolder folder("racod-e2e");
  const ProgramRun run = testing_support::RunIn(
      {RACOD_TRESK_PATH}, Headless("{ENTER}\n{NOSUCHKEY}"), folder.path(), seconds(60));
  ASSERT_TRUE(run.ending.exited);
  EXPECT_EQ(run.ending.status, 1);
  EXPECT_EQ(run.err,
            "racod: bad key script: RACOD_KEYS, line 2, column 1: unknown key name "
            "\"{NOSUCHKEY}\"\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace
