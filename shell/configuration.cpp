/*
 * Parses a line-based configuration text into a Configuration that starts from the defaults and is
 * changed line by line. The first line with words must be the marker, and every later line is a
 * keyword followed by its words. The first bad line stops the parse and reports its number and a
 * reason, with no configuration. Sheet sizes are checked only after every line is read. This check
 * is why DeriveSheetTables and the buffer-size helpers can rely on a unit that is not 0 and on
 * margins that leave a drawing area.
 */
#include "shell/configuration.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace shell {
namespace {

// The marker is compared as its two words joined by one blank, so any run of blanks or tabs may
// separate them.
constexpr std::string_view kMarkerLine = "racod-configuration 1";

// Colours of the standard EGA palette by drawing role (see ColourTable).
constexpr std::array<std::uint8_t, kColourTableSize> kDefaultColours = {
    14,  // 0 part body and pins: yellow
    10,  // 1 pin numbers: light green
    11,  // 2 pin names: light cyan
    15,  // 3 part reference: white
    15,  // 4 part value: white
    7, 7, 7, 7, 7, 7, 7, 7,  // 5-12 part fields 1-8: light grey
    10,  // 13 wires: light green
    9,   // 14 buses: light blue
    10,  // 15 junctions: light green
    12,  // 16 power symbols: light red
    12,  // 17 power values: light red
    7,   // 18 sheet boxes, border and grid references: light grey
    15,  // 19 sheet names: white
    11,  // 20 sheet nets: light cyan
    13,  // 21 module port bodies: light magenta
    13,  // 22 module port names: light magenta
    15,  // 23 labels: white
    15,  // 24 text: white
    7,   // 25 dashed lines: light grey
    7,   // 26 title block lines: light grey
    15,  // 27 title block texts: white
    15,  // 28 prompt line, menus, coordinates: white
    8,   // 29 grid dots: dark grey
    0, 0,  // 30, 31 not used
};

SheetSizeTable DefaultSheetSizes() {
  SheetSizeTable table{};
  // Widths and heights use the same length unit as the margin and the unit row. Size A gives
  // (11000 − 2 × 500) / 100 × 10 = 1000 world units across and (8500 − 1000) / 100 × 10 = 750
  // down.
  table[kRowWidth] = {11000, 17000, 22000, 34000, 44000};
  table[kRowHeight] = {8500, 11000, 17000, 22000, 34000};
  table[kRowUnit] = {100, 100, 100, 100, 100};  // one world unit = 10 mils
  // Text sizes and factors of 60 mils give size 1: an 80-mil character cell.
  for (std::size_t row = kFirstDimensionRow; row <= kLastDimensionRow; ++row) {
    table[row] = {60, 60, 60, 60, 60};
  }
  table[kRowMargin] = {500, 500, 500, 500, 500};
  return table;
}

// The destination is zero-filled before the copy. A text exactly `size` long is stored with no
// terminating zero, which the strnlen readers allow for.
void CopyName(std::string_view text, char* destination, std::size_t size) {
  std::memset(destination, 0, size);
  std::memcpy(destination, text.data(), std::min(text.size(), size));
}

// Splits a line into words; a word in double quotes may hold blanks. A "#"
// outside quotes starts a comment.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& reason) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // A "#" starts a comment only at the start of a word, so "a#b" stays one word.
      break;
    } else if (c == '"') {
      // There is no escape inside quotes. `""` gives an empty word, and `"ab"cd` gives the two
      // words "ab" and "cd".
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) {
        reason = "a quoted text has no closing quote";
        return false;
      }
      words.emplace_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      std::size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') {
        ++end;
      }
      words.emplace_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

bool ReadNumber(const std::string& word, unsigned long low, unsigned long high,
                unsigned long& value) {
  const char* first = word.data();
  const char* last = first + word.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // The whole word must be digits within the inclusive range; a sign, a blank or any trailing
  // character fails.
  return error == std::errc() && end == last && value >= low && value <= high;
}

