/*
 * Lets the user pick a block rectangle in two key loops. The first loop waits for B while the
 * command keys move the cursor. That anchors both corners at the cursor, and the second loop drags
 * the end corner with every cursor move until E or Esc. Because the box is drawn in highlight
 * mode, each move draws the old box again to remove it and then draws the new one. Before
 * returning, the final box is drawn once more so it disappears.
 */
#include "changing/block_rectangle.h"

#include <string_view>

#include "ui/key_input.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"
#include "view/viewport.h"

namespace changing {
namespace {

// Prompt lines for the two stages. CornerKey opens the same string as a sub-command menu when
// Enter is pressed.
constexpr std::string_view kBeginMenu = "Begin Find Jump Zoom escape";
constexpr std::string_view kEndMenu = "End Find Jump Zoom escape";

using Signed = ui::Painter::Signed;

// The next key of a corner prompt: Enter opens the menu string.
ui::KeyCode CornerKey(std::string_view menu) {
  const ui::KeyCode key = ui::GetKey();
  return key == ui::kKeyEnter ? ui::SubCommandMenu(menu) : key;
}

}  // namespace

// The top and left edges are always drawn. The right and bottom edges are skipped when they would
// lie on the left or top edge, because a second pass over the same pixels in highlight mode would
// cancel them.
void DrawBlockBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, bool finish) {
  view::CursorOff();
  const ui::Painter painter = ui::CurrentPainter();
  painter.SetHighlightMode();
  if (x1 != x2 || y1 != y2) {
    const auto s = [](std::int32_t v) { return static_cast<Signed>(v); };
    painter.DrawLine(s(x1), s(y1), s(x2), s(y1));
    painter.DrawLine(s(x1), s(y1), s(x1), s(y2));
    if (x1 != x2) painter.DrawLine(s(x2), s(y1), s(x2), s(y2));
    if (y1 != y2) painter.DrawLine(s(x1), s(y2), s(x2), s(y2));
  }
  // Without `finish`, highlight mode stays on and the cursor stays off, so an erase followed by a
  // redraw can run as a pair.
  if (finish) {
    painter.SetNormalMode();
    view::CursorOn();
  }
}

bool SelectBlockRectangle(BlockCorners& corners) {
  const view::Viewport& view = view::View();
  ui::ShowPrompt(kBeginMenu);
  for (;;) {
    const ui::KeyCode key = CornerKey(kBeginMenu);
    if (ui::CommandKeys(key, kBeginMenu).handled) continue;
    if (key == ui::kKeyEsc) {
      ui::ClearPrompt();
      return false;
    }
    if (key == 'B') break;
    if (key != 0) ui::ErrorBell(ui::BellPause::kNone);
  }

  // Both corners start at the cursor, so this first draw paints nothing (see the equal-corner
  // check in DrawBlockBox). It only sets the mode and shows the cursor.
  corners = {view.CursorX, view.CursorY, view.CursorX, view.CursorY};
  DrawBlockBox(corners.x1, corners.y1, corners.x2, corners.y2, true);
  ui::ShowPrompt(kEndMenu);
  bool accepted = false;
  for (;;) {
    const ui::KeyCode key = CornerKey(kEndMenu);
    const ui::CommandKeyResult result = ui::CommandKeys(key, kEndMenu);
    if (result.handled) {
      // When the command keys redrew the screen, the old box is already gone, and drawing it again
      // would bring it back.
      if (!result.redrawn) DrawBlockBox(corners.x1, corners.y1, corners.x2, corners.y2, false);
      corners.x2 = view.CursorX;
      corners.y2 = view.CursorY;
      DrawBlockBox(corners.x1, corners.y1, corners.x2, corners.y2, true);
      continue;
    }
    if (key == 'E') {
      accepted = true;
      break;
    }
    if (key == ui::kKeyEsc) break;
    if (key != 0) ui::ErrorBell(ui::BellPause::kNone);
  }
  // On both E and Esc this removes the last box drawn.
  DrawBlockBox(corners.x1, corners.y1, corners.x2, corners.y2, true);
  ui::ClearPrompt();
  // After E the cursor stays off for the caller's next drawing. After Esc it stays on, as
  // DrawBlockBox left it.
  if (accepted) view::CursorOff();
  return accepted;
}

}  // namespace changing
