// Bitmap text (BitmapFont, scale 1 only) and stroke text (StrokeFont, any
// size and scale).
#include <cstdint>
#include <cstdlib>

#include "drivers/common/drawing.h"
#include "drivers/common/private/world_math.h"
#include "drivers/common/stroke_font.h"

namespace drivers {
namespace {

constexpr int kCellWidth = 8;
constexpr std::uint8_t kOverbarBit = 0x80;

// The text at the pen, which is the baseline start of its first character
// and does not move. Characters whose cell starts left of the window are
// skipped; the first whose cell would end right of it ends the text.
void BitmapTextAtPen(DisplayDriver& driver, const std::uint8_t* text) {
  const int length = text[0];
  const DrawState& state = driver.state;
  if (length == 0 || state.scale != 1) return;
  const std::int32_t x = state.penX;
  const std::int32_t y = state.penY;
  if (x + kCellWidth * length < state.winXmin || x > state.winXmax || y > state.winYmax ||
      y - 7 < state.winYmin) {
    return;
  }
  const int baseline = y - state.winYmin + state.viewY;
  for (int i = 0; i < length; ++i) {
    const std::int32_t cell = x + kCellWidth * i;
    if (cell < state.winXmin) continue;
    if (cell + kCellWidth > state.winXmax) break;
    const std::uint8_t character = text[1 + i];
    // Codes below 20h take their cell and draw nothing but their overbar.
    if ((character & 0x7F) < 0x20 && (character & kOverbarBit) == 0) continue;
    driver.adapter->glyph(driver, cell - state.winXmin + state.viewX, baseline, character);
  }
}

void StrokeTextAtPen(DisplayDriver& driver, const std::uint8_t* text, std::int16_t size) {
  const int length = text[0];
  if (size == 0 || length == 0) return;
  if (size == 1 && driver.state.scale == 1 && !(length == 1 && text[1] <= 0x20)) {
    BitmapTextAtPen(driver, text);  // the symbol glyphs exist only as strokes
    return;
  }
  const std::int32_t f = std::abs(std::int32_t{size});
  const std::int16_t start_x = driver.state.penX;
  const std::int16_t start_y = driver.state.penY;
  for (int i = 0; i < length; ++i) {
    if (size < 0) MoveTo(driver, start_x, Wrap16(start_y + 10 * f * i));  // reads downwards
    const std::uint8_t character = text[1 + i];
    const std::int16_t pen_x = driver.state.penX;
    const std::int16_t pen_y = driver.state.penY;
    if (character & kOverbarBit) {
      DrawSolidSegment(driver, pen_x, Wrap16(pen_y - 8 * f), Wrap16(pen_x + 8 * f),
                       Wrap16(pen_y - 8 * f));
    }
    for (const std::uint16_t* stroke = StrokeGlyph(character); *stroke != 0; ++stroke) {
      const std::int16_t from_x = driver.state.penX;
      const std::int16_t from_y = driver.state.penY;
      const std::int16_t to_x = Wrap16(from_x + StrokeDx(*stroke) * f);
      const std::int16_t to_y = Wrap16(from_y + StrokeDy(*stroke) * f);
      if (StrokeDraws(*stroke)) DrawSolidSegment(driver, from_x, from_y, to_x, to_y);
      MoveTo(driver, to_x, to_y);
    }
  }
  MoveTo(driver, start_x, start_y);
}

}  // namespace

void DrawText(DisplayDriver& driver, const std::uint8_t* text, std::int16_t x, std::int16_t y) {
  MoveTo(driver, x, y);
  if (driver.open && text != nullptr) BitmapTextAtPen(driver, text);
}

void DrawTextRel(DisplayDriver& driver, const std::uint8_t* text, std::int16_t dx,
                 std::int16_t dy) {
  MoveRel(driver, dx, dy);
  if (driver.open && text != nullptr) BitmapTextAtPen(driver, text);
}

void DrawStrokeText(DisplayDriver& driver, const std::uint8_t* text, std::int16_t x, std::int16_t y,
                    std::int16_t size) {
  MoveTo(driver, x, y);
  if (driver.open && text != nullptr) StrokeTextAtPen(driver, text, size);
}

void DrawStrokeTextRel(DisplayDriver& driver, const std::uint8_t* text, std::int16_t dx,
                       std::int16_t dy, std::int16_t size) {
  MoveRel(driver, dx, dy);
  if (driver.open && text != nullptr) StrokeTextAtPen(driver, text, size);
}

}  // namespace drivers