bool IsDosFileName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    // Only letters, digits and these marks pass, so a blank, a colon or a "/" makes the name fail.
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    std::string_view("._-$~!#%&()@^{}'`\\").find(c) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

std::string WrongCount(std::string_view keyword, std::string_view expected) {
  return "\"" + std::string(keyword) + "\" takes " + std::string(expected);
}

// Checks what the derived tables need: a world unit that is not 0 and a sheet
// whose usable extent is positive and fits the 16-bit world coordinates.
bool CheckSheetSizes(const SheetSizeTable& table, std::string& reason) {
  static constexpr char kLetters[] = "ABCDE";
  for (std::size_t s = 0; s < kSheetSizes; ++s) {
    const std::uint32_t k = table[kRowUnit][s];
    // Margins are taken from both sides, so each sheet loses twice the row's value in each
    // direction.
    const std::uint32_t margins = 2u * table[kRowMargin][s];
    const std::string size = std::string("size ") + kLetters[s];
    if (k == 0) {
      reason = size + ": the unit length (row 2) must not be 0";
      return false;
    }
    // Refusing margins that reach the width or height keeps the subtractions below, and those in
    // DeriveSheetTables, from wrapping.
    if (margins >= table[kRowWidth][s] || margins >= table[kRowHeight][s]) {
      reason = size + ": the margins (row 23) leave no drawing area";
      return false;
    }
    const std::uint32_t max_x = ((table[kRowWidth][s] - margins) / k) * 10;
    const std::uint32_t max_y = ((table[kRowHeight][s] - margins) / k) * 10;
    if (max_x == 0 || max_y == 0) {
      reason = size + ": the sheet is smaller than one world unit";
      return false;
    }
    // Anything wider or taller than 32767 world units is refused; with width 65535, unit 1 and no
    // margins, X would be 655350.
    if (max_x > 32767 || max_y > 32767) {
      reason = size + ": the sheet is larger than 32767 world units";
      return false;
    }
  }
  return true;
}

}  // namespace

std::string_view Configuration::Driver() const {
  return {DriverName.data(), ::strnlen(DriverName.data(), DriverName.size())};
}

std::string_view Configuration::Printer() const {
  return {PrinterName.data(), ::strnlen(PrinterName.data(), PrinterName.size())};
}

Configuration DefaultConfiguration() {
  Configuration config;
  CopyName("EGADRV.DRV", config.DriverName.data(), config.DriverName.size());
  CopyName("PRINTDRV.DRV", config.PrinterName.data(), config.PrinterName.size());
  config.MacroBufferBytes = 16384;
  config.HierarchyBufferBytes = 2048;
  config.ColourTable = kDefaultColours;
  for (std::size_t i = 0; i < kPartFieldCount; ++i) {
    const std::string name = "Part Field " + std::to_string(i + 1);
    CopyName(name, config.FieldNames[i].data(), kPartFieldNameSize);
  }
  config.SheetSizes = DefaultSheetSizes();
  return config;
}

