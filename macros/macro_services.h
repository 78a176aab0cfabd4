// The keystroke macros as the program's services see them (the key
// reader's seam, ui/program_services.h), and their start-up.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "macros/macro_state.h"
#include "ui/program_services.h"

namespace macros {

// The macro part of a program's services: playback, capture, the input
// reset's part and the buffer's fill. The shell's services derive from it.
class MacroServices : public ui::ProgramServices {
 public:
  std::uint8_t MacroDepth() override;
  ui::MacroItem NextMacroItem() override;
  bool MacroBound(ui::KeyCode key) override;
  void StartMacro(ui::KeyCode key) override;
  bool MacroCapturing() override;
  void CaptureKey(ui::KeyCode key) override;
  bool EndCapture() override;
  void ResetMacros() override;
  std::uint32_t MacroBufferFill() override;
};

inline constexpr std::string_view kStartMacroKey = "^PGDN";

// Start-up: the buffer emptied, the input reset and the interrupt handlers
// installed, the macro file read (a missing file is no fault; the home
// directory's copy first, then the installed data's), and the macro bound
// to `start_key` started.
void LoadMacrosAtStart(std::string_view file_name, std::string_view start_key);

}  // namespace macros
