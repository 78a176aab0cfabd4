/*
 * Keeps one settings record for the run, reset by assigning a default-constructed record, and
 * copies it field by field into the printer module's own settings record when one is bound.
 */
#include "hardcopy/hardcopy_settings.h"

#include <algorithm>

#include "hardcopy/printer_binding.h"

namespace hardcopy {

HardcopySettings& Settings() {
  static HardcopySettings settings;
  return settings;
}

void ResetHardcopySettings() { Settings() = HardcopySettings{}; }

void HandOverSettings() {
  if (Printer().settings == nullptr) return;
  printer::PrintSettings& to = *Printer().settings;
  const HardcopySettings& from = Settings();
  // Clearing the module's record first leaves every field not copied below at its default.
  to = printer::PrintSettings{};
  to.destination = from.Destination;
  to.file_mode = from.Mode;
  to.paper = from.Paper;
  // At most size() - 1 characters are copied, so a 13-byte name buffer takes at most 12 and its
  // last byte stays as the cleared record left it.
  const std::size_t length = std::min(from.PrintFile.size(), to.file_name.size() - 1);
  std::copy_n(from.PrintFile.begin(), length, to.file_name.begin());
  to.page_width_points = from.PageWidthPoints;
  to.page_height_points = from.PageHeightPoints;
  to.margin_points = from.MarginPoints;
  to.png_dots_per_inch = from.PngDotsPerInch;
}

}  // namespace hardcopy
