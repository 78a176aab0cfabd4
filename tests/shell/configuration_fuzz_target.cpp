// Fuzz target for the RACOD.OVL reader: any bytes, read as the text of a
// configuration file.
//
// Whatever the input, the reader either gives a configuration or a fault
// naming a line of the text and a reason. A configuration it gives must be
// one the programs can start with: at most 32 libraries, a memory size the
// machine boots with, a driver name that fits its field, and sheet tables
// whose every size has a unit and dimensions that are never 0.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "shell/configuration.h"
#include "tests/support/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const shell::ConfigurationResult result = shell::ParseConfiguration(text);
  if (!result.configuration) {
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    Require(!result.fault.reason.empty());
    Require(result.fault.line >= 0 && result.fault.line <= lines);
    return 0;
  }
  const shell::Configuration& config = *result.configuration;
  Require(config.Libraries.size() <= shell::kMaxLibraries);
  Require(config.MemoryKib >= 256 && config.MemoryKib <= 640);
  Require(config.Driver().size() <= shell::kDriverNameSize);
  Require(shell::MacroBufferParagraphs(config.MacroBufferBytes) * 16u >=
          shell::kMinimumMacroBuffer);
  Require(shell::HierarchyBufferParagraphs(config.HierarchyBufferBytes) >= 1);
  const shell::SheetTables tables = shell::DeriveSheetTables(config.SheetSizes);
  for (std::size_t s = 0; s < shell::kSheetSizes; ++s) {
    Require(tables.SizeDimensions[shell::kRowUnit][s] != 0);
    for (std::size_t row = shell::kFirstDimensionRow; row <= shell::kLastDimensionRow; ++row) {
      Require(tables.SizeDimensions[row][s] != 0);
    }
  }
  return 0;
}
