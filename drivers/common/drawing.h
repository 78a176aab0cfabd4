// The drawing layer every driver carries unchanged: clipping in world
// coordinates, the raster rules of lines, dashed lines, buses, grid dots,
// rectangles, bitmaps, the two text styles, ellipses and wide lines. Pixels
// go to the adapter through its AdapterLayer table.
//
// Nothing is drawn while the driver is closed; the pen still moves.
#pragma once

#include <cstdint>

#include "drivers/common/display_driver.h"

namespace drivers {

void ClearRect(DisplayDriver& driver, std::int16_t x1, std::int16_t y1, std::int16_t x2,
               std::int16_t y2);
void InvertRect(DisplayDriver& driver, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                std::int16_t y2);
void FillRect(DisplayDriver& driver, std::int16_t x1, std::int16_t y1, std::int16_t x2,
              std::int16_t y2);

void DrawGrid(DisplayDriver& driver, std::int16_t spacing);
void DrawGridAt(DisplayDriver& driver, std::int16_t spacing, std::int16_t offset_x,
                std::int16_t offset_y);

void DrawLine(DisplayDriver& driver, std::int16_t x1, std::int16_t y1, std::int16_t x2,
              std::int16_t y2);
void DrawLineRel(DisplayDriver& driver, std::int16_t dx, std::int16_t dy);
void DrawDashedLine(DisplayDriver& driver, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                    std::int16_t y2);
void DrawDashedLineRel(DisplayDriver& driver, std::int16_t dx, std::int16_t dy);
void DrawBus(DisplayDriver& driver, std::int16_t x1, std::int16_t y1, std::int16_t x2,
             std::int16_t y2);
void DrawBusRel(DisplayDriver& driver, std::int16_t dx, std::int16_t dy);

// `bits` holds `rows` rows of `bytes_per_row` bytes (of the turned image
// when `orientation` is not 0; the source has last_column + 1 columns and
// last_row + 1 rows).
void DrawBitmap(DisplayDriver& driver, const std::uint8_t* bits, std::uint16_t rows,
                std::uint16_t bytes_per_row, std::int16_t dx, std::int16_t dy,
                std::uint16_t last_column, std::uint16_t last_row, std::uint16_t orientation);

// Texts are length-prefixed: a count byte, then the characters.
void DrawText(DisplayDriver& driver, const std::uint8_t* text, std::int16_t x, std::int16_t y);
void DrawTextRel(DisplayDriver& driver, const std::uint8_t* text, std::int16_t dx, std::int16_t dy);
void DrawStrokeText(DisplayDriver& driver, const std::uint8_t* text, std::int16_t x, std::int16_t y,
                    std::int16_t size);
void DrawStrokeTextRel(DisplayDriver& driver, const std::uint8_t* text, std::int16_t dx,
                       std::int16_t dy, std::int16_t size);

void DrawEllipse(DisplayDriver& driver, std::int16_t center_x, std::int16_t center_y,
                 std::int16_t radius_x, std::int16_t radius_y, std::uint8_t fill);
void DrawEllipseRel(DisplayDriver& driver, std::int16_t dx, std::int16_t dy, std::int16_t radius_x,
                    std::int16_t radius_y, std::uint8_t fill);

enum class WideLineStyle : std::uint8_t { kOutline = 0, kFilled = 1, kRoundEnds = 2 };
void DrawWideLine(DisplayDriver& driver, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                  std::int16_t y2, std::int16_t width, std::uint8_t style);
void DrawWideLineRel(DisplayDriver& driver, std::int16_t dx, std::int16_t dy, std::int16_t width,
                     std::uint8_t style);

// Shared by the drawing functions: the clipped solid line between two world
// points, drawn without moving the pen.
void DrawSolidSegment(DisplayDriver& driver, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2);
// And one of the rectangle operations on world corners.
void RectangleInWorld(DisplayDriver& driver, RectOperation operation, std::int32_t x1,
                      std::int32_t y1, std::int32_t x2, std::int32_t y2);

}  // namespace drivers
