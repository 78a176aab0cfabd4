// RACOD_KEYS as the programs read it: inline or from a file, and the
// message that names the place of a fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/temporary_folder.h"
#include "ui/key_script.h"

namespace {

namespace fs = std::filesystem;

// The steps as words: "key 61/1E", "break"; other steps by their kind.
std::vector<std::string> Describe(const std::vector<host::ScriptStep>& steps) {
  std::vector<std::string> words;
  for (const host::ScriptStep& step : steps) {
    if (const auto* key = std::get_if<host::BiosKey>(&step)) {
      char text[16];
      std::snprintf(text, sizeof text, "key %02X/%02X", key->character, key->scan);
      words.emplace_back(text);
    } else if (std::holds_alternative<host::ScriptBreak>(step)) {
      words.emplace_back("break");
    } else {
      words.emplace_back("step " + std::to_string(step.index()));
    }
  }
  return words;
}

TEST(KeyScriptLoad, InlineOrFromAFile) {
  const testing_support::TemporaryFolder folder("racod-keys");
  const fs::path file = folder.path() / "keys.txt";
  std::ofstream(file) << "a\r\n{ESC}\n";
  for (const std::string& setting : {std::string("a{ESC}"), "@" + file.string()}) {
    const ui::KeyScriptLoad load = ui::ReadKeyScript(setting);
    ASSERT_TRUE(load.ok) << load.fault;
    EXPECT_EQ(Describe(load.steps), (std::vector<std::string>{"key 61/1E", "key 1B/01"}))
        << setting;
  }
}

TEST(KeyScriptLoad, FaultsNameTheirPlace) {
  struct Case {
    std::string setting;
    std::string fault;
  };
  const testing_support::TemporaryFolder folder("racod-keys");
  const fs::path file = folder.path() / "bad-keys.txt";
  std::ofstream(file) << "ab\n  {NOKEY}\n";
  const Case cases[] = {
      {"xy{F3", "RACOD_KEYS, line 1, column 3: a \"{\" without its \"}\""},
      {"{!MOVE 1}", "RACOD_KEYS, line 1, column 1: {!MOVE dx dy} takes two numbers"},
      {"@" + file.string(), file.string() + ", line 2, column 3: unknown key name \"{NOKEY}\""},
      {"@/no/such/racod/keys",
       "RACOD_KEYS: the key script file \"/no/such/racod/keys\" cannot be read"},
  };
  for (const Case& c : cases) {
    const ui::KeyScriptLoad load = ui::ReadKeyScript(c.setting);
    EXPECT_FALSE(load.ok) << c.setting;
    EXPECT_EQ(load.fault, c.fault);
    EXPECT_TRUE(load.steps.empty());
  }
}

// The 0000h key of Ctrl+Break is the BIOS's to leave (host::RaiseControlBreak),
// not a step of the script.
TEST(KeyScriptLoad, ControlBreakIsOneStep) {
  const ui::KeyScriptLoad load = ui::ReadKeyScript("{!BREAK}z");
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(Describe(load.steps), (std::vector<std::string>{"break", "key 7A/2C"}));
}

}  // namespace
