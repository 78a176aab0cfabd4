// The texts of the DOS error numbers and the console line that reports one.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace dos {

inline constexpr std::size_t kDosErrorTextWidth = 20;

// 19 texts of exactly 20 characters; entry 0 also stands for any number
// above 18.
extern const std::array<std::string_view, 19> DosErrorTexts;

std::string_view DosErrorText(std::uint8_t code);

// Writes CR LF "MSDOS Error #", the number in 3 characters, its 20-character
// text and CR LF to standard output, one character at a time. Nothing for 0.
void PrintDosError(std::uint8_t code);

}  // namespace dos
