// The hardcopy settings of the run and their hand-over to the printer
// module, which print screen uses as well.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/printer/printer_interface.h"

namespace hardcopy {

inline constexpr std::string_view kDefaultPrintFile = "HARDCOPY.PRN";

struct HardcopySettings {
  printer::PrintDestination Destination = printer::PrintDestination::kPrinter;
  printer::FileMode Mode = printer::FileMode::kReplaced;
  printer::PaperWidth Paper = printer::PaperWidth::kNarrow;
  std::string PrintFile{kDefaultPrintFile};
  // A page of a fixed size in points instead of the paper (0: the paper),
  // its margin, and the dots per inch of PNG output (0: the module's).
  std::uint16_t PageWidthPoints = 0;
  std::uint16_t PageHeightPoints = 0;
  std::uint16_t MarginPoints = 0;
  std::uint16_t PngDotsPerInch = 0;
};

HardcopySettings& Settings();
void ResetHardcopySettings();

// Writes the settings into the module's settings record (when a module is
// bound).
void HandOverSettings();

}  // namespace hardcopy
