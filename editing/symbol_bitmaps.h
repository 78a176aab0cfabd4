// The symbol bitmaps of the worksheet: junction dots, bus entries, pin ends,
// power heads, module port points and sheet net shapes, one screen pixel per
// bit at every zoom scale.
//
// The patterns are kept as pictures ('#' a drawn pixel, '.' a clear one) in
// symbol_bitmaps.cpp and turned into driver bitmaps once; shapes that exist
// in several directions are drawn once and turned or mirrored in code.
#pragma once

#include <cstdint>
#include <vector>

namespace editing {

// One bitmap ready for DrawBitmap: rows of bytes_per_row bytes, bit 7 the
// leftmost pixel, and where its top-left pixel lies from the pen, in pixels.
struct SymbolImage {
  std::vector<std::uint8_t> bits;
  std::uint16_t rows = 0;
  std::uint16_t bytes_per_row = 0;
  std::uint16_t width = 0;  // pixels across that the picture uses
  std::int16_t left = 0;    // pixel offset of the top-left corner from the pen
  std::int16_t top = 0;

  bool At(int x, int y) const;  // whether pixel (x, y) of the image is set
};

// Draws an image at the pen with the current colour and write function:
// its pixel offsets become world offsets at the current scale.
void DrawSymbolImage(const SymbolImage& image, std::uint16_t scale);

// Scale index of the symbols: 0 for scale 1, 1 for scale 2, 2 for scale 5.
// -1 for a scale that has no symbol bitmaps.
int SymbolScaleIndex(std::uint16_t scale);

// Junction: a filled square of 5 x 5 (scale 1) or 3 x 3 (scale 2) pixels,
// its top-left at the pen.
const SymbolImage& JunctionImage(int scale_index);

// Bus entry by EntryStyle (bit 0 "\", bit 1 bus) at scales 1, 2 and 5:
// 11 x 11, 6 x 6 and 3 x 3 pixels, the top-left at the pen.
const SymbolImage& EntryImage(std::uint8_t style, int scale_index);

// Power symbol by type (0 circle, 1 arrow, 2 bar, 3 wave), side (0 top,
// 1 bottom, 2 left, 3 right) at scales 1 and 2, placed from the connection
// point (the pen).
const SymbolImage& PowerImage(std::uint8_t type, std::uint8_t side, int scale_index);

// Module port points: "<" with its tip at the middle of the left edge, ">"
// with its tip at the middle of the right edge; 11 x 10 pixels at scale 1,
// 6 x 6 at scale 2; the top-left at the pen.
const SymbolImage& PortPointImage(bool right, int scale_index);

// Sheet net shapes by net type (0 unspecified, 1 output, 2 input,
// 3 bidirectional) and edge, 9 x 9 (scale 1) or 5 x 5 (scale 2); the top-left
// at the pen.
const SymbolImage& NetShapeImage(std::uint8_t net_type, bool right_edge, int scale_index);

// A normal pin at scales 1 and 2 by drawn side (0 left, 1 bottom, 2 right,
// 3 top) and shape (PinWord bits 10 and 11: 0 line, 1 clock, 2 dot, 3 dot
// and clock), the pen at the pin's point on the body edge.
const SymbolImage& PinImage(std::uint8_t drawn_side, std::uint8_t shape, int scale_index);

}  // namespace editing
