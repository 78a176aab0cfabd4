// Joining the worksheet editor to the interaction framework.
#pragma once

namespace editing {

// The key reader's hooks (mouse counts per cursor step, the cursor step of
// the input reset, the redraw after Suspend), the keys every command
// accepts (cursor keys, Find, Jump, Zoom, then the coordinate display), and
// the drawing of the objects at the end of every full redraw.
void ConnectWorksheetEditor();

}  // namespace editing
