// What the dialogues and the key reader share with the rest of a program:
// how the running program differs from the other one, the Set options they
// read, the screen's extent, and the input state. What they need from later
// subsystems (view, hardcopy, Set menu, macros) comes through the program's
// services (ui/program_services.h).
#pragma once

#include <array>
#include <cstdint>

#include "ui/colour_role.h"
#include "host/keyboard.h"
#include "ui/key_input.h"
#include "ui/program_services.h"

namespace ui {

// Where the prompt line leaves room for the coordinate display.
enum class CoordinateRoom : std::uint8_t {
  kByOption,  // only while "X,Y Display" is on
  kAlways,    // the coordinates are always shown
};

// How the two programs' dialogues and key reader differ; part of the
// shell's program profile.
struct InteractionProfile {
  CoordinateRoom coordinate_room = CoordinateRoom::kByOption;
  // Pixels the coordinate display takes at the prompt line's right end.
  std::uint16_t coordinate_width = 89;
  // The input reset selects the screen driver again and asks the view for
  // its cursor step.
  bool input_reset_restores_view = true;
};

// The Set options the interaction framework reads. The Set command keeps
// its menu lines and writes these flags.
struct InteractionOptions {
  bool ErrorBell = true;    // "Error Bell": the bell for errors
  bool LeftButton = false;  // "Left Button": releasing it is Enter in sub-command lists
  bool XYDisplay = false;   // "X,Y Display": the prompt line ends before the coordinates
};



struct Interaction {
  InteractionProfile profile;
  InteractionOptions options;
  // The installation's colours by drawing role (ColourRole).
  ColourTableBytes ColourTable{};
  // The highest pixel column and row (GetScreenExtent).
  std::uint16_t ScreenMaxX = 639;
  std::uint16_t ScreenMaxY = 349;
  // Set by every full redraw of the worksheet; CommandKeys reports it.
  bool ScreenRedrawn = false;
};

// The interaction framework's whole state: the shared values, the key
// reader's state, the boxes on the screen and the program's services.
struct UiContext {
  Interaction interaction;
  InputState input;
  bool BoxShown = false;      // a list or question box covers part of the screen
  bool WorkingShown = false;  // the "Working" box is up
  ProgramServices* services = nullptr;
  // The vectors the interrupt handlers replaced, put back when they come off.
  std::array<host::InterruptVector, 3> SavedVectors{};
};

UiContext& UiState();
Interaction& Ui();
// Forgets the whole context: options, extent, input, boxes and services
// (start, tests).
void ResetInteraction(const InteractionProfile& profile);

}  // namespace ui
