/*
 * Implements the name rules the library tables share: a 5-bit hash that picks one of 32 chains,
 * the order names keep inside a chain, a numeric key for library order, and the home-directory and
 * extension rules for file names.
 */
#include "partlib/library_format.h"

namespace partlib {

// Entry i holds 13 i mod 32, so each hash step is one lookup and one add; entry 3 holds 39 mod 32
// = 7.
const std::array<std::uint8_t, 32> kHashMultiples = [] {
  std::array<std::uint8_t, 32> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(13 * i % 32);
  return table;
}();

std::uint8_t NameHash(std::string_view name) {
  std::uint8_t h = 0;
  for (const char c : name) {
    // The mask with 31 takes the sum mod 32: for "A" (65), starting from h = 0, (0 + 65) & 31 = 1.
    h = static_cast<std::uint8_t>((kHashMultiples[h] + static_cast<std::uint8_t>(c)) & 31);
  }
  return h;
}

std::strong_ordering ChainOrder(std::string_view a, std::string_view b) {
  // Length decides first, so "AB" is greater than "Z".
  if (a.size() != b.size()) return a.size() <=> b.size();
  // char_traits<char> compares as unsigned bytes.
  const int difference = a.compare(b);
  return difference <=> 0;
}

std::uint32_t NumericKey(std::string_view name) {
  std::uint32_t key = 0;
  for (const char c : name) {
    // Non-digits are skipped, so "R12C3" gives 1223.
    if (c >= '0' && c <= '9') key = key * 10u + static_cast<std::uint32_t>(c - '0');
  }
  return key;
}

bool HasDigit(std::string_view name) {
  for (const char c : name) {
    if (c >= '0' && c <= '9') return true;
  }
  return false;
}

std::string WithHomeDirectory(std::string_view name) {
  const bool rooted = !name.empty() && name[0] == '\\';
  const bool has_drive = name.size() >= 2 && name[1] == ':';
  // "\X" and "C:X" are returned unchanged, while "PARTS.LIB" becomes "Racod\PARTS.LIB".
  if (rooted || has_drive) return std::string(name);
  return std::string(kHomeDirectory) + std::string(name);
}

std::string ReplaceExtension(std::string_view name, std::string_view extension) {
  // Look back over at most four characters, and never past the start of the
  // file name itself: a dot in a folder name is not an extension.
  std::size_t keep = name.size();
  // For "PARTS.LIB" the dot lies four back, giving PARTS.BAK. For "X.D\Y" the scan stops at the
  // backslash, giving X.D\Y.BAK.
  for (std::size_t back = 1; back <= 4 && back <= name.size(); ++back) {
    const char c = name[name.size() - back];
    if (c == '\\' || c == ':') break;
    if (c == '.') {
      keep = name.size() - back;
      break;
    }
  }
  return std::string(name.substr(0, keep)) + std::string(extension);
}

}  // namespace partlib
