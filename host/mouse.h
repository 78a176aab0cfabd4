// The mouse driver: presence, button state and motion counters.
//
// Motion is counted in mouse-driver units (mickeys), positive to the right
// and downwards, and read-and-cleared by the program as the driver's motion
// counters are. The window feeds it one count per adapter pixel moved;
// scripts feed counts directly.
#pragma once

#include <cstdint>

namespace host {

// Whether a mouse driver is installed (the window or a script can move it).
void SetMouseDriverPresent(bool present);
bool MouseDriverPresent();
// Resets the driver: counters and buttons cleared. Returns presence.
bool ResetMouse();

void AddMouseMotion(int dx, int dy);
void SetMouseButtons(std::uint8_t mask);  // 1 left, 2 right, 4 middle

std::uint8_t MouseButtons();
// The counts since the last call, each clamped to 16 bits.
void ReadMouseMotion(std::int16_t& dx, std::int16_t& dy);

}  // namespace host
