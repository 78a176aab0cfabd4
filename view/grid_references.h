// The border of grid references around the sheet: zone letters A-D down the
// left side (A nearest the bottom) and zone numbers 1-8 along the top (1 at
// the right), drawn with a small stroke font of our own.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace view {

// One stroke of a glyph: a line from (x1, y1) to (x2, y2) in a cell 4 units
// wide and 6 high, the pen starting at the cell's top-left corner. Drawn as
// a MoveRel to the start and a DrawLineRel along the line, both times the
// zoom scale.
struct GlyphStroke {
  std::int8_t x1, y1, x2, y2;
};

// The strokes of 'A'-'D' and '1'-'8'; empty for any other character.
std::span<const GlyphStroke> ReferenceGlyph(char character);

// Draws a glyph with its cell's top-left corner at (x, y), world units.
void DrawReferenceGlyph(char character, std::int32_t x, std::int32_t y, std::uint16_t scale);

// The y of zone letter i (0 = A) and the x of zone number i (0 = "1").
std::int32_t ZoneLetterY(int i, std::uint16_t max_y);
std::int32_t ZoneNumberX(int i, std::uint16_t max_x);

// The full redraw's borders: both with their lines and glyphs.
void DrawGridReferences();

}  // namespace view
