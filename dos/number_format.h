// Right-aligned, blank-padded decimal texts in fixed widths.
//
// All four formatters write a length-prefixed string into one shared buffer;
// a caller copies the characters it needs before the next call. The returned
// view looks at that buffer.
#pragma once

#include <cstdint>
#include <string_view>

namespace dos {

std::string_view FormatByte3(std::uint8_t value);     // "  7"
std::string_view FormatWord5(std::uint16_t value);    // "40000"
std::string_view FormatSigned6(std::int16_t value);   // "-    5", "+  123"
std::string_view FormatLong10(std::uint32_t value);   // "     40000"

// The shared buffer in its counted form: a length byte, then the characters.
const std::uint8_t* NumberBuffer();

}  // namespace dos
