// What the dialogues and the key reader share with the rest of a program:
// which program runs, the Set options they read, the screen's extent, and
// the places where later subsystems plug in (view, hardcopy, Set menu).
//
// Every hook may stay empty; the reader and the dialogues then do without
// (no cursor step to snap, print-screen requests dropped, and so on).
#pragma once

#include <array>
#include <cstdint>

#include "ui/colour_role.h"

namespace ui {

enum class Program : std::uint8_t { kTresk, kParsmith };

// The Set options the interaction framework reads. The Set command keeps
// its menu lines and writes these flags.
struct InteractionOptions {
  bool ErrorBell = true;    // "Error Bell": the bell for errors
  bool LeftButton = false;  // "Left Button": releasing it is Enter in sub-command lists
  bool XYDisplay = false;   // "X,Y Display": the prompt line ends before the coordinates
};

struct InteractionHooks {
  // Counts of mouse motion per cursor step, from the zoom scale and the
  // cursor step. Empty: 8 (scale 1 on the grid).
  std::uint16_t (*motion_threshold)() = nullptr;
  // The schematic editor's input reset: cursor step from Stay On Grid, the
  // cursor snapped to it and drawn.
  void (*set_cursor_step)() = nullptr;
  // The Set menu's "Macro Prompts" line rewritten from ShowDuringMacro.
  void (*refresh_macro_prompts_line)() = nullptr;
  // Prints the screen for a pending Print Screen request. Empty: the request
  // is dropped.
  void (*print_screen)() = nullptr;
  // Graphics on again after the screen was handed to DOS.
  void (*reinitialise_display)() = nullptr;
  // The whole worksheet redrawn without recentring.
  void (*redraw_screen)() = nullptr;
  // The window's close button was pressed.
  void (*close_requested)() = nullptr;
};

struct Interaction {
  Program program = Program::kTresk;
  InteractionOptions options;
  // The installation's colours by drawing role (ColourRole).
  ColourTableBytes ColourTable{};
  // The highest pixel column and row (GetScreenExtent).
  std::uint16_t ScreenMaxX = 639;
  std::uint16_t ScreenMaxY = 349;
  // Set by every full redraw of the worksheet; CommandKeys reports it.
  bool ScreenRedrawn = false;
  InteractionHooks hooks;
};

Interaction& Ui();
// Forgets options, extent and hooks; the input state too (start, tests).
void ResetInteraction(Program program);

}  // namespace ui
