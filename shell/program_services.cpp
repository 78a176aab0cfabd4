/*
 * Connects the interaction framework's program hooks to the shell, viewport and editing modules.
 * ShellServices passes display, close, interrupt-handler and print-screen requests on to the
 * shell. TreskServices adds cursor, redraw, command and worksheet queries on top of it.
 * InstallServices gives the framework a raw pointer and hands ownership to the shell's state, so
 * the pointer stays valid while the shell holds the object.
 */
#include "shell/program_services.h"

#include "editing/worksheet_drawing.h"
#include "editing/worksheet_size.h"
#include "hardcopy/print_screen.h"
#include "shell/initialise.h"
#include "shell/program.h"
#include "shell/shutdown.h"
#include "ui/interaction.h"
#include "ui/interrupt_handlers.h"
#include "view/navigation.h"
#include "view/viewport.h"
#include "view/zoom_command.h"
#include "worksheet/object_list.h"
#include "worksheet/worksheet_file.h"

namespace shell {

void ShellServices::ReinitialiseDisplay() { shell::ReinitialiseDisplay(); }
void ShellServices::CloseRequested() { ShutdownAndExit(0); }
void ShellServices::RemoveHandlers() { ui::RemoveHandlers(); }
void ShellServices::PrintScreen() { hardcopy::PrintScreen(); }

std::uint16_t TreskServices::MotionThreshold() { return view::CurrentMotionThreshold(); }
void TreskServices::SetCursorStep() { view::SetCursorStep(); }
void TreskServices::RedrawScreen() { view::RecomputeView(false, false); }
bool TreskServices::DrawObjects() {
  editing::DrawAllObjects();
  return true;
}
void TreskServices::RefreshCoordinates() { view::ShowCoordinates(); }
bool TreskServices::CommandCursorKey(ui::KeyCode key) { return view::MoveCursorKey(key); }

// Only F, J and Z are handled here. False for any other key tells the caller the key was not a
// common command.
bool TreskServices::CommonCommand(ui::KeyCode key) {
  switch (key) {
    case 'F':
      view::FindCommand();
      return true;
    case 'J':
      view::JumpCommand();
      return true;
    case 'Z':
      view::ZoomCommand();
      return true;
    default:
      return false;
  }
}

bool TreskServices::CursorAndViewKey(ui::KeyCode key) { return view::MoveCursorKey(key); }
bool TreskServices::WorksheetModified() { return worksheet::ListFlags().WorksheetModified; }
void TreskServices::RefreshTitleDate() { editing::RefreshDate(); }
void TreskServices::CloseOpenWorksheetFile() { worksheet::CloseOpenWorksheetFile(); }
void TreskServices::RedrawAfterAbort() { view::RecomputeView(true, true); }
void TreskServices::CursorOff() { view::CursorOff(); }
void TreskServices::CursorOn() { view::CursorOn(); }

// Maps the cursor into window units measured from the window minimum. For example, CursorX 300,
// WindowXMin 100 and Scale 2 give (300 - 100) / 2 + 100 = 200.
ui::CaptionPlace TreskServices::CaptionStart() {
  const view::Viewport& view = view::View();
  ui::CaptionPlace place;
  place.x =
      static_cast<std::int16_t>((view.CursorX - view.WindowXMin) / view.Scale + view.WindowXMin);
  place.y =
      static_cast<std::int16_t>((view.CursorY - view.WindowYMin) / view.Scale + view.WindowYMin);
  return place;
}

void TreskServices::PlaceCursor(std::int16_t x, std::int16_t y) {
  view::View().CursorX = x;
  view::View().CursorY = y;
}

// Scale 1 and cursor (10, 20) are set before RecomputeView, so the recomputation works from them.
void TreskServices::ResetView() {
  view::View().Scale = 1;
  PlaceCursor(10, 20);
  view::RecomputeView(true, true);
}

// The framework gets the pointer before ownership moves. Moving a unique_ptr leaves the object in
// place, so the pointer stays good. Only after that is any services object the shell held before
// released.
void InstallServices(std::unique_ptr<ui::ProgramServices> services) {
  ui::SetServices(services.get());
  Shell().services = std::move(services);
}

}  // namespace shell
