/*
 * Gathers four memory figures and shows them in a popup list titled "Conditions", with letter
 * selection off. The figures are the object list's bytes in use, the free space after the
 * hierarchy's stacked names, the free space after the macros held, and DOS free memory.
 */
#include "shell/conditions.h"

#include <algorithm>
#include <string_view>

#include "sheets/hierarchy.h"
#include "shell/program.h"
#include "dos/dos_services.h"
#include "dos/number_format.h"
#include "ui/popup_list.h"
#include "ui/program_services.h"
#include "worksheet/object_list.h"

namespace shell {
std::string LastDigits(std::uint32_t value, std::size_t digits) {
  const std::string_view text = dos::FormatLong10(value);
  // The ten-place text is cut to its last `digits` characters, so a larger value loses its leading
  // digits: 1234567 with 6 digits shows "234567".
  return std::string(text.substr(text.size() - digits));
}

std::uint32_t FreeBytes(std::uint32_t capacity, std::uint32_t used) {
  // Used amounts at or above the capacity give 0 rather than wrapping: a capacity of 2048 with
  // 3000 used gives 0.
  return capacity > used ? capacity - used : 0;
}

std::array<std::string, 4> ConditionsLines(const ConditionsValues& values) {
  return {
      "Worksheet Memory Size  " + LastDigits(values.worksheet_bytes, 6) + " bytes",
      "Free Hierarchy Buffer   " + LastDigits(values.free_hierarchy_bytes, 5) + " bytes",
      "Free Macro Buffer       " + LastDigits(values.free_macro_bytes, 5) + " bytes",
      "Free System Memory     " + LastDigits(values.free_system_bytes, 6) + " bytes",
  };
}

ConditionsValues CurrentConditions() {
  const ShellState& shell = Shell();
  ConditionsValues values;
  values.worksheet_bytes = worksheet::List().used;
  values.free_hierarchy_bytes = FreeBytes(shell.hierarchy_capacity_bytes, sheets::Hierarchy().CurrentNameOffset);
  values.free_macro_bytes = FreeBytes(shell.macro_capacity_bytes, ui::Services().MacroBufferFill());
  // The DOS figure is a count of 16-byte paragraphs. Widening it to 32 bits before multiplying
  // keeps 65535 × 16 from wrapping.
  values.free_system_bytes = std::uint32_t{dos::FreeMemory()} * 16;
  return values;
}

void ConditionsCommand() {
  const std::array<std::string, 4> lines = ConditionsLines(CurrentConditions());
  // The views point into `lines`, which lives until PopupList returns.
  const std::array<std::string_view, 4> items = {lines[0], lines[1], lines[2], lines[3]};
  ui::PopupList(items, ui::LetterSelect::kOff, "Conditions");
}

}  // namespace shell
