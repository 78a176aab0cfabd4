/*
 * Draws worksheet objects through the current display driver by sending each record to a drawer
 * chosen by the kind in its first byte. DrawAllObjects walks the object list from the header
 * record, so the border and title block are drawn before everything else. DrawGhost, EraseObject
 * and MoveGhost wrap the same dispatch in highlight or XOR mode and handle the cursor around it.
 * The ScreenRedrawn flag that DrawAllObjects sets is what MoveGhost reads to know the old ghost is
 * already gone.
 */
#include "editing/worksheet_drawing.h"

#include <array>

#include "editing/object_drawers.h"
#include "editing/part_drawing.h"
#include "editing/title_block.h"
#include "ui/interaction.h"
#include "ui/painter.h"
#include "view/viewport.h"

namespace editing {
namespace {

using ObjectDrawer = void (*)(std::span<const std::uint8_t> data);

void DrawHeader(std::span<const std::uint8_t>) { DrawTitleBlock(); }

// One drawer per kind 0-11.
constexpr std::array<ObjectDrawer, 12> kDrawers = {
    DrawHeader,      // 0 header: border and title block
    DrawSheet,       // 1 sheet
    DrawPart,        // 2 part
    DrawWire,        // 3 wire
    DrawBusLine,     // 4 bus
    DrawJunction,    // 5 junction
    DrawModulePort,  // 6 module port
    DrawLabel,       // 7 label
    DrawBusEntry,    // 8 bus entry
    DrawDashed,      // 9 dashed line
    DrawPower,       // 10 power symbol
    DrawTextObject,  // 11 text
};

}  // namespace

void DrawObject(std::uint8_t first_byte, std::span<const std::uint8_t> data) {
  const std::uint8_t kind = worksheet::KindOf(first_byte);
  // Kinds without a drawer are skipped silently.
  if (kind >= kDrawers.size()) return;
  kDrawers[kind](data);
}

void DrawObject(worksheet::Position position) {
  DrawObject(worksheet::FirstByte(position), worksheet::RecordData(position));
}

void DrawAllObjects() {
  const worksheet::Position end = worksheet::List().end;
  for (worksheet::Position p = worksheet::kHeaderPosition; p != end; p = worksheet::NextObject(p)) {
    const std::uint8_t first = worksheet::FirstByte(p);
    if (worksheet::IsVisible(first)) DrawObject(first, worksheet::RecordData(p));
  }
  // Set after the full pass, so MoveGhost will not draw over a ghost that no longer exists.
  view::ShowCursorAtPosition();
  ui::Ui().ScreenRedrawn = true;
}

void DrawGhost(std::uint8_t first_byte, std::span<const std::uint8_t> data) {
  // The cursor is hidden first so the highlight drawing does not mix with its pixels.
  view::CursorOff();
  const ui::Painter painter = ui::CurrentPainter();
  painter.SetHighlightMode();
  DrawObject(first_byte, data);
  painter.SetNormalMode();
  view::ShowCursorAtPosition();
}

void EraseObject(std::uint8_t first_byte, std::span<const std::uint8_t> data) {
  // The cursor is not shown again here; the caller decides when to bring it back.
  view::CursorOff();
  const ui::Painter painter = ui::CurrentPainter();
  painter.SetXorMode();
  DrawObject(first_byte, data);
  painter.SetNormalMode();
}

bool MoveGhost(GhostTrail& trail, std::uint8_t first_byte, std::span<const std::uint8_t> old_data,
               std::span<const std::uint8_t> new_data) {
  // Drawing the old record again in highlight mode removes it, but only if it is still on screen.
  const bool removed_old = trail.shown && !ui::Ui().ScreenRedrawn;
  if (removed_old) DrawGhost(first_byte, old_data);
  DrawGhost(first_byte, new_data);
  trail.shown = true;
  return removed_old;
}

}  // namespace editing
