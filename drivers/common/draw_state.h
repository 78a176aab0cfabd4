// The named state every display driver keeps: the DrawState, the write
// function, the ColorMap and the ScaleTable record.
#pragma once

#include <array>
#include <cstdint>

namespace drivers {

// World coordinates are signed 16-bit words; pixel coordinates are words
// too, held signed so that arithmetic on them stays sound.
struct DrawState {
  std::uint16_t color = 0;  // current drawn colour, already through the ColorMap
  std::uint16_t scale = 1;  // world units per pixel
  std::int16_t penX = 0;    // pen, world units
  std::int16_t penY = 0;
  std::int16_t winXmin = 0;  // visible world rectangle, inclusive on all sides
  std::int16_t winYmin = 0;
  std::int16_t winXmax = 0;
  std::int16_t winYmax = 0;
  std::int16_t viewX = 0;  // pixel at which (winXmin, winYmin) is drawn
  std::int16_t viewY = 0;
};

// How drawn pixels combine with the screen: OR for normal drawing, XOR for
// highlight and rubber-band drawing.
enum class WriteFunction : std::uint8_t { kOr, kXor };

// Logical colour to drawn colour.
using ColorMap = std::array<std::uint8_t, 16>;

// The table of ⌊i / scale⌋ in a block of conventional memory, so that
// mapping at a scale above 1 is a lookup.
struct ScaleTable {
  std::uint16_t segment = 0;      // its block, 0 while there is none
  std::uint32_t block_words = 0;  // words the block holds
  std::uint16_t built_for = 0;    // the scale last built, 0 for none
  std::uint32_t built_words = 0;  // leading words that hold ⌊i / built_for⌋
  std::uint8_t* words = nullptr;  // the block's bytes, little-endian words
};

}  // namespace drivers
