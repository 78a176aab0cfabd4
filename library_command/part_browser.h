// Browse: the parts of a library shown one at a time in a view of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "view/viewport.h"

namespace library_command {

// The "Browse" menu: "All parts" or "Specific parts".
void BrowseCommand();

// What browsing keeps: the worksheet's view, saved when the first part is
// shown.
struct BrowseSession {
  std::optional<view::Viewport> saved_view;
};

// Going through entries 1 to N-1 (entry_count = N) with wrap-around.
std::uint16_t NextEntry(std::uint16_t entry, std::uint16_t entry_count);
std::uint16_t PreviousEntry(std::uint16_t entry, std::uint16_t entry_count);

// Draws entry `entry` of library `library` in the browse view: the part at
// (80, 55) with the reference "ref" and the value `PartDisplayName`, the
// convert body 150 units right of the body ("con"), the power pins and the
// package size. Switches to the browse view first (saving the worksheet's
// view in `session` the first time). Returns the name shown, empty when the
// entry has no part.
std::string ShowPart(BrowseSession& session, std::uint8_t library, std::uint16_t entry,
                     std::uint8_t prefix);

// Back to the worksheet's view that ShowPart saved in `session`, redrawn
// unless a keystroke macro is playing; nothing when no part was shown.
void EndBrowsing(BrowseSession& session);

}  // namespace library_command
