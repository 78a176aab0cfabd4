// The text screen's font: 256 glyphs of 8 x 14 pixels in the PC character
// set's order, designed for this host.
//
// The printable ASCII glyphs (20h-7Eh) are drawn by hand in text_font.cpp.
// The line-drawing, shade and block characters (B0h-DFh) are built from a
// table of which of the four sides each line runs to, single or double. 00h,
// 20h and FFh are blank; every other code shows a small hollow box, so a
// character nobody designed is visible as such.
#pragma once

#include <array>
#include <cstdint>

namespace host {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 14;

// Row by row, top first; bit 7 is the leftmost pixel.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;

const Glyph& GlyphOf(std::uint8_t code);

// Whether the hand-drawn table has a glyph for `code`.
bool GlyphDesigned(std::uint8_t code);

}  // namespace host
