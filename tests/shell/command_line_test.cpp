#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace {

std::string Switches(const shell::CommandLine& line) {
  std::string set;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (line.SwitchFlags[letter - 'A'] != 0) {
      EXPECT_EQ(line.SwitchFlags[letter - 'A'], shell::kTrue);
      set += letter;
    }
  }
  return set;
}

TEST(CommandTail, Cases) {
  struct Case {
    const char* tail;
    const char* switches;
    const char* name;
  };
  const Case cases[] = {
      {"", "", ""},
      {" /M", "M", ""},
      {" /m", "M", ""},
      {" /1", "", ""},            // the "1" is consumed and sets nothing
      {" /MY", "M", "Y"},         // one letter per slash; "Y" is a word
      {" /M/Y", "MY", ""},
      {" /M /y DEVICE.LIB", "MY", "DEVICE.LIB"},
      {" first second", "", "second"},  // the last word replaces the first
      {" longername b", "", "b"},       // ... entirely, nothing left over
      {" lib/m", "M", "lib"},           // a slash ends a word
      {" /", "", ""},
      {" / M", "", "M"},                // the blank after the slash is consumed
      {" //M", "", "M"},                // a second slash is consumed too
      {" a\tb", "", "a\tb"},            // tabs do not separate words
      {" /z/Z", "Z", ""},
  };
  for (const Case& c : cases) {
    const shell::CommandLine line = shell::ScanCommandTail(c.tail);
    EXPECT_EQ(Switches(line), c.switches) << '"' << c.tail << '"';
    EXPECT_EQ(line.Name(), c.name) << '"' << c.tail << '"';
  }
}

TEST(CommandTail, StartupNameIsZeroFilledAndBounded) {
  const shell::CommandLine line = shell::ScanCommandTail(" abcdefgh x");
  for (std::size_t i = 1; i < line.StartupName.size(); ++i) EXPECT_EQ(line.StartupName[i], 0);
  const std::string long_word(300, 'w');
  const shell::CommandLine overlong = shell::ScanCommandTail(" " + long_word);
  EXPECT_EQ(overlong.Name().size(), shell::kStartupNameSize - 1);
}

TEST(CommandTail, BuiltFromHostArguments) {
  char program[] = "tresk", a[] = "/m", b[] = "my lib";
  char* argv[] = {program, a, b};
  EXPECT_EQ(shell::CommandTailFromArguments(3, argv), " /m my lib");
  EXPECT_EQ(shell::CommandTailFromArguments(1, argv), "");
  std::string huge(500, 'x');
  char* long_argv[] = {program, huge.data()};
  EXPECT_EQ(shell::CommandTailFromArguments(2, long_argv).size(), 126u);
}

}  // namespace