ConfigurationResult ParseConfiguration(std::string_view text) {
  ConfigurationResult result;
  // Every setting a line does not name keeps its default.
  Configuration config = DefaultConfiguration();
  bool marker_seen = false;
  bool libraries_named = false;
  int sheet_line = 0;
  std::vector<std::string> words;
  std::string reason;
  int line_number = 0;

  // Any failure drops the configuration built so far and returns the line number with its reason.
  auto fail = [&](int line, std::string why) {
    result.configuration.reset();
    result.fault = {line, std::move(why)};
    return result;
  };

  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;

    for (char c : line) {
      // Tab and carriage return are allowed; any other byte below 0x20, such as a form feed, fails
      // the line.
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') {
        return fail(line_number, "the line holds a control character");
      }
    }
    if (!SplitWords(line, words, reason)) return fail(line_number, reason);
    // Blank and comment-only lines are skipped even before the marker, so comments may come ahead
    // of it.
    if (words.empty()) {
      if (end == text.size()) break;
      continue;
    }

    const std::string& keyword = words[0];
    if (!marker_seen) {
      if (words.size() != 2 || keyword + " " + words[1] != kMarkerLine) {
        return fail(line_number, "the first line must be \"" + std::string(kMarkerLine) + "\"");
      }
      marker_seen = true;
      continue;
    }

    // Both numbers are reset for each line.
    unsigned long a = 0, b = 0;
    if (keyword == "driver") {
      if (words.size() != 2) return fail(line_number, WrongCount(keyword, "one file name"));
      if (words[1].size() > kDriverNameSize || !IsDosFileName(words[1])) {
        return fail(line_number, "the driver name must be a file name of at most 16 characters");
      }
      CopyName(words[1], config.DriverName.data(), kDriverNameSize);
    } else if (keyword == "printer") {
      if (words.size() != 2) return fail(line_number, WrongCount(keyword, "one file name"));
      if (words[1].size() > kDriverNameSize || !IsDosFileName(words[1])) {
        return fail(line_number, "the printer name must be a file name of at most 16 characters");
      }
      config.PrinterName.fill(0);
      CopyName(words[1], config.PrinterName.data(), kDriverNameSize);
    } else if (keyword == "macro-buffer" || keyword == "hierarchy-buffer") {
      if (words.size() != 2) return fail(line_number, WrongCount(keyword, "one number"));
      if (!ReadNumber(words[1], 0, 65535, a)) {
        return fail(line_number, "the size must be a number from 0 to 65535 bytes");
      }
      (keyword == "macro-buffer" ? config.MacroBufferBytes : config.HierarchyBufferBytes) =
          static_cast<std::uint16_t>(a);
    } else if (keyword == "memory-kib") {
      // Only values from 256 to 640 are accepted.
      if (words.size() != 2 || !ReadNumber(words[1], 256, 640, a)) {
        return fail(line_number, "\"memory-kib\" takes a number from 256 to 640");
      }
      config.MemoryKib = static_cast<std::uint16_t>(a);
    } else if (keyword == "mono-colour") {
      // The two values are case-sensitive, so "Amber" fails.
      if (words.size() != 2 || (words[1] != "white" && words[1] != "amber")) {
        return fail(line_number, "\"mono-colour\" takes white or amber");
      }
      config.MonoColour =
          words[1] == "amber" ? host::MonochromeColour::kAmber : host::MonochromeColour::kWhite;
    } else if (keyword == "colour") {
      if (words.size() != 3) return fail(line_number, WrongCount(keyword, "a role and a colour"));
      // The range check keeps the role a valid index into ColourTable.
      if (!ReadNumber(words[1], 0, kColourTableSize - 1, a)) {
        return fail(line_number, "the colour role must be a number from 0 to 31");
      }
      if (!ReadNumber(words[2], 0, 255, b)) {
        return fail(line_number, "the colour must be a number from 0 to 255");
      }
      config.ColourTable[a] = static_cast<std::uint8_t>(b);
    } else if (keyword == "field") {
      if (words.size() != 3) return fail(line_number, WrongCount(keyword, "a number and a name"));
      // Field numbers start at 1 and are stored at index a − 1.
      if (!ReadNumber(words[1], 1, kPartFieldCount, a)) {
        return fail(line_number, "the field number must be from 1 to 8");
      }
      if (words[2].size() > kPartFieldNameSize) {
        return fail(line_number, "a field name has at most 16 characters");
      }
      CopyName(words[2], config.FieldNames[a - 1].data(), kPartFieldNameSize);
    } else if (keyword == "sheet") {
      // A sheet line has exactly seven words: the keyword, a row number and one value for each
      // size A to E.
      if (words.size() != 2 + kSheetSizes) {
        return fail(line_number, WrongCount(keyword, "a row number and five values (A to E)"));
      }
      // A later line for the same row replaces the earlier values.
      if (!ReadNumber(words[1], 0, kSheetSizeRows - 1, a)) {
        return fail(line_number, "the sheet row must be a number from 0 to 31");
      }
      for (std::size_t s = 0; s < kSheetSizes; ++s) {
        if (!ReadNumber(words[2 + s], 0, 65535, b)) {
          return fail(line_number, "a sheet value must be a number from 0 to 65535");
        }
        config.SheetSizes[a][s] = static_cast<std::uint16_t>(b);
      }
      // A failed sheet check is reported at the last sheet line read. Only sheet lines change the
      // table, and the defaults pass, so such a line always exists when the check fails.
      sheet_line = line_number;
    } else if (keyword == "library") {
      if (words.size() != 2 || !IsDosFileName(words[1]) || words[1].size() > 64) {
        return fail(line_number, "\"library\" takes one file name");
      }
      // The first library line discards the libraries held before it; each later one appends.
      if (!libraries_named) config.Libraries.clear();
      libraries_named = true;
      // The count is checked before appending, so the 33rd library line fails.
      if (config.Libraries.size() == kMaxLibraries) {
        return fail(line_number, "at most 32 libraries can be loaded");
      }
      config.Libraries.push_back(words[1]);
    } else {
      return fail(line_number, "unknown keyword \"" + keyword + "\"");
    }
    // Stops after a last line that has no trailing newline.
    if (end == text.size()) break;
  }

  if (!marker_seen) return fail(1, "the first line must be \"" + std::string(kMarkerLine) + "\"");
  if (!CheckSheetSizes(config.SheetSizes, reason)) return fail(sheet_line, reason);
  result.configuration = std::move(config);
  return result;
}

