// The adapter layer: what differs between the display drivers, as a table
// of constants and functions the common layer calls. Everything above this
// table (state, mapping, clipping, raster rules, fonts) is the same in every
// driver.
//
// The drawing functions take pixel coordinates. Points, runs and rectangles
// arrive already clipped to the screen; lines may run off it (the raster in
// line_raster.h keeps only the pixels on screen); bitmap rows, glyphs and
// their overbars are clipped by the adapter byte by byte. No primitive
// writes outside the visible rows and columns.
#pragma once

#include <cstdint>
#include <string_view>

#include "drivers/common/draw_state.h"

namespace drivers {

struct DisplayDriver;

enum class RectOperation : std::uint8_t {
  kClear,   // every covered pixel to colour 0, whatever the colour and mode
  kInvert,  // every bit of every covered pixel inverted
  kFill,    // the pen with the current write function
};

enum class LinePattern : std::uint8_t { kSolid, kDashed };

struct AdapterConstants {
  int max_x = 0;                    // highest pixel column
  int max_y = 0;                    // highest pixel row
  std::uint16_t table_width = 0;    // distinct values in the ScaleTable
  std::uint16_t bytes_per_row = 0;  // of the screen, and of ReadScreenRows images
  std::string_view name_text;       // shown by ShowDriverBanner
  std::string_view version_text;
  ColorMap default_color_map{};  // the ColorMap after load
};

struct AdapterLayer {
  AdapterConstants constants;

  // The adapter part of OpenGraphics (after the tick handler is in):
  // remember the video mode, switch to graphics, allocate the WorkBuffer
  // (AllocateWorkBuffer) and report through the out-parameters. And of
  // CloseGraphics (after the tick handler is out): back to the remembered
  // mode.
  void (*open)(DisplayDriver& driver, std::uint16_t* buffer_segment_out, std::uint8_t* error_out);
  void (*close)(DisplayDriver& driver);
  // Derives the adapter's pen from a drawn colour.
  void (*select_pen)(DisplayDriver& driver, std::uint8_t drawn_color);

  // Drawing with the pen and the write function.
  void (*plot)(DisplayDriver& driver, int x, int y);
  void (*horizontal_run)(DisplayDriver& driver, int x1, int x2, int y);  // x1 <= x2
  void (*vertical_run)(DisplayDriver& driver, int x, int y1, int y2);    // y1 <= y2
  // A line between two distinct pixels that share neither row nor column
  // when solid (any two distinct pixels when dashed).
  void (*line)(DisplayDriver& driver, int x1, int y1, int x2, int y2, LinePattern pattern);
  void (*rectangle)(DisplayDriver& driver, int x1, int y1, int x2, int y2, RectOperation operation);
  // `rows` rows of `bytes` bitmap bytes, `stride` apart in `first`, with
  // the top-left bit at pixel (x, y); clear bits leave the screen as it is.
  void (*bitmap)(DisplayDriver& driver, int x, int y, const std::uint8_t* first, int rows,
                 int bytes, int stride);
  // One BitmapFont glyph (character AND 7Fh, nothing below 20h) on the
  // baseline row, with the overbar when bit 7 is set.
  void (*glyph)(DisplayDriver& driver, int x, int baseline, std::uint8_t character);

  // The cursor, the saved region and the screen image, all on screen. The
  // region arrives clipped to the screen with x1 a multiple of 8; a layer
  // must keep what it saves within its save area (the EGA's holds a whole
  // screen; a layer that saves into the WorkBuffer saves no more rows than
  // its 16384 bytes hold).
  void (*show_cursor)(DisplayDriver& driver, int x, int y, int rows);
  void (*hide_cursor)(DisplayDriver& driver);
  void (*save_region)(DisplayDriver& driver, int x1, int y1, int x2, int y2);
  void (*restore_region)(DisplayDriver& driver);
  // Rows first_row .. first_row + row_count - 1 into `image`, one bit per
  // pixel, set where the pixel's colour is not 0.
  void (*read_screen_rows)(DisplayDriver& driver, int first_row, int row_count,
                           std::uint8_t* image);
};

}  // namespace drivers
