// The Edit command: the object at the cursor changed in place. The title
// block wins where it is drawn; otherwise the first visible module port,
// part, label, text or power symbol the cursor hits (wires, buses, junctions,
// entries and dashed lines are passed over) gets its editor.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "worksheet/object_list.h"

namespace changing {

inline constexpr std::string_view kNothingToEdit = "<<<There is nothing to edit>>>";

void EditCommand();

// Whether the cursor point lies in the drawn title block.
bool InTitleBlock(std::int32_t x, std::int32_t y);

// The labels of the eight part fields as the installation names them (the
// program sets them at start-up).
std::array<std::string, 8>& PartFieldLabels();

// The editors of single objects; true when something changed.
bool EditPart(worksheet::Position position);
bool EditPort(worksheet::Position position);
bool EditLabelText(worksheet::Position position);
bool EditPower(worksheet::Position position);

// A module port's body length for a name of n characters.
std::uint16_t PortBodyLength(std::size_t n);

}  // namespace changing
