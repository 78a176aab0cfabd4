// The object list's operations as commands use them. The list itself only
// reports that it could not grow; here the refusal becomes what the user
// sees: "Not enough memory to add object to list", and the command is
// abandoned (back to the command loop) with the list as it was.
#pragma once

#include <cstdint>
#include <span>

#include "worksheet/object_list.h"

namespace editing {

// Shows the list's refusal and abandons the command; returns only for kDone.
void AbandonUnlessDone(worksheet::ListOutcome outcome);

worksheet::Position AddObjectOrAbandon(worksheet::ObjectKind kind,
                                       std::span<const std::uint8_t> data);
worksheet::Position ResizeObjectOrAbandon(worksheet::Position position, std::uint16_t new_length);
worksheet::Position PrepareForEditOrAbandon(worksheet::Position position);

}  // namespace editing
