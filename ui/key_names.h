// Key codes and their names.
//
// A KeyCode is 16 bits: 3, 8, 13 and 27 stay as they are, 20h-FEh are typed
// characters, and every other key is 100h plus its index in KeyNameTable.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ui {

using KeyCode = std::uint16_t;

inline constexpr KeyCode kKeyCtrlC = 3;
inline constexpr KeyCode kKeyBackspace = 8;
inline constexpr KeyCode kKeyEnter = 13;
inline constexpr KeyCode kKeyEsc = 27;
inline constexpr KeyCode kKeyExtended = 0x100;
inline constexpr KeyCode kKeyTab = 0x109;
inline constexpr KeyCode kKeyMiddleButton = 0x173;
inline constexpr KeyCode kKeyMacroEnd = 0x17A;
inline constexpr KeyCode kKeyMacroBreak = 0x17B;
inline constexpr KeyCode kKeyCursorDown = 0x17C;
inline constexpr KeyCode kKeyCursorLeft = 0x17D;
inline constexpr KeyCode kKeyCursorRight = 0x17E;
inline constexpr KeyCode kKeyCursorUp = 0x17F;
inline constexpr KeyCode kNoKey = 0xFFFF;

inline constexpr std::size_t kKeyNameCount = 128;

// 128 names indexed 0 to 7Fh; entry 0 is empty.
extern const std::array<std::string_view, kKeyNameCount> KeyNameTable;

// Name index of every extended scan code 0 to 84h; 0 where unmapped.
inline constexpr std::size_t kScanCodeCount = 0x85;
extern const std::array<std::uint8_t, kScanCodeCount> ScanCodeTable;

std::string_view KeyName(std::size_t index);
// Exact match against the stored upper-case names.
std::optional<std::size_t> LookupKeyName(std::string_view name);

// The key a character from the keyboard stands for: control characters other
// than ^C, Backspace, Enter and Esc become 100h + their code.
KeyCode KeyFromCharacter(std::uint8_t character);
// The key of an extended key's scan code (the byte after the 0 prefix).
KeyCode KeyFromScanCode(std::uint8_t scan_code);

}  // namespace ui
