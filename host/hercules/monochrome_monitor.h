// The monochrome monitor the Hercules card and the AT&T 6300 drive: one
// phosphor colour on black, white or amber as the installation chooses
// (the configuration's "mono-colour"). Both cards' pictures are made here
// from their memory.
#pragma once

#include <cstdint>

#include "host/video_output.h"

namespace host {

enum class MonochromeColour : std::uint8_t { kWhite, kAmber };

// Takes effect at the next picture; the cards' pictures count it as a
// change, so a window redraws.
void SetMonochromeColour(MonochromeColour colour);
MonochromeColour GetMonochromeColour();

}  // namespace host

namespace host::hercules {

// A lit pixel at full brightness, and the normal (not intense) level of
// text, in 0x00RRGGBB.
std::uint32_t PhosphorBright();
std::uint32_t PhosphorNormal();
// Changes whenever the colour is set.
std::uint64_t MonochromeGeneration();

// A graphics picture of one bit a pixel (bit 7 leftmost, 1 lit) whose rows
// begin where `row_offset(y)` says, in `bytes` (offsets taken modulo
// `window_bytes`).
template <typename RowOffset>
void RenderBitmap(const std::uint8_t* bytes, std::uint32_t window_bytes, int width, int height,
                  RowOffset row_offset, Frame& frame) {
  frame.width = width;
  frame.height = height;
  frame.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  const std::uint32_t lit = PhosphorBright();
  std::uint32_t* pixel = frame.pixels.data();
  for (int y = 0; y < height; ++y) {
    const std::uint32_t first = row_offset(y);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t byte = bytes[(first + static_cast<std::uint32_t>(x >> 3)) % window_bytes];
      *pixel++ = (byte & (0x80 >> (x & 7))) != 0 ? lit : 0;
    }
  }
}

// A text picture: `columns` x `rows` cells of character and attribute from
// `cells` (cell i at 2i, offsets taken modulo `window_bytes` from `first`),
// each 9 pixels wide and `cell_height` high in the text screen's 8 x 14
// font; the ninth column repeats the eighth for the line-drawing
// characters C0h-DFh and is dark otherwise. Attributes as a monochrome
// display shows them: normal, intense, underlined, reverse and invisible.
void RenderText(const std::uint8_t* bytes, std::uint32_t window_bytes, std::uint32_t first,
                int columns, int rows, int cell_height, Frame& frame);

}  // namespace host::hercules
