// The command tail: "/" switches and one start-up word.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

inline constexpr std::uint8_t kTrue = 0xFF;
inline constexpr std::uint8_t kFalse = 0x00;
inline constexpr std::size_t kStartupNameSize = 128;

struct CommandLine {
  // One boolean byte per letter A to Z, set by "/X".
  std::array<std::uint8_t, 26> SwitchFlags{};
  // The last word that is not a switch, zero-filled.
  std::array<char, kStartupNameSize> StartupName{};

  bool Switch(char letter) const { return (SwitchFlags[letter - 'A'] & 1) != 0; }
  std::string_view Name() const;
};

// Scans a DOS command tail (without its carriage return). Blanks separate
// words, tabs do not; each "/" takes exactly one following character as a
// switch letter.
CommandLine ScanCommandTail(std::string_view tail);

// The tail DOS would have built from the host's arguments: the words joined
// by blanks after a leading blank, at most 126 characters.
std::string CommandTailFromArguments(int argc, char** argv);

}  // namespace shell
