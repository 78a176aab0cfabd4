/*
 * Defines the two program profiles and the single ShellState that start-up fills. ResetShell
 * replaces the whole state with a fresh one for the given profile. It also resets the printer, the
 * hardcopy settings and the macro state, so nothing still refers to the old state's memory blocks.
 */
#include "shell/program.h"

#include "hardcopy/hardcopy_settings.h"
#include "hardcopy/printer_binding.h"
#include "macros/macro_state.h"
#include "shell/command_tables.h"

namespace shell {

const ProgramProfile kTreskProfile = {
    .banner = "Tresk Schematic Editor  Version 1.00",
    .load_size_paragraphs = 5684,
    .macro_file = "Racod\\RacodKMW.MAC",
    .macros = {.screen_redraw_command = true},
    .interaction = {.coordinate_room = ui::CoordinateRoom::kByOption,
                    .coordinate_width = 89,
                    .input_reset_restores_view = true},
    .loop = &TreskLoopProgram(),
    .names_unreadable_configuration = false,
    .worksheets = true,
    .max_scale = 20,
    .incompatible_driver_message = "This file is incompatible.",
    .driver_failure_message = "An unrecoverable error has occured inside the display driver.",
    .starts_worksheet_editor = true,
    .redraws_at_start = false,
};

const ProgramProfile kParsmithProfile = {
    .banner = "Parsmith Part Library Editor  Version 1.00",
    .load_size_paragraphs = 6070,
    .macro_file = "Racod\\RacodLIB.MAC",
    .macros = {.screen_redraw_command = false},
    .interaction = {.coordinate_room = ui::CoordinateRoom::kAlways,
                    .coordinate_width = 121,
                    .input_reset_restores_view = false},
    .loop = &ParsmithLoopProgram(),
    .names_unreadable_configuration = true,
    .worksheets = false,
    .max_scale = 1,
    .incompatible_driver_message = "This driver is incompatible with the program",
    .driver_failure_message =
        "An unrecoverable memory error has occured inside the display driver.",
    .starts_worksheet_editor = false,
    .redraws_at_start = true,
};

ShellState& Shell() {
  // A function-local static, created on the first call and shared by every shell step.
  static ShellState state;
  return state;
}

void ResetShell(const ProgramProfile& profile) {
  ShellState& shell = Shell();
  // If ui still holds this state's services, ui's pointer is cleared before the assignment below
  // destroys the object; otherwise ui would keep a pointer to a freed object.
  if (shell.services != nullptr && &ui::Services() == shell.services.get()) {
    ui::SetServices(nullptr);
  }
  shell = ShellState{};
  shell.profile = &profile;
  hardcopy::ResetPrinter();
  hardcopy::ResetHardcopySettings();
  // The macros lose the buffer they had in the old state's block.
  macros::ResetMacroState({}, profile.macros);
}

}  // namespace shell