SheetTables DeriveSheetTables(const SheetSizeTable& table) {
  SheetTables tables;
  for (std::size_t s = 0; s < kSheetSizes; ++s) {
    const std::uint32_t k = table[kRowUnit][s];
    if (k == 0) continue;  // refused when the configuration is read
    const std::uint32_t margins = 2u * table[kRowMargin][s];
    const std::uint32_t width = table[kRowWidth][s];
    const std::uint32_t height = table[kRowHeight][s];
    // With the default size A this gives MaxX 1000 and MaxY 750.
    tables.Extents[s].MaxX = static_cast<std::uint16_t>(((width - margins) / k) * 10);
    tables.Extents[s].MaxY = static_cast<std::uint16_t>(((height - margins) / k) * 10);
    tables.SizeDimensions[kRowUnit][s] = static_cast<std::uint16_t>(k);
    for (std::size_t row = kFirstDimensionRow; row <= kLastDimensionRow; ++row) {
      // A dimension d gives ((d × 10) / unit + 2) / 6, so 60 gives 1, 90 gives 1 and 120 gives 2.
      // A result of 0, which 0 itself gives, is raised to 1.
      const std::uint32_t value = ((std::uint32_t{table[row][s]} * 10) / k + 2) / 6;
      tables.SizeDimensions[row][s] =
          static_cast<std::uint16_t>(std::clamp<std::uint32_t>(value, 1, 65535));
    }
  }
  return tables;
}

std::uint16_t MacroBufferParagraphs(std::uint16_t configured_bytes) {
  // Bytes below kMinimumMacroBuffer are raised to it, and the total is rounded up to whole
  // paragraphs: 16385 bytes need 1025.
  const std::uint32_t bytes = std::max<std::uint32_t>(configured_bytes, kMinimumMacroBuffer);
  return static_cast<std::uint16_t>((bytes + 15) / 16);
}

// 2048 bytes give 128 paragraphs, 2049 give 129, and 0 gives 1.
std::uint16_t HierarchyBufferParagraphs(std::uint16_t configured_bytes) {
  // At least one paragraph, so that the buffer's first byte exists.
  return static_cast<std::uint16_t>(std::max<std::uint32_t>((configured_bytes + 15u) / 16u, 1u));
}

}  // namespace shell
