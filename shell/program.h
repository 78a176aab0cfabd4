// What the two programs share of their shell: which program is running and
// the state that start-up and initialisation build.
#pragma once

#include <cstdint>
#include <string_view>

#include "shell/command_line.h"
#include "shell/configuration.h"

namespace shell {

enum class ProgramKind : std::uint8_t { kTresk, kParsmith };

// The differences between the schematic editor's and the library editor's
// start-up.
struct ProgramProfile {
  ProgramKind kind;
  std::string_view banner;                // name and version line
  std::uint16_t load_size_paragraphs;     // what the program keeps of its block
  std::string_view macro_file;            // loaded after graphics start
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
  std::uint16_t hierarchy_fill = 0;
  std::uint16_t driver_segment = 0;
  // What the display driver reports once graphics are on.
  std::uint16_t driver_buffer_segment = 0;
  std::uint16_t ScreenMaxX = 0;
  std::uint16_t ScreenMaxY = 0;
  // The home-directory prefix, length-prefixed in a 16-byte field.
  std::array<std::uint8_t, 16> LibraryDirectory{};
};

ShellState& Shell();
// Forgets everything (between tests).
void ResetShell(const ProgramProfile& profile);

}  // namespace shell
