// The BitmapFont of every driver: 96 glyphs for the characters 20h-7Fh, 8
// bytes each, the first byte the bottom row of the cell, bit 7 the leftmost
// pixel. A glyph is drawn upwards from its baseline row (rows y, y-1, ...,
// y-7), descenders included, so a character occupies the 8 x 8 cell above
// and including the baseline row.
#pragma once

#include <array>
#include <cstdint>

namespace drivers {

inline constexpr std::uint8_t kBitmapFontFirst = 0x20;
using BitmapGlyph = std::array<std::uint8_t, 8>;
using BitmapFontTable = std::array<BitmapGlyph, 96>;

extern const BitmapFontTable kBitmapFont;

// The glyph of a character code 20h-7Fh (the caller strips bit 7 and skips
// codes below 20h).
inline const BitmapGlyph& BitmapGlyphOf(std::uint8_t code) {
  return kBitmapFont[static_cast<std::size_t>(code - kBitmapFontFirst)];
}

}  // namespace drivers
