/*
 * Draws the monochrome monitor's pictures and holds its phosphor colour. The colour lives in one
 * shared record together with a counter that each change of colour raises, so the cards can notice
 * the change by reading the counter. The bright level is the phosphor colour itself and the normal
 * level is that colour dimmed. Text cells are turned into pixels by decoding each attribute byte
 * into a foreground, a background and an underline, then drawing the font glyph into a
 * 9-pixel-wide cell.
 */
#include "host/hercules/monochrome_monitor.h"

#include <algorithm>

#include "host/screen/text_font.h"

namespace host {
namespace {

struct Monitor {
  MonochromeColour colour = MonochromeColour::kWhite;
  // Raised by every SetMonochromeColour call, even one that sets the colour already in use.
  std::uint64_t generation = 0;
};

Monitor& TheMonitor() {
  static Monitor monitor;
  return monitor;
}

// Each channel at two thirds.
constexpr std::uint32_t Dimmed(std::uint32_t rgb) {
  std::uint32_t dimmed = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    // Example: 0xFF becomes 255 * 2 / 3 = 170 (0xAA), so white dims to 0xAAAAAA; amber's 0xB0
    // becomes 117 (0x75), so amber dims to 0xAA7500.
    dimmed |= (((rgb >> shift) & 0xFF) * 2 / 3) << shift;
  }
  return dimmed;
}

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kAmber = 0xFFB000;

}  // namespace

void SetMonochromeColour(MonochromeColour colour) {
  TheMonitor().colour = colour;
  ++TheMonitor().generation;
}

MonochromeColour GetMonochromeColour() { return TheMonitor().colour; }

}  // namespace host

namespace host::hercules {

std::uint32_t PhosphorBright() {
  return GetMonochromeColour() == MonochromeColour::kAmber ? kAmber : kWhite;
}

std::uint32_t PhosphorNormal() { return Dimmed(PhosphorBright()); }

std::uint64_t MonochromeGeneration() { return TheMonitor().generation; }

namespace {

constexpr int kCellWidth = 9;
constexpr int kUnderlineRow = 12;

struct CellLook {
  std::uint32_t foreground;
  std::uint32_t background;
  bool underline;
};

CellLook LookOf(std::uint8_t attribute) {
  const std::uint32_t bright = PhosphorBright();
  const std::uint32_t normal = PhosphorNormal();
  // Masking with 0x77 drops bit 3 (intensity) and bit 7 (blink), so 08h is still invisible and F8h
  // is still reverse.
  switch (attribute & 0x77) {
    case 0x00:
      return {0, 0, false};  // invisible
    case 0x70:
      // Reverse video: the glyph is black on a lit cell, and bit 3 chooses which level lights it.
      return {0, (attribute & 0x08) != 0 ? bright : normal, false};  // reverse
    default:
      break;
  }
  // Underline only for low bits 001: 01h gives normal underlined text and 09h gives bright
  // underlined text.
  return {(attribute & 0x08) != 0 ? bright : normal, 0, (attribute & 0x07) == 0x01};
}

}  // namespace

void RenderText(const std::uint8_t* bytes, std::uint32_t window_bytes, std::uint32_t first,
                int columns, int rows, int cell_height, Frame& frame) {
  frame.width = columns * kCellWidth;
  frame.height = rows * cell_height;
  frame.pixels.assign(
      static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height), 0);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Each cell takes two bytes, character then attribute. The modulo below wraps a page that
      // runs past the end of the window back to its start.
      const std::uint32_t cell = first + 2u * static_cast<std::uint32_t>(row * columns + column);
      const std::uint8_t code = bytes[cell % window_bytes];
      const CellLook look = LookOf(bytes[(cell + 1) % window_bytes]);
      const Glyph& glyph = GlyphOf(code);
      const bool line_drawing = code >= 0xC0 && code <= 0xDF;
      for (int y = 0; y < cell_height; ++y) {
        // Cells taller than the font get blank rows below the glyph.
        std::uint8_t bits = y < kGlyphHeight ? glyph[static_cast<std::size_t>(y)] : 0;
        // The underline covers the whole cell row, so in a line-drawing character it reaches the
        // ninth column too.
        if (look.underline && y == kUnderlineRow) bits = 0xFF;
        std::uint32_t* out = &frame.pixels[static_cast<std::size_t>(row * cell_height + y) *
                                               static_cast<std::size_t>(frame.width) +
                                           static_cast<std::size_t>(column * kCellWidth)];
        for (int x = 0; x < 8; ++x)
          out[x] = (bits & (0x80 >> x)) != 0 ? look.foreground : look.background;
        out[8] = line_drawing && (bits & 1) != 0 ? look.foreground : look.background;
      }
    }
  }
}

}  // namespace host::hercules
