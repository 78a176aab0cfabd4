// The library editor's screen: the window around the cursor, the world's
// frame and separators, grid dots, the pins, bodies and labels of every
// package row, the cursor with its rules, and the coordinate display.
//
// Everything is drawn in screen pixels below the prompt line: world point
// (x, y) is pixel ((x - WindowXMin) z, (y - WindowYMin) z) at zoom z.
#pragma once

#include <cstdint>
#include <string>

#include "ui/key_names.h"

namespace parsmith {

// One axis of the window: the low and high world edges for cursor c, world
// size `extent` and `pixels` across at zoom z.
struct AxisWindow {
  std::int32_t low = 0;
  std::int32_t high = 0;
};
AxisWindow ComputeAxisWindow(std::int32_t c, std::int32_t extent, std::int32_t pixels,
                             std::uint16_t zoom);

// The drawing area below the prompt line at scale 1, its window over all
// of it.
void PrepareDrawing();

// Recomputes the window along the chosen axes around the cursor and draws
// the whole screen.
void Redraw(bool horizontal, bool vertical);
// Redraw with the window centred on the cursor in both axes.
inline void RedrawCentred() { Redraw(true, true); }

// The cursor rules: grid and edges in pin mode, the active body while
// drawing, an arc's quadrant, the world.
void ConfineCursor();
// After the cursor was put somewhere: confined, then the window moved along
// the axes it left (only the cursor moves while a macro plays), the cursor
// and coordinates shown.
void BringCursorIntoView();
// The four cursor keys (with pending mouse steps); false for other keys.
bool MoveCursorKey(ui::KeyCode key);

void CursorOff();
void ShowCursorAtPosition();

// "   1.5,  -2.0": the position relative to the origin in grid steps.
std::string CoordinateText(std::int32_t x, std::int32_t y);
void ShowCoordinates();

}  // namespace parsmith
