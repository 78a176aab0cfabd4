// What the two programs share of their shell: which program is running and
// the state that start-up and initialisation build.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "macros/macro_state.h"
#include "shell/command_line.h"
#include "shell/command_loop.h"
#include "shell/configuration.h"
#include "ui/interaction.h"
#include "ui/program_services.h"

namespace shell {

// Everything in which the schematic editor and the library editor differ,
// read where it matters instead of asking which program runs.
struct ProgramProfile {
  std::string_view banner;             // name and version line
  std::uint16_t load_size_paragraphs;  // what the program keeps of its block
  std::string_view macro_file;         // loaded after graphics start
  macros::MacroProfile macros;         // what the keystroke macros do differently
  // The dialogues' and the key reader's differences.
  ui::InteractionProfile interaction;
  // The command table, main menu and pause text of the command loop.
  const LoopProgram* loop;
  // A configuration file that cannot be read is named on the console
  // ("While loading ...") before the program ends.
  bool names_unreadable_configuration;
  // A hierarchy buffer, the derived sheet tables and the configured part
  // libraries (the worksheets' needs).
  bool worksheets;
  // The largest zoom scale the display driver is opened for.
  std::uint16_t max_scale;
  std::string_view incompatible_driver_message;
  std::string_view driver_failure_message;
  // Starts on a new, unnamed worksheet in the worksheet editor.
  bool starts_worksheet_editor;
  // The screen is redrawn once the input is started, before the first key.
  bool redraws_at_start;
  // A program's own editor outside the shell: `editor_setup` runs first in
  // initialisation, after the banner (its memory, services and commands);
  // `editor_begin` once the input runs, before the first key.
  void (*editor_setup)() = nullptr;
  void (*editor_begin)() = nullptr;
};

extern const ProgramProfile kTreskProfile;
extern const ProgramProfile kParsmithProfile;

struct ShellState {
  const ProgramProfile* profile = &kTreskProfile;
  CommandLine command_line;
  std::uint16_t program_segment = 0;

  Configuration config;
  SheetTables sheet_tables;
  // The configuration block, reused as the macro buffer once read.
  std::uint16_t macro_segment = 0;
  std::uint32_t macro_capacity_bytes = 0;
  std::uint16_t hierarchy_segment = 0;
  std::uint32_t hierarchy_capacity_bytes = 0;
  std::uint16_t driver_segment = 0;
  // What the display driver reports once graphics are on.
  std::uint16_t driver_buffer_segment = 0;
  std::uint16_t ScreenMaxX = 0;
  std::uint16_t ScreenMaxY = 0;
  // The home-directory prefix, length-prefixed in a 16-byte field.
  std::array<std::uint8_t, 16> LibraryDirectory{};
  CommandLoopState loop;
  // The running program's services, reached through ui::Services().
  std::unique_ptr<ui::ProgramServices> services;
};

ShellState& Shell();
// Forgets everything, the command loop and the services too (start, tests).
void ResetShell(const ProgramProfile& profile);

}  // namespace shell
