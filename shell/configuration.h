// The installation's configuration: what the configuration overlay supplies.
//
// The programs read it from the plain-text file "RACOD.OVL" in the working
// directory (format in README.md and data/RACOD.OVL); with no file they use
// the built-in defaults below. The values and the checks are those of the
// configuration record: driver file name, macro and hierarchy buffer sizes,
// the 32 colours by drawing role, the 8 part-field names, the sheet-size
// table, and the part libraries to load.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/hercules/monochrome_monitor.h"

namespace shell {

inline constexpr std::size_t kDriverNameSize = 16;
inline constexpr std::size_t kColourTableSize = 32;
inline constexpr std::size_t kPartFieldCount = 8;
inline constexpr std::size_t kPartFieldNameSize = 16;
inline constexpr std::size_t kSheetSizeRows = 32;
inline constexpr std::size_t kSheetSizes = 5;  // A to E
inline constexpr std::size_t kMaxLibraries = 32;
inline constexpr std::uint16_t kMinimumMacroBuffer = 8192;
inline constexpr std::uint16_t kDefaultMemoryKib = 596;

// Rows of the sheet-size table that the programs read.
inline constexpr std::size_t kRowWidth = 0;
inline constexpr std::size_t kRowHeight = 1;
inline constexpr std::size_t kRowUnit = 2;  // k: ten times one world unit in mils
inline constexpr std::size_t kFirstDimensionRow = 3;
inline constexpr std::size_t kLastDimensionRow = 21;
inline constexpr std::size_t kRowMargin = 23;

// SheetSizeTable[row][size], mils, as the record lays it out row-major.
using SheetSizeTable = std::array<std::array<std::uint16_t, kSheetSizes>, kSheetSizeRows>;
using PartFieldNames = std::array<std::array<char, kPartFieldNameSize>, kPartFieldCount>;

struct Configuration {
  std::array<char, kDriverNameSize> DriverName{};  // zero-terminated unless all 16 used
  // The printer module, found as the display driver is; "none" for none.
  std::array<char, kDriverNameSize> PrinterName{};
  std::uint16_t MacroBufferBytes = 0;
  std::uint16_t HierarchyBufferBytes = 0;
  std::array<std::uint8_t, kColourTableSize> ColourTable{};
  PartFieldNames FieldNames{};
  SheetSizeTable SheetSizes{};
  std::vector<std::string> Libraries;  // at most 32, loaded in this order
  // Host: the free conventional memory the machine boots with.
  std::uint16_t MemoryKib = kDefaultMemoryKib;
  // Host: the phosphor of the monochrome monitor (Hercules, AT&T 6300).
  host::MonochromeColour MonoColour = host::MonochromeColour::kWhite;

  std::string_view Driver() const;
  std::string_view Printer() const;
};

Configuration DefaultConfiguration();

// A configuration that could not be understood: the line (1-based; 0 when
// the fault is not on one line) and what is wrong with it.
struct ConfigurationFault {
  int line = 0;
  std::string reason;
};

struct ConfigurationResult {
  std::optional<Configuration> configuration;
  ConfigurationFault fault;
};

// Reads the text of a configuration file. Values it does not name keep their
// defaults; anything it cannot understand, or a value that would make the
// sheet tables meaningless, is a fault.
ConfigurationResult ParseConfiguration(std::string_view text);

// The derived tables, computed once at start-up in unsigned 32-bit
// arithmetic with truncating divisions.
struct SheetExtent {
  std::uint16_t MaxX = 0;
  std::uint16_t MaxY = 0;
};

struct SheetTables {
  std::array<SheetExtent, kSheetSizes> Extents{};
  // SizeDimensions[row][size] for rows 3-21; row 2 holds k itself so that a
  // size's rows 2-21 can be copied as one column. Never 0 in rows 3-21.
  std::array<std::array<std::uint16_t, kSheetSizes>, kLastDimensionRow + 1> SizeDimensions{};
};

SheetTables DeriveSheetTables(const SheetSizeTable& table);

// The macro buffer the configuration asks for, raised to the minimum and
// rounded up to whole paragraphs.
std::uint16_t MacroBufferParagraphs(std::uint16_t configured_bytes);
std::uint16_t HierarchyBufferParagraphs(std::uint16_t configured_bytes);

}  // namespace shell
