// What the interaction framework and the command loop need from the rest of
// the running program: the view, the keystroke macros, hardcopy, the Set
// menu, the display and the worksheet.
//
// One object per program, owned by the shell (a `std::unique_ptr` in its
// state) and installed here; the framework reaches it through `Services()`.
// Every function has a do-nothing default, so a program (or a test) only
// overrides what it has: without an override no cursor step is snapped, no
// macro plays, a print-screen request is dropped, and so on.
#pragma once

#include <cstdint>

#include "ui/key_input.h"
#include "ui/key_names.h"

namespace ui {

// A position on the screen in world units at scale 1.
struct CaptionPlace {
  std::int16_t x = 10;
  std::int16_t y = 20;
};

inline constexpr std::uint16_t kDefaultMotionThreshold = 8;  // scale 1 on the grid

class ProgramServices {
 public:
  ProgramServices() = default;
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;
  virtual ~ProgramServices() = default;

  // --- The key reader --------------------------------------------------------

  // Counts of mouse motion per cursor step, from the zoom scale and the
  // cursor step.
  virtual std::uint16_t MotionThreshold() { return kDefaultMotionThreshold; }
  // The input reset's cursor step: from Stay On Grid, the cursor snapped to
  // it and drawn.
  virtual void SetCursorStep() {}
  // The Set menu's "Macro Prompts" line rewritten from ShowDuringMacro.
  virtual void RefreshMacroPromptsLine() {}
  // Prints the screen for a pending Print Screen request.
  virtual void PrintScreen() {}
  // The window's close button was pressed.
  virtual void CloseRequested() {}

  // --- Keystroke macros ------------------------------------------------------

  // How many macros play, one inside the other; 0 when none plays.
  virtual std::uint8_t MacroDepth() { return 0; }
  // The next step of the innermost playing macro (asked only while one plays).
  virtual MacroItem NextMacroItem() { return {}; }
  // A macro is bound to the key.
  virtual bool MacroBound(KeyCode /*key*/) { return false; }
  // Plays the key's macro one level deeper.
  virtual void StartMacro(KeyCode /*key*/) {}
  virtual bool MacroCapturing() { return false; }
  virtual void CaptureKey(KeyCode /*key*/) {}
  // The MACROEND key: ends a capture (or says that none runs). False when
  // the program has no keystroke macros; the reader then says it itself.
  virtual bool EndCapture() { return false; }
  // The input reset: playback stopped, a half-captured macro discarded.
  virtual void ResetMacros() {}

  // --- The display -----------------------------------------------------------

  // Graphics on again after the screen was handed to DOS.
  virtual void ReinitialiseDisplay() {}
  // The whole worksheet redrawn without recentring.
  virtual void RedrawScreen() {}
  // Every worksheet object, then the cursor, at the end of a full redraw;
  // false when the program has no objects to draw (the viewport then shows
  // the cursor itself).
  virtual bool DrawObjects() { return false; }
  // The refreshed coordinate display after a key every command accepts.
  virtual void RefreshCoordinates() {}

  // --- Keys every command accepts (CommandKeys) ------------------------------

  // The cursor and view keys inside a command; false for keys they do not use.
  virtual bool CommandCursorKey(KeyCode /*key*/) { return false; }
  // The program's common commands by letter (Find, Jump, Zoom, ...): runs
  // the key's command and says true, or false when the key has none.
  virtual bool CommonCommand(KeyCode /*key*/) { return false; }

  // --- The command loop ------------------------------------------------------

  // Cursor and view keys at the command loop; false for keys they do not use.
  virtual bool CursorAndViewKey(KeyCode /*key*/) { return false; }
  virtual bool WorksheetModified() { return false; }
  virtual void RefreshTitleDate() {}
  // A worksheet file left open by an interrupted read is closed.
  virtual void CloseOpenWorksheetFile() {}
  // The view recomputed and the screen redrawn after an abort.
  virtual void RedrawAfterAbort() {}
  virtual void CursorOff() {}
  virtual void CursorOn() {}
  // Where the cursor shows: ((CursorX - WindowXMin) / Scale + WindowXMin,
  // (CursorY - WindowYMin) / Scale + WindowYMin).
  virtual CaptionPlace CaptionStart() { return {}; }
  // The cursor put at a caption's end.
  virtual void PlaceCursor(std::int16_t /*x*/, std::int16_t /*y*/) {}
  // Scale 1, the cursor at (10, 20), the view recomputed and redrawn.
  virtual void ResetView() {}

  // --- The shell -------------------------------------------------------------

  // The interrupt handlers taken off at the end of the program.
  virtual void RemoveHandlers() {}
  // Bytes of the macro buffer in use (the Conditions report).
  virtual std::uint32_t MacroBufferFill() { return 0; }
};

// The running program's services; do-nothing ones while none is installed.
ProgramServices& Services();
// Installs the program's services (the owner keeps them alive); nullptr
// goes back to the do-nothing ones.
void SetServices(ProgramServices* services);

}  // namespace ui
