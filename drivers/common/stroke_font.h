// The StrokeFont of every driver: 128 glyphs indexed by the character code
// with bit 7 cleared, each a list of 16-bit stroke words ended by a zero
// word. A stroke word holds a signed dx in its low byte and a 7-bit signed
// dy in bits 8-14 (upwards is negative); bit 15 set means draw a line by
// (dx, dy), clear means move the pen by it. Offsets are multiplied by the
// text size.
//
// Codes 00h-15h are the drawing symbols of part bodies; 16h-20h are blank;
// every glyph from 16h on ends with the pen 8 units right of its start, and
// capitals are 7 units high above the baseline.
#pragma once

#include <cstdint>

namespace drivers {

// The zero-terminated stroke words of the glyph of `code` (bit 7 ignored).
const std::uint16_t* StrokeGlyph(std::uint8_t code);

constexpr bool StrokeDraws(std::uint16_t word) { return (word & 0x8000) != 0; }
constexpr int StrokeDx(std::uint16_t word) { return static_cast<std::int8_t>(word & 0xFF); }
constexpr int StrokeDy(std::uint16_t word) {
  const int dy = (word >> 8) & 0x7F;
  return dy >= 0x40 ? dy - 0x80 : dy;
}
constexpr std::uint16_t StrokeWord(bool draw, int dx, int dy) {
  return static_cast<std::uint16_t>((draw ? 0x8000 : 0) | ((dy & 0x7F) << 8) | (dx & 0xFF));
}

}  // namespace drivers
