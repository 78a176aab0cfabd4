// The Block command: Move, Drag, Fixup, Get, Save, Import and Export.
//
// The block buffer is the set of records with the InBlock flag; Save marks
// the objects touching a rectangle, Get places copies of them. Move and
// Drag mark what touches their own rectangle and move it; Drag also
// stretches the wires that connect the block to the rest of the drawing.
// While the user positions things a ghost follows the cursor in highlight
// mode; each cursor step draws the old ghost again (removing it) and the
// new one, with no redraw of the worksheet.
#pragma once

#include <cstdint>
#include <string_view>

#include "changing/block_rectangle.h"
#include "worksheet/object_list.h"

namespace changing {

inline constexpr std::string_view kNothingToMove = "<<<There is nothing to MOVE>>>";
inline constexpr std::string_view kNothingToGet = "<<<There is nothing to GET>>>";
inline constexpr std::string_view kNothingToFixup = "<<<There is nothing to FIXUP>>>";
inline constexpr std::string_view kTooLargeToDrag = "<<<ERROR>>> Block is Too Large to DRAG";
inline constexpr std::string_view kOffSheetQuestion = "Delete Objects OFF of the sheet?";

// What the Block command keeps between commands, and the answer to the
// off-sheet question during one placement.
struct BlockState {
  BlockCorners BlockRectangle;  // the rectangle of the last Save, as set
  bool OffSheetAsked = false;
  bool OffSheetDelete = false;
};
BlockState& Blocks();

void BlockCommand();

// Moves an object by (dx, dy); whether it still touches the sheet.
bool OffsetObject(worksheet::Position position, std::int32_t dx, std::int32_t dy);
// An object off the sheet: asks "Delete Objects OFF of the sheet?" once per
// placement. When the answer is to delete, the record gets the PurgeMark
// (the placement purges the list when its walk is done, so the positions it
// holds stay valid) and the result is false.
bool OffSheetCheck(worksheet::Position position);

// Splits every horizontal or vertical wire at each junction lying strictly
// between its ends (with the rubber-band option also buses, and at the
// ends of bus entries), so that a Drag or a netlist sees a wire end at
// every connection.
void SplitWiresAtConnections();

}  // namespace changing
