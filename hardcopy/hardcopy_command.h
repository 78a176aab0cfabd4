// The schematic editor's command H "Hardcopy": the settings menu and the
// worksheet drawn through the printer module's drawing interface (the
// hardcopy slot).
#pragma once

#include <string>
#include <vector>

#include "hardcopy/hardcopy_settings.h"

namespace hardcopy {

// The menu's four lines with the settings' values.
std::vector<std::string> HardcopyMenuLines();

// The menu: each choice of a setting changes it and shows the menu again
// ("Destination" asks for the print file's name when it turns to "FILE",
// showing the current one, which an empty answer keeps);
// "Make Hardcopy" makes it; Esc leaves.
void HardcopyCommand();

// The worksheet, the whole sheet on one page, through the printer module
// with the current settings. Every failure shows its message.
void MakeHardcopy();

}  // namespace hardcopy
