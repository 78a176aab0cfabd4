// Moving through the hierarchy: descending into the sheet under the cursor
// and climbing back to the parent worksheet. Both go through files: the
// worksheet of the new level is loaded from its file.
#pragma once

#include <string_view>

namespace sheets {

inline constexpr std::string_view kEnterSheetMenu = "Enter Leave Find Jump Zoom escape";
inline constexpr std::string_view kSheetNotFound = "<<<Sheet was not found>>>";
inline constexpr std::string_view kAlreadyAtRoot = "<<<ERROR>>> Already at the Root Level";

// The Enter prompt: "E" pushes the file name of the first visible sheet
// object under the cursor and answers true; "L" leaves the current level
// and the prompt goes on; Find, Jump, Zoom and the cursor keys act as
// everywhere; Escape answers false.
bool EnterSheetPrompt();

// Climbs to the parent level and loads its file, after asking about
// unsaved changes; at the root, the error and nothing else.
void LeaveSheet();

}  // namespace sheets
