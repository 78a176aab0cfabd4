// Handing the terminal to the command interpreter: Suspend to DOS (an
// interactive shell) and one-command tails such as "/C PARTS".
//
// "COMSPEC=" names the interpreter. On this host it is the user's shell:
// the program's environment is the host's, and when it has no COMSPEC the
// value of SHELL stands in for it. A tail "/C WORDS" runs WORDS through the
// shell's "-c"; an empty tail starts the shell interactively on the
// terminal the program was started from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

inline constexpr std::string_view kInsertDiskMessage =
    "Please insert a disk containing COMMAND.COM into drive ";
inline constexpr std::string_view kEscReturnsMessage = "Esc returns to the editor.";
inline constexpr std::string_view kTypeAnyKeyMessage = "type any key to continue...";
inline constexpr std::string_view kTypeExitMessage = "type EXIT to return";

// The program's environment as "NAME=value" strings.
std::vector<std::string> ProgramEnvironment();

// The copy the interpreter gets: "$G" appended to PROMPT's value, or
// "PROMPT=$N$G$G" added at the end when there is no PROMPT. Names are
// matched exactly, in upper case.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& environment);

// The value of a variable, matched exactly at the start of a string.
const std::string* FindVariable(const std::vector<std::string>& environment,
                                std::string_view name_with_equals);

// Closes the graphics and removes the handlers, runs the interpreter with
// the tail and waits for it, reports failures on the console, then brings
// the display, the handlers and the picture back.
//
// When the interpreter's file is not found the user is asked to make it
// available and press a key to try again; Esc gives up and returns to the
// editor instead, so a host without the interpreter cannot hold the user.
void RunCommandInterpreter(std::string_view tail);

}  // namespace ui
