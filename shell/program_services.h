// The programs' services: what the interaction framework and the command
// loop reach through ui::Services(), one implementation per program, owned
// by the shell's state.
#pragma once

#include <memory>

#include "macros/macro_services.h"
#include "ui/program_services.h"

namespace shell {

// The shell's own part, shared by both programs: the keystroke macros, the
// display opened again after Suspend, the window's close button ending the
// program, the interrupt handlers taken off at its end, print screen. The library editor runs on these
// alone; the schematic editor runs on them until its worksheet editor is
// started.
class ShellServices : public macros::MacroServices {
 public:
  void ReinitialiseDisplay() override;
  void CloseRequested() override;
  void RemoveHandlers() override;
  void PrintScreen() override;
};

// The schematic editor once its worksheet editor is started: the viewport's
// mouse rule, cursor step, cursor keys and redraws with the worksheet's
// objects; Find, Jump and Zoom
// inside commands; the title-block date and the caption place of the
// command loop.
class TreskServices : public ShellServices {
 public:
  std::uint16_t MotionThreshold() override;
  void SetCursorStep() override;
  void RedrawScreen() override;
  bool DrawObjects() override;
  void RefreshCoordinates() override;
  bool CommandCursorKey(ui::KeyCode key) override;
  bool CommonCommand(ui::KeyCode key) override;
  bool CursorAndViewKey(ui::KeyCode key) override;
  bool WorksheetModified() override;
  void RefreshTitleDate() override;
  void CloseOpenWorksheetFile() override;
  void RedrawAfterAbort() override;
  void CursorOff() override;
  void CursorOn() override;
  ui::CaptionPlace CaptionStart() override;
  void PlaceCursor(std::int16_t x, std::int16_t y) override;
  void ResetView() override;
};

// The shell takes the services over and makes them the running program's
// (replacing the ones it held).
void InstallServices(std::unique_ptr<ui::ProgramServices> services);

}  // namespace shell
