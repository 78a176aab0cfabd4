// The schematic editor's Set command (key S): the options, each shown as a
// menu line ending in "YES" or "NO " (or a number) and asked as a question.
//
// The menu lines are made from the flags whenever the menu is shown, so a
// line always tells the value the program reads, also after the input reset
// or a macro changed "View Prompts during Macros?" behind the menu's back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The 14 lines of the Set menu, the 3 of "Set Grid Parameters", the 4 of
// "Set Repeat Parameters" and the 10 of "Visible Lettering for Scale 2".
std::vector<std::string> SetMenuLines();
std::vector<std::string> GridParameterLines();
std::vector<std::string> RepeatParameterLines();
std::vector<std::string> LetteringLines();

// The yes/no question of an option. Yes sets the flag, No clears it, Esc
// leaves it. When the flag changed and `redraw` is on, the screen is
// redrawn without recentring. Returns whether the flag changed.
enum class RedrawOnChange : std::uint8_t { kNo, kYes };
bool AskOption(std::string_view question, bool& flag, RedrawOnChange redraw);

// A number answer between -1000 and 1000: the bell and the question again
// for anything else, the value kept for an empty answer.
void AskNumber(std::string_view question, std::int16_t& value);

// One typed number answer, trimmed and upper-cased first.
struct NumberAnswer {
  enum class Kind : std::uint8_t { kEmpty, kInvalid, kNumber };
  Kind kind = Kind::kEmpty;
  std::int16_t value = 0;
};
inline constexpr std::int32_t kLargestSetNumber = 1000;
NumberAnswer ParseSetNumber(std::string_view answer);

inline constexpr std::string_view kCannotReduce = "The Worksheet size can not be reduced";

// Changes the worksheet size to a letter "A"-"E" as the size list does:
// nothing for the current size, refused with a message when objects lie
// beyond a smaller extent.
void ChangeWorksheetSize(char letter);

void SetCommand();

}  // namespace shell
