// The Edit command: the object at the cursor changed in place. The title
// block wins where it is drawn; otherwise the first visible module port,
// label, text or power symbol the cursor hits (wires, buses, junctions,
// entries and dashed lines are passed over) gets its editor.
#pragma once

#include <cstdint>
#include <string_view>

#include "worksheet/object_list.h"

namespace changing {

inline constexpr std::string_view kNothingToEdit = "<<<There is nothing to edit>>>";

void EditCommand();

// Whether the cursor point lies in the drawn title block.
bool InTitleBlock(std::int32_t x, std::int32_t y);

// The editors of single objects; true when something changed.
bool EditPort(worksheet::Position position);
bool EditLabelText(worksheet::Position position);
bool EditPower(worksheet::Position position);

// A module port's body length for a name of n characters.
std::uint16_t PortBodyLength(std::size_t n);

}  // namespace changing
