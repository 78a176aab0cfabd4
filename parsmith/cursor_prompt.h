// The cursor prompts of the drawing sub-commands: a line of command words
// whose first letters are the keys, Enter opening them as a menu, the
// cursor keys and the cursor commands Jump, Origin, Tag and Zoom working
// without leaving the prompt, Esc leaving it, the bell for anything else.
// A rubber-band figure can follow the cursor: it is drawn in highlight mode
// and taken off by drawing it again.
#pragma once

#include <functional>
#include <string_view>

#include "ui/key_names.h"

namespace parsmith {

// Draws (or, drawn a second time, takes off) the figure that follows the
// cursor; empty for none.
using RubberBand = std::function<void()>;

// Shows the prompt and reads keys until one of `letters` or Esc; returns
// the letter (upper case) or ui::kKeyEsc. `moved` runs after every cursor
// move or cursor command, with the rubber band off the screen.
ui::KeyCode CursorPrompt(std::string_view menu, std::string_view letters,
                         const RubberBand& rubber = {}, const std::function<void()>& moved = {});

// Draws a figure in highlight mode over the editing screen (nothing while
// a macro plays with screen output off).
void DrawHighlighted(const std::function<void()>& figure);

}  // namespace parsmith
