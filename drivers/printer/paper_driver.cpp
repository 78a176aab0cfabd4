/*
 * Records print pages as Cairo drawings in world units. DispatchPaper decodes each driver function
 * number with its word or pointer arguments, keeps pen, colour, scale and window in PaperState,
 * and calls helpers that paint onto a recording surface through one cairo context. OpenPage
 * creates the surface and context; ClosePage ends the recording and hands it, with its window, to
 * the finish_page callback. The painting helpers do nothing while no page is open, but pen moves
 * still take effect. The clip is rebuilt from the window whenever the window may change.
 */
#include "drivers/printer/paper_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "drivers/common/bitmap_font.h"
#include "drivers/common/bitmap_transform.h"
#include "drivers/common/dispatcher.h"
#include "drivers/common/display_driver.h"
#include "drivers/common/stroke_font.h"

namespace printer {

using drivers::DriverArg;
using drivers::DriverFunction;
using drivers::DriverResult;

// Drawing state the dispatcher reads and changes; SaveDrawState copies all of it into
// PaperDriver::saved and RestoreDrawState copies it back, pen and window included.
struct PaperState {
  // Palette index 0 to 15; SetColor ignores larger values, and SetInk turns 0 into white and the
  // rest into black.
  std::uint8_t color = 0;
  // World units per screen pixel, never 0 since SetScale ignores 0; line widths, pixel squares and
  // the half-pixel centre offset all grow with it, and OpenPage resets it to 1.
  std::uint16_t scale = 1;
  // Pen position in world units, 16-bit and wrapping on overflow through Wrap.
  std::int16_t pen_x = 0, pen_y = 0;
  // Inclusive window in world units; it sets the clip and the grid's extent, and its maxima answer
  // GetScreenExtent.
  std::int16_t win_x_min = 0, win_y_min = 0, win_x_max = 0, win_y_max = 0;
  std::int16_t view_x = 0, view_y = 0;
};

// One driver instance; CreatePaperDriver makes it and DestroyPaperDriver releases it along with
// any page still open.
struct PaperDriver {
  // Receives each finished page; if it is empty, the page's recording is destroyed when ClosePage
  // returns.
  std::function<void(DrawingPage)> finish_page;
  PaperState state;
  PaperState saved;
  // True from a successful OpenPage until ClosePage; while it holds, recording and cr are both
  // set.
  bool open = false;
  bool window_fixed = false;  // the page's window is the first one set after opening
  // Kept once window_fixed is set; later SetWindow calls change the clip but not the window the
  // page reports.
  WorldWindow page_window;
  // Owned here while the page is open; ClosePage hands it to the DrawingPage's SurfaceHandle.
  cairo_surface_t* recording = nullptr;
  cairo_t* cr = nullptr;
  // Set by SetTimer and kept; GetTimer reports 0 regardless.
  std::uint16_t countdown = 0;
  // Turned bitmaps are built here, as a display driver builds them in its
  // WorkBuffer: mirrored ones pass through the upper half, so it is the
  // whole WorkBuffer.
  std::vector<std::uint8_t> turn_buffer = std::vector<std::uint8_t>(drivers::kWorkBufferBytes);
};

namespace {

// Width of a bitmap-font cell in world units at scale 1; BitmapText places character i at pen_x +
// 8 * i.
constexpr int kCellWidth = 8;
// Set in a character code, this bit adds an overbar above the character; the low seven bits pick
// the glyph.
constexpr std::uint8_t kOverbarBit = 0x80;

// Keeps the low 16 bits as a signed value, as the screen's 16-bit coordinates do: 32767 + 1 gives
// -32768.
std::int16_t Wrap(std::int32_t value) { return static_cast<std::int16_t>(value); }

// The current colour as ink: white for colour 0, black otherwise.
void SetInk(PaperDriver& d) {
  const double level = d.state.color == 0 ? 1.0 : 0.0;
  cairo_set_source_rgb(d.cr, level, level, level);
}

// Rebuilds the clip from the current window, inclusive on both ends: a window 0..99 clips to a
// 100-unit span from 0. Without a context it does nothing.
void ClipToWindow(PaperDriver& d) {
  if (d.cr == nullptr) return;
  const PaperState& s = d.state;
  cairo_reset_clip(d.cr);
  cairo_rectangle(d.cr, s.win_x_min, s.win_y_min, double(s.win_x_max) - s.win_x_min + 1,
                  double(s.win_y_max) - s.win_y_min + 1);
  cairo_clip(d.cr);
}

// Every painting helper checks this first.
bool Drawing(const PaperDriver& d) { return d.open && d.cr != nullptr; }

// Where a world point's pixel centre lies: half a pixel (scale units) in.
double Centre(const PaperDriver& d, std::int32_t v) { return v + 0.5 * d.state.scale; }

// Strokes from pixel centre to pixel centre, scale units wide; square caps extend each end by half
// the width so the line covers both end pixels, and a zero-length segment still marks one square.
void Segment(PaperDriver& d, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
             bool dashed) {
  if (!Drawing(d)) return;
  SetInk(d);
  cairo_set_line_width(d.cr, d.state.scale);
  cairo_set_line_cap(d.cr, CAIRO_LINE_CAP_SQUARE);
  if (dashed) {
    // Two pixels on, two off, as the screen draws dashed lines.
    const double dash = 2.0 * d.state.scale;
    // One dash value gives equal on and off lengths; butt caps keep the dashes from growing into
    // the gaps.
    cairo_set_dash(d.cr, &dash, 1, 0);
    cairo_set_line_cap(d.cr, CAIRO_LINE_CAP_BUTT);
  }
  cairo_move_to(d.cr, Centre(d, x1), Centre(d, y1));
  cairo_line_to(d.cr, Centre(d, x2), Centre(d, y2));
  cairo_stroke(d.cr);
  // The dash is cleared so later strokes are solid.
  if (dashed) cairo_set_dash(d.cr, nullptr, 0, 0);
}

// Fills x1..x2 by y1..y2 including the last pixel's full scale-unit width: x1 = 0, x2 = 9 at scale
// 1 gives 10 units. White paints the paper colour for ClearRect; otherwise the current ink is
// used.
void Rectangle(PaperDriver& d, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
               bool white) {
  if (!Drawing(d) || x1 > x2 || y1 > y2) return;
  if (white) {
    cairo_set_source_rgb(d.cr, 1, 1, 1);
  } else {
    SetInk(d);
  }
  cairo_rectangle(d.cr, x1, y1, double(x2) - x1 + d.state.scale, double(y2) - y1 + d.state.scale);
  cairo_fill(d.cr);
}

// Each set bit of `row` as a pixel square at (x + column, y).
void BitRow(PaperDriver& d, double x, double y, std::uint8_t bits, double pixel) {
  // Bit 7 is the leftmost column; squares are only added to the path, so the caller fills them all
  // at once.
  for (int column = 0; column < 8; ++column) {
    if (bits & (0x80 >> column)) cairo_rectangle(d.cr, x + column * pixel, y, pixel, pixel);
  }
}

// Draws a length-prefixed string (text[0] is the count) in the 8 x 8 bitmap font at the pen, glyph
// row 0 on the baseline and later rows above it; only at scale 1, and the pen does not advance.
void BitmapText(PaperDriver& d, const std::uint8_t* text) {
  const int length = text[0];
  if (!Drawing(d) || length == 0 || d.state.scale != 1) return;
  SetInk(d);
  const std::int32_t x = d.state.pen_x;
  const std::int32_t baseline = d.state.pen_y;
  for (int i = 0; i < length; ++i) {
    const std::int32_t cell = x + kCellWidth * i;
    // Cells starting left of the window are skipped, and the first cell that would pass its right
    // edge ends the string.
    if (cell < d.state.win_x_min) continue;
    if (cell + kCellWidth > d.state.win_x_max) break;
    const std::uint8_t character = text[1 + i];
    if ((character & 0x7F) >= drivers::kBitmapFontFirst) {
      const drivers::BitmapGlyph& glyph = drivers::BitmapGlyphOf(character & 0x7F);
      for (int row = 0; row < 8; ++row) BitRow(d, cell, baseline - row, glyph[row], 1);
    }
    // The overbar sits nine rows above the baseline, with one clear row between it and the glyph's
    // top row.
    if (character & kOverbarBit) BitRow(d, cell, baseline - 9, 0xFF, 1);
  }
  // One fill paints every square added above.
  cairo_fill(d.cr);
}

// Draws a length-prefixed string in the stroke font scaled by |size|, the pen restored afterwards;
// size 0 draws nothing.
void StrokeText(PaperDriver& d, const std::uint8_t* text, std::int16_t size) {
  const int length = text[0];
  if (size == 0 || length == 0) return;
  // At size 1 and scale 1 the bitmap font is used, except for a lone character at or below 20h,
  // which goes through the stroke font.
  if (size == 1 && d.state.scale == 1 && !(length == 1 && text[1] <= 0x20)) {
    BitmapText(d, text);  // size 1 is the bitmap font, as on the screen
    return;
  }
  const std::int32_t f = std::abs(std::int32_t{size});
  const std::int16_t start_x = d.state.pen_x;
  const std::int16_t start_y = d.state.pen_y;
  for (int i = 0; i < length; ++i) {
    if (size < 0) {  // reads downwards
      d.state.pen_x = start_x;
      // Each character starts below the last, 10 * |size| apart: size -2 puts character 3 at
      // start_y + 60.
      d.state.pen_y = Wrap(start_y + 10 * f * i);
    }
    const std::uint8_t character = text[1 + i];
    const std::int16_t pen_x = d.state.pen_x;
    const std::int16_t pen_y = d.state.pen_y;
    // The overbar runs 8 * |size| units right from the pen, 8 * |size| above it.
    if (character & kOverbarBit)
      Segment(d, pen_x, pen_y - 8 * f, pen_x + 8 * f, pen_y - 8 * f, false);
    // Each stroke word moves the pen by its scaled offsets and draws only when it says so; the
    // glyph ends at a zero word, and for positive sizes the next character starts where the last
    // stroke left the pen.
    for (const std::uint16_t* stroke = drivers::StrokeGlyph(character); *stroke != 0; ++stroke) {
      const std::int16_t to_x = Wrap(d.state.pen_x + drivers::StrokeDx(*stroke) * f);
      const std::int16_t to_y = Wrap(d.state.pen_y + drivers::StrokeDy(*stroke) * f);
      if (drivers::StrokeDraws(*stroke))
        Segment(d, d.state.pen_x, d.state.pen_y, to_x, to_y, false);
      d.state.pen_x = to_x;
      d.state.pen_y = to_y;
    }
  }
  // The string leaves the pen where it began.
  d.state.pen_x = start_x;
  d.state.pen_y = start_y;
}

// Moves the pen by (dx, dy) first, whether or not a page is open, then draws the screen's
// three-pixel-wide bus between the old and new pen points.
void Bus(PaperDriver& d, std::int16_t dx, std::int16_t dy) {
  const std::int32_t x = d.state.pen_x, y = d.state.pen_y;
  const std::int32_t end_x = Wrap(x + dx), end_y = Wrap(y + dy);
  d.state.pen_x = Wrap(end_x);
  d.state.pen_y = Wrap(end_y);
  if (!Drawing(d)) return;
  // Three lines a scale unit apart, as wide as the screen's bus.
  const int u = d.state.scale;
  const double length = std::hypot(double(dx), double(dy));
  // A zero-length bus falls back to a thin segment, which still marks the single point with its
  // square cap.
  if (length == 0) {
    Segment(d, x, y, end_x, end_y, false);
    return;
  }
  SetInk(d);
  cairo_set_line_width(d.cr, 3.0 * u);
  // Butt caps end the band exactly at the two pixel centres.
  cairo_set_line_cap(d.cr, CAIRO_LINE_CAP_BUTT);
  cairo_move_to(d.cr, Centre(d, x), Centre(d, y));
  cairo_line_to(d.cr, Centre(d, end_x), Centre(d, end_y));
  cairo_stroke(d.cr);
}

// Moves the pen by (dx, dy), then draws the rows with their top-left at the new pen, each set bit
// a square of scale units.
void Bitmap(PaperDriver& d, const std::uint8_t* bits, std::uint16_t rows,
            std::uint16_t bytes_per_row, std::int16_t dx, std::int16_t dy,
            std::uint16_t last_column, std::uint16_t last_row, std::uint16_t orientation) {
  d.state.pen_x = Wrap(d.state.pen_x + dx);
  d.state.pen_y = Wrap(d.state.pen_y + dy);
  if (!Drawing(d) || bits == nullptr) return;
  const std::uint8_t* image = bits;
  // Any of the three orientation bits turns or mirrors the bitmap into turn_buffer first; a bitmap
  // larger than that buffer, or a turn that returns null, draws nothing.
  if ((orientation & 7) != 0) {
    if (std::size_t{rows} * bytes_per_row > d.turn_buffer.size()) return;
    image = drivers::TransformBitmap(d.turn_buffer.data(), bits, last_column, last_row,
                                     orientation & 7);
    if (image == nullptr) return;
  }
  SetInk(d);
  const double pixel = d.state.scale;
  for (int row = 0; row < rows; ++row) {
    for (int byte = 0; byte < bytes_per_row; ++byte) {
      BitRow(d, d.state.pen_x + 8.0 * byte * pixel, d.state.pen_y + row * pixel,
             image[std::size_t(row) * bytes_per_row + byte], pixel);
    }
  }
  cairo_fill(d.cr);
}

// Centred on the pen's pixel centre; the unit circle is built under a scale by the two radii, and
// the context is restored before stroking so the line width stays in plain world units instead of
// stretching with the radii. A non-zero fill paints it solid.
void Ellipse(PaperDriver& d, std::int16_t radius_x, std::int16_t radius_y, std::uint8_t fill) {
  if (!Drawing(d) || radius_x <= 0 || radius_y <= 0) return;
  SetInk(d);
  cairo_save(d.cr);
  cairo_translate(d.cr, Centre(d, d.state.pen_x), Centre(d, d.state.pen_y));
  cairo_scale(d.cr, radius_x, radius_y);
  cairo_arc(d.cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(d.cr);
  if (fill != 0) {
    cairo_fill(d.cr);
  } else {
    cairo_set_line_width(d.cr, d.state.scale);
    cairo_stroke(d.cr);
  }
}

// The pen goes to the end point first, even if nothing is drawn.
void WideLine(PaperDriver& d, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::int16_t width, std::uint8_t style) {
  d.state.pen_x = x2;
  d.state.pen_y = y2;
  // The width is made odd: 4 becomes 5 and 0 becomes 1, so width 0 or 1 draws a thin segment.
  const int w = width | 1;
  if (w <= 1) {
    Segment(d, x1, y1, x2, y2, false);
    return;
  }
  if (!Drawing(d)) return;
  SetInk(d);
  cairo_move_to(d.cr, Centre(d, x1), Centre(d, y1));
  cairo_line_to(d.cr, Centre(d, x2), Centre(d, y2));
  constexpr std::uint8_t kOutline = 0, kRoundEnds = 2;
  cairo_set_line_cap(d.cr, style == kRoundEnds ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  if (style == kOutline) {
    // The outline of the wide line: its edges drawn one scale unit thick.
    cairo_set_line_width(d.cr, w);
    cairo_stroke_preserve(d.cr);
    // The path kept by stroke_preserve is stroked again, narrower, with DEST_OUT, erasing the
    // middle and leaving edges one scale unit wide; the floor at zero stops a width under two
    // units from going negative.
    cairo_set_operator(d.cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_line_width(d.cr, std::max(0.0, double(w) - 2.0 * d.state.scale));
    cairo_stroke(d.cr);
    // The normal operator is restored so later painting covers rather than erases.
    cairo_set_operator(d.cr, CAIRO_OPERATOR_OVER);
  } else {
    cairo_set_line_width(d.cr, w);
    cairo_stroke(d.cr);
  }
}

// Dots one scale unit square from the window's top-left shifted by the offset, every spacing units
// up to the window's far edges; a spacing of 0 or below draws nothing.
void GridDots(PaperDriver& d, std::int32_t spacing, std::int32_t offset_x, std::int32_t offset_y) {
  if (!Drawing(d) || spacing <= 0) return;
  SetInk(d);
  const PaperState& s = d.state;
  for (std::int32_t y = s.win_y_min + offset_y; y <= s.win_y_max; y += spacing) {
    for (std::int32_t x = s.win_x_min + offset_x; x <= s.win_x_max; x += spacing) {
      cairo_rectangle(d.cr, x, y, s.scale, s.scale);
    }
  }
  cairo_fill(d.cr);
}

// Starts a page on an unbounded recording surface; opening while a page is open only reports no
// error.
void OpenPage(PaperDriver& d, std::uint8_t* error_out) {
  if (error_out != nullptr) *error_out = 0;
  if (d.open) return;
  d.recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  d.cr = cairo_create(d.recording);
  // cairo_create returns an object even on failure, so both objects are released and error code 8
  // is reported.
  if (cairo_status(d.cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(d.cr);
    cairo_surface_destroy(d.recording);
    d.cr = nullptr;
    d.recording = nullptr;
    if (error_out != nullptr) *error_out = 8;  // no memory
    return;
  }
  cairo_set_antialias(d.cr, CAIRO_ANTIALIAS_DEFAULT);
  d.open = true;
  // The new page takes the first window set from now on; until then the current window serves.
  d.window_fixed = false;
  d.state.scale = 1;
  // The clip from the window in force carries over to the new context.
  ClipToWindow(d);
}

// Ends the recording and hands it to finish_page with the window fixed after opening, or the
// current window if none was set; the SurfaceHandle now owns the surface.
void ClosePage(PaperDriver& d) {
  if (!d.open) return;
  d.open = false;
  cairo_destroy(d.cr);
  d.cr = nullptr;
  DrawingPage page;
  page.recording.reset(d.recording);
  d.recording = nullptr;
  page.window = d.window_fixed ? d.page_window
                               : WorldWindow{d.state.win_x_min, d.state.win_y_min,
                                             d.state.win_x_max, d.state.win_y_max};
  if (d.finish_page) d.finish_page(std::move(page));
}

// The pen moved to (x, y), or by it for the relative forms.
void MovePen(PaperDriver& d, bool absolute, std::int16_t x, std::int16_t y) {
  d.state.pen_x = absolute ? x : Wrap(d.state.pen_x + x);
  d.state.pen_y = absolute ? y : Wrap(d.state.pen_y + y);
}

// Argument readers: S takes a word as signed, U takes it as unsigned, and P takes the argument as
// a typed pointer.
std::int16_t S(const DriverArg* a, std::size_t i) { return static_cast<std::int16_t>(a[i].word); }
std::uint16_t U(const DriverArg* a, std::size_t i) { return a[i].word; }
template <typename T>
T* P(const DriverArg* a, std::size_t i) {
  return static_cast<T*>(a[i].pointer);
}

}  // namespace

// The caller owns the result and frees it with DestroyPaperDriver.
PaperDriver* CreatePaperDriver(std::function<void(DrawingPage)> finish_page) {
  auto* driver = new PaperDriver;
  driver->finish_page = std::move(finish_page);
  return driver;
}

// A page still open is released without reaching finish_page; null is ignored.
void DestroyPaperDriver(PaperDriver* driver) {
  if (driver == nullptr) return;
  if (driver->cr != nullptr) cairo_destroy(driver->cr);
  if (driver->recording != nullptr) cairo_surface_destroy(driver->recording);
  delete driver;
}

DriverResult DispatchPaper(PaperDriver& d, std::uint16_t function, const DriverArg* a,
                           std::size_t count) {
  // Unknown function numbers, and calls with fewer arguments than the function takes, return an
  // empty result and change nothing.
  if (function >= drivers::kDriverFunctionCount) return {};
  const auto f = static_cast<DriverFunction>(function);
  if (count < drivers::ArgumentCount(f)) return {};
  PaperState& s = d.state;
  switch (f) {
    case DriverFunction::kOpenGraphics:
      // The error byte pointer is the third argument.
      OpenPage(d, P<std::uint8_t>(a, 2));
      break;
    case DriverFunction::kCloseGraphics:
      ClosePage(d);
      break;
    // Reports the window's maxima, not its sizes: a window 0..719 reports 719.
    case DriverFunction::kGetScreenExtent: {
      // The drawing area of the page in world units.
      if (auto* x = P<std::uint16_t>(a, 0)) *x = static_cast<std::uint16_t>(s.win_x_max);
      if (auto* y = P<std::uint16_t>(a, 1)) *y = static_cast<std::uint16_t>(s.win_y_max);
      break;
    }
    case DriverFunction::kSetViewportOrigin:
      s.view_x = S(a, 0);
      s.view_y = S(a, 1);
      break;
    case DriverFunction::kSetWindow:
      s.win_x_min = S(a, 0);
      s.win_y_min = S(a, 1);
      s.win_x_max = S(a, 2);
      s.win_y_max = S(a, 3);
      // Only the first window set after opening becomes the page's window.
      if (d.open && !d.window_fixed) {
        d.window_fixed = true;
        d.page_window = {s.win_x_min, s.win_y_min, s.win_x_max, s.win_y_max};
      }
      ClipToWindow(d);
      break;
    case DriverFunction::kClearRect:
      Rectangle(d, S(a, 0), S(a, 1), S(a, 2), S(a, 3), true);
      break;
    case DriverFunction::kInvertRect:
    // On paper, InvertRect fills with the current ink as FillRect does.
    case DriverFunction::kFillRect:
      Rectangle(d, S(a, 0), S(a, 1), S(a, 2), S(a, 3), false);
      break;
    case DriverFunction::kSaveDrawState:
      // The whole state is copied, with pen, window and scale, so a restore also moves the pen and
      // reclips.
      d.saved = s;
      break;
    case DriverFunction::kRestoreDrawState:
      s = d.saved;
      ClipToWindow(d);
      break;
    case DriverFunction::kDrawGridAt:
      GridDots(d, S(a, 0), S(a, 1), S(a, 2));
      break;
    case DriverFunction::kDrawGrid:
      GridDots(d, S(a, 0), 0, 0);
      break;
    case DriverFunction::kSetScale:
      // A scale of 0 is ignored, so widths and pixel sizes never collapse to nothing.
      if (U(a, 0) != 0) s.scale = U(a, 0);
      break;
    case DriverFunction::kGetScale:
      return {s.scale, nullptr};
    case DriverFunction::kSetColor:
      // Values above 15 are ignored, leaving the colour as it was.
      if (U(a, 0) <= 15) s.color = static_cast<std::uint8_t>(U(a, 0));
      break;
    case DriverFunction::kGetColor:
      return {s.color, nullptr};
    case DriverFunction::kMoveTo:
    case DriverFunction::kMoveRel:
      MovePen(d, f == DriverFunction::kMoveTo, S(a, 0), S(a, 1));
      break;
    case DriverFunction::kDrawLine:
    case DriverFunction::kDrawDashedLine:
      // The pen ends at the line's end point.
      Segment(d, S(a, 0), S(a, 1), S(a, 2), S(a, 3), f == DriverFunction::kDrawDashedLine);
      MovePen(d, true, S(a, 2), S(a, 3));
      break;
    case DriverFunction::kDrawLineRel:
    case DriverFunction::kDrawDashedLineRel: {
      // The line runs from the old pen to the moved one.
      const std::int16_t x = s.pen_x, y = s.pen_y;
      MovePen(d, false, S(a, 0), S(a, 1));
      Segment(d, x, y, s.pen_x, s.pen_y, f == DriverFunction::kDrawDashedLineRel);
      break;
    }
    case DriverFunction::kDrawBus:
      // The pen goes to the first point, and Bus draws to the second by the difference, leaving
      // the pen there.
      MovePen(d, true, S(a, 0), S(a, 1));
      Bus(d, Wrap(S(a, 2) - S(a, 0)), Wrap(S(a, 3) - S(a, 1)));
      break;
    case DriverFunction::kDrawBusRel:
      Bus(d, S(a, 0), S(a, 1));
      break;
    case DriverFunction::kDrawBitmap:
      // Arguments: bits, rows, bytes per row, pen offset, last column and row for turning, and
      // orientation.
      Bitmap(d, P<const std::uint8_t>(a, 0), U(a, 1), U(a, 2), S(a, 3), S(a, 4), U(a, 5), U(a, 6),
             U(a, 7));
      break;
    case DriverFunction::kDrawText:
    case DriverFunction::kDrawTextRel:
      // The pen is set or moved, and the text does not advance it.
      MovePen(d, f == DriverFunction::kDrawText, S(a, 1), S(a, 2));
      if (const auto* text = P<const std::uint8_t>(a, 0)) BitmapText(d, text);
      break;
    case DriverFunction::kDrawStrokeText:
    case DriverFunction::kDrawStrokeTextRel:
      MovePen(d, f == DriverFunction::kDrawStrokeText, S(a, 1), S(a, 2));
      // Nothing is drawn without an open page, though the pen has already moved.
      if (const auto* text = P<const std::uint8_t>(a, 0); text != nullptr && d.open) {
        StrokeText(d, text, S(a, 3));
      }
      break;
    case DriverFunction::kDrawEllipse:
    case DriverFunction::kDrawEllipseRel:
      // The pen, set or moved, is the ellipse's centre and stays there.
      MovePen(d, f == DriverFunction::kDrawEllipse, S(a, 0), S(a, 1));
      Ellipse(d, S(a, 2), S(a, 3), static_cast<std::uint8_t>(U(a, 4)));
      break;
    case DriverFunction::kDrawWideLine:
      WideLine(d, S(a, 0), S(a, 1), S(a, 2), S(a, 3), S(a, 4), static_cast<std::uint8_t>(U(a, 5)));
      break;
    // The wide line runs from the pen by the offsets, and WideLine leaves the pen at its end.
    case DriverFunction::kDrawWideLineRel: {
      const std::int16_t x = s.pen_x, y = s.pen_y;
      WideLine(d, x, y, Wrap(x + S(a, 0)), Wrap(y + S(a, 1)), S(a, 2),
               static_cast<std::uint8_t>(U(a, 3)));
      break;
    }
    case DriverFunction::kSetTimer:
      d.countdown = U(a, 0);
      break;
    case DriverFunction::kGetTimer:
      // No clock runs in the module: a wait on it ends at once.
      return {0, nullptr};
    default:
      // The banner, the cursor, the saved region, the modes, the screen's
      // work buffer and rows, and the reserved numbers draw nothing on paper.
      break;
  }
  return {};
}

}  // namespace printer
