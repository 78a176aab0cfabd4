/*
 * Runs the key loop shared by the drawing sub-commands and draws their rubber-band figure in
 * highlight mode, where drawing it a second time removes it. CursorPrompt keeps the figure on
 * screen while it waits for a key, takes it off before acting on that key, and puts it back only
 * when the loop goes on.
 */
#include "parsmith/cursor_prompt.h"

#include "parsmith/part_display.h"
#include "ui/key_input.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"

namespace parsmith {

void DrawHighlighted(const std::function<void()>& figure) {
  if (!figure || !ui::ScreenOutputVisible()) return;
  const ui::Painter painter = ui::CurrentPainter();
  CursorOff();
  painter.SetColour(ui::ColourRole::kPartBody);
  painter.SetHighlightMode();
  figure();
  painter.SetNormalMode();
  ShowCursorAtPosition();
}

ui::KeyCode CursorPrompt(std::string_view menu, std::string_view letters, const RubberBand& rubber,
                         const std::function<void()>& moved) {
  ui::ShowPrompt(menu);
  // The figure is drawn once here; after that, each key takes it off and each pass that continues
  // the loop puts it back.
  DrawHighlighted(rubber);
  for (;;) {
    ui::KeyCode key = ui::GetKey();
    if (key == ui::kKeyEnter) {
      key = ui::SubCommandMenu(menu);
      if (key == 0) continue;  // the menu left with Esc: back to the prompt
    }
    if (key == ui::kKeyEsc) {
      DrawHighlighted(rubber);
      return ui::kKeyEsc;
    }
    // Only codes below 0x100 are plain characters, so an extended key can never match one of the
    // letters.
    if (key < 0x100 && letters.find(static_cast<char>(key)) != std::string_view::npos) {
      DrawHighlighted(rubber);
      return key;
    }
    DrawHighlighted(rubber);
    const ui::CommandKeyResult result = ui::CommandKeys(key, menu);
    if (!result.handled) {
      ui::ErrorBell(ui::BellPause::kNone);
    } else if (moved) {
      moved();
    }
    DrawHighlighted(rubber);
  }
}

}  // namespace parsmith
