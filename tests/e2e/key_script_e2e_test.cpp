// Both programs run headless from key scripts, as a CI pipeline would run
// them: the main menu opened with Enter, chosen by letter, by arrows and by
// mouse; screenshots taken in the middle of a script are compared with
// goldens; the end of the script ends the program with status 100.
//
// What is chosen is "Again" while nothing has run yet (only the bell), so
// the pictures stay the same as commands are added to the programs.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/e2e_support.h"

namespace {

using e2e::CheckGolden;
using e2e::Folder;
using e2e::ProgramRun;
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

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

struct Shot {
  std::string file;
  std::string golden;
};

struct ScriptCase {
  std::string name;
  std::string program;
  std::string keys;
  std::vector<Shot> shots;
};

TEST(KeyScripts, MainMenusAndTheirPictures) {
  const std::string tresk = RACOD_TRESK_PATH;
  const std::string parsmith = RACOD_PARSMITH_PATH;
  const ScriptCase cases[] = {
      {"the library editor's start-up screen shows both banners",
       parsmith,
       "{!SHOT s.png}",
       {{"s.png", "parsmith-start"}}},
      {"Enter opens the menu on its first item",
       tresk,
       "{ENTER}{!SHOT m.png}",
       {{"m.png", "tresk-menu-again"}, {"end.png", "tresk-menu-again"}}},
      {"arrows move the highlight",
       tresk,
       "{ENTER}{D}{!SHOT m0.png}{D}{D}{!SHOT m1.png}{U}{!SHOT m2.png}",
       {{"m0.png", "tresk-menu-block"},
        {"m1.png", "tresk-menu-delete"},
        {"m2.png", "tresk-menu-conditions"}}},
      {"the highlight stops at the last item",
       tresk,
       "{ENTER}" + Repeat("{D}", 20) + "{!SHOT m.png}",
       {{"m.png", "tresk-menu-zoom"}}},
      {"the mouse moves it by ten counts a row",
       tresk,
       "{ENTER}{!MOVE 0 35}{!WAIT 0}{!WAIT 0}{!SHOT m.png}",
       {{"m.png", "tresk-menu-delete"}}},
      {"a letter no item starts with leaves the menu open; one that does chooses",
       tresk,
       "{ENTER}x{!SHOT open.png}a{!SHOT closed.png}",
       {{"open.png", "tresk-menu-again"},
        {"closed.png", "tresk-start"},
        {"end.png", "tresk-start"}}},
      {"the mouse chooses with the left button",
       tresk,
       "{ENTER}{!MOVE 0 10}{!WAIT 0}{!MOVE 0 -10}{!WAIT 0}{!CLICK L}{!SHOT closed.png}",
       {{"closed.png", "tresk-start"}}},
      {"Esc and the right button leave the menu",
       tresk,
       "{ENTER}{D}{ESC}{!SHOT a.png}{ENTER}{!CLICK R}{!SHOT b.png}",
       {{"a.png", "tresk-start"}, {"b.png", "tresk-start"}}},
      {"the library editor's menu",
       parsmith,
       "{ENTER}{D}{D}{D}{D}{!SHOT m.png}",
       {{"m.png", "parsmith-menu-get-part"}}},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    const ProgramRun run = e2e::RunIn({c.program}, Headless(c.keys), folder.path(), seconds(60));
    ASSERT_TRUE(run.ending.exited) << (run.ending.timed_out ? "hung" : "killed") << "\n" << run.err;
    EXPECT_EQ(run.ending.status, 100) << run.err;
    for (const Shot& shot : c.shots) {
      EXPECT_EQ(CheckGolden(folder.path() / shot.file, shot.golden), "") << shot.file;
    }
  }
}

TEST(KeyScripts, WithoutAScriptAHeadlessProgramEndsAtItsFirstKey) {
  for (const char* program : {RACOD_TRESK_PATH, RACOD_PARSMITH_PATH}) {
    Folder folder;
    std::vector<std::string> environment = Headless("");
    environment.push_back("RACOD_KEYS=");
    const ProgramRun run = e2e::RunIn({program}, environment, folder.path(), seconds(60));
    ASSERT_TRUE(run.ending.exited) << program;
    EXPECT_EQ(run.ending.status, 100) << program;
    EXPECT_TRUE(e2e::fs::exists(folder.path() / "end.png")) << program;
  }
}

TEST(KeyScripts, AScriptFromAFile) {
  Folder folder;
  std::ofstream(folder.path() / "keys.txt") << "{ENTER}\n{D}{D}{D}\n{!SHOT m.png}\n";
  const ProgramRun run =
      e2e::RunIn({RACOD_TRESK_PATH}, Headless("@keys.txt"), folder.path(), seconds(60));
  ASSERT_TRUE(run.ending.exited);
  EXPECT_EQ(run.ending.status, 100);
  EXPECT_EQ(CheckGolden(folder.path() / "m.png", "tresk-menu-delete"), "");
}

TEST(KeyScripts, ABadScriptStopsTheProgramBeforeItStarts) {
  Folder folder;
  const ProgramRun run =
      e2e::RunIn({RACOD_TRESK_PATH}, Headless("{ENTER}\n{NOSUCHKEY}"), folder.path(), seconds(60));
  ASSERT_TRUE(run.ending.exited);
  EXPECT_EQ(run.ending.status, 1);
  EXPECT_EQ(run.err,
            "racod: bad key script: RACOD_KEYS, line 2, column 1: unknown key name "
            "\"{NOSUCHKEY}\"\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace
