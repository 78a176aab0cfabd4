// The schematic editor's Quit command: the list that binds saving,
// reloading, descending into sheets and climbing back, Suspend and the end
// of the program.
#pragma once

#include <array>
#include <string_view>

namespace shell {

inline constexpr std::array<std::string_view, 10> kQuitItems = {
    "Enter Sheet",    "Leave Sheet",   "Update File", "Write to File", "Initialize",
    "Suspend to DOS", "Abandon Edits", "PSpice",      "Probe",         "Parts"};

// Shows the list titled with the current worksheet's name and acts on the
// choice. Leave Sheet, Update File and Write to File show the list again
// afterwards; the outside tools ring the error bell and show it again.
void QuitCommand();

}  // namespace shell
