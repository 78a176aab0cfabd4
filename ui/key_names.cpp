/*
 * Holds the 128 key names and a table from extended-key scan codes to name indices, and turns
 * keyboard input into KeyCodes. A character below 20h, other than the four kept as they are, and
 * every scan code become 100h plus a name index. KeyName and LookupKeyName therefore translate
 * between a code's low byte and its name: 17Ch has low byte 7Ch, "D". The scan table is filled by
 * a constexpr builder.
 */
#include "ui/key_names.h"

namespace ui {

const std::array<std::string_view, kKeyNameCount> KeyNameTable = {
    "",       "^A",     "^B",     "^C",     "^D",      "^E",       "^F",       "^G",
    "RUBOUT", "^I",     "^J",     "^K",     "^L",      "ENTER",    "^N",       "^O",
    "^P",     "^Q",     "^R",     "^S",     "^T",      "^U",       "^V",       "^W",
    "^X",     "^Y",     "^Z",     "ESC",    "^\\",     "^]",       "^^",       "^_",
    "\\0",    "\\1",    "\\2",    "\\3",    "\\4",     "\\5",      "\\6",      "\\7",
    "\\8",    "\\9",    "\\-",    "\\=",    "\\A",     "\\B",      "\\C",      "\\D",
    "\\E",    "\\F",    "\\G",    "\\H",    "\\I",     "\\J",      "\\K",      "\\L",
    "\\M",    "\\N",    "\\O",    "\\P",    "\\Q",     "\\R",      "\\S",      "\\T",
    "\\U",    "\\V",    "\\W",    "\\X",    "\\Y",     "\\Z",      "F1",       "F2",
    "F3",     "F4",     "F5",     "F6",     "F7",      "F8",       "F9",       "F10",
    "^F1",    "^F2",    "^F3",    "^F4",    "^F5",     "^F6",      "^F7",      "^F8",
    "^F9",    "^F10",   "SHIFT-F1", "SHIFT-F2", "SHIFT-F3", "SHIFT-F4", "SHIFT-F5", "SHIFT-F6",
    "SHIFT-F7", "SHIFT-F8", "SHIFT-F9", "SHIFT-F10", "\\F1", "\\F2", "\\F3", "\\F4",
    "\\F5",   "\\F6",   "\\F7",   "\\F8",   "\\F9",    "\\F10",    "BACK TAB", "DEL",
    "END",    "HOME",   "INS",    "MMB",    "PGDN",    "PGUP",     "^LEFT",    "^PGDN",
    "^PGUP",  "^RIGHT", "MACROEND", "MACROBREAK", "D", "L",       "R",        "U",
};

namespace {

// Every entry starts at 0, the empty name index, so any scan code not set below maps to KeyCode
// 100h. Each assignment pairs a scan code with a KeyNameTable index.
constexpr std::array<std::uint8_t, kScanCodeCount> BuildScanCodeTable() {
  std::array<std::uint8_t, kScanCodeCount> table{};
  table[0x0F] = 0x6E;  // Shift-Tab: BACK TAB
  // Alt with a letter: the scan codes of the letter keys, A to Z.
  constexpr std::uint8_t kLetterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,
                                             0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31,
                                             0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16,
                                             0x2F, 0x11, 0x2D, 0x15, 0x2C};
  // Letter i in the list gets index 2Ch+i: the first scan code gives 2Ch, "\A", and the last gives
  // 45h, "\Z".
  for (std::uint8_t i = 0; i < 26; ++i) table[kLetterScans[i]] = static_cast<std::uint8_t>(0x2C + i);
  // Alt with 1-9, 0, "-", "=": 78h-83h.
  for (std::uint8_t i = 0; i < 9; ++i) table[0x78 + i] = static_cast<std::uint8_t>(0x21 + i);
  // Alt-1 to Alt-9 above took 78h-80h to indices 21h-29h, "\1" to "\9". Alt-0 follows at 81h but
  // gets 20h, "\0", which comes before them in the name table.
  table[0x81] = 0x20;  // Alt-0
  table[0x82] = 0x2A;  // Alt-minus
  table[0x83] = 0x2B;  // Alt-equals
  // Four blocks of ten: F1 at 3Bh gets 46h, Shift-F1 at 54h gets 5Ah, Ctrl-F1 at 5Eh gets 50h and
  // Alt-F1 at 68h gets 64h. The name order (F, ^F, SHIFT-F, \F) therefore differs from the scan
  // order.
  for (std::uint8_t i = 0; i < 10; ++i) {
    table[0x3B + i] = static_cast<std::uint8_t>(0x46 + i);  // F1-F10
    table[0x54 + i] = static_cast<std::uint8_t>(0x5A + i);  // Shift-F1-F10
    table[0x5E + i] = static_cast<std::uint8_t>(0x50 + i);  // Ctrl-F1-F10
    table[0x68 + i] = static_cast<std::uint8_t>(0x64 + i);  // Alt-F1-F10
  }
  table[0x47] = 0x71;  // HOME
  // The arrows get the one-letter names U, L, R and D at 7Fh, 7Dh, 7Eh and 7Ch, which yield the
  // cursor KeyCodes 17Fh, 17Dh, 17Eh and 17Ch.
  table[0x48] = 0x7F;  // U
  table[0x49] = 0x75;  // PGUP
  table[0x4B] = 0x7D;  // L
  table[0x4D] = 0x7E;  // R
  table[0x4F] = 0x70;  // END
  table[0x50] = 0x7C;  // D
  table[0x51] = 0x74;  // PGDN
  table[0x52] = 0x72;  // INS
  table[0x53] = 0x6F;  // DEL
  table[0x73] = 0x76;  // ^LEFT
  table[0x74] = 0x79;  // ^RIGHT
  table[0x75] = 0x7A;  // Ctrl-End: MACROEND
  table[0x76] = 0x77;  // ^PGDN
  table[0x77] = 0x7B;  // Ctrl-Home: MACROBREAK
  table[0x84] = 0x78;  // ^PGUP
  return table;
}

}  // namespace

const std::array<std::uint8_t, kScanCodeCount> ScanCodeTable = BuildScanCodeTable();

std::string_view KeyName(std::size_t index) {
  return index < KeyNameTable.size() ? KeyNameTable[index] : std::string_view{};
}

std::optional<std::size_t> LookupKeyName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  // Starts at 1 so the empty entry 0 never matches. The comparison is exact: "enter" fails where
  // "ENTER" gives 0Dh.
  for (std::size_t i = 1; i < KeyNameTable.size(); ++i) {
    if (KeyNameTable[i] == name) return i;
  }
  return std::nullopt;
}

KeyCode KeyFromCharacter(std::uint8_t character) {
  switch (character) {
    case kKeyCtrlC:
    case kKeyBackspace:
    case kKeyEnter:
    case kKeyEsc:
      return character;
    default:
      // Tab (9) becomes 109h, kKeyTab, named "^I", and Ctrl-A (1) becomes 101h. Characters from
      // 20h up, 7Fh and above included, pass through unchanged.
      return character < 0x20 ? static_cast<KeyCode>(kKeyExtended + character) : character;
  }
}

KeyCode KeyFromScanCode(std::uint8_t scan_code) {
  // Scan codes past 84h are treated like unmapped ones and give 100h (index 0) instead of reading
  // past the table.
  const std::uint8_t index = scan_code < ScanCodeTable.size() ? ScanCodeTable[scan_code] : 0;
  return static_cast<KeyCode>(kKeyExtended + index);
}

}  // namespace ui
