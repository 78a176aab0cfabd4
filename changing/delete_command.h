// The Delete command: "Object" (pick at the cursor), "Block" (every object
// touching a rectangle) and "Undo" (the last deletion shown again).
//
// Deletion is in two stages. A deleted object only gets the Deleted flag
// and disappears from the screen; the next Object or Block settles every
// earlier deletion: objects in the block buffer become InBlock + Retained
// (hidden, still copied by Block Get), all others are purged from the list.
// Until then Undo brings them all back.
#pragma once

#include <string_view>

namespace changing {

inline constexpr std::string_view kNothingToDelete = "<<<There is nothing to DELETE>>>";
inline constexpr std::string_view kNothingToUndo = "<<<There is nothing to UNDO>>>";

void DeleteCommand();

// Makes earlier deletions final (see above).
void SettleDeletions();
// Every Deleted object shown again; false when there was none.
bool UndoDeletions();

}  // namespace changing
