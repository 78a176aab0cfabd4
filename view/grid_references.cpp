/*
 * Draws the border of grid references, which is two lines along the left and top edges of the
 * sheet with the zone glyphs between them. The glyphs come from stroke tables that ReferenceGlyph
 * selects by character. DrawReferenceGlyph walks a table with relative pen moves scaled by the
 * zoom. ZoneLetterY and ZoneNumberX place each glyph near the middle of its zone, and Frame sets
 * the painter's origin and window before each part of the border is drawn.
 */
#include "view/grid_references.h"

#include "ui/painter.h"
#include "view/viewport.h"
#include "worksheet/sheet_geometry.h"

namespace view {
namespace {

using ui::Wrap16;

// Strokes are drawn in table order, the pen moving from one stroke's end to the next stroke's
// start, so reordering them changes only the moves and not the picture.
constexpr GlyphStroke kA[] = {{0, 6, 0, 2}, {0, 2, 2, 0}, {2, 0, 4, 2}, {4, 2, 4, 6}, {0, 3, 4, 3}};
constexpr GlyphStroke kB[] = {{0, 0, 0, 6}, {0, 0, 3, 0}, {3, 0, 3, 3},
                              {0, 3, 4, 3}, {4, 3, 4, 6}, {0, 6, 4, 6}};
constexpr GlyphStroke kC[] = {{4, 0, 0, 0}, {0, 0, 0, 6}, {0, 6, 4, 6}};
constexpr GlyphStroke kD[] = {{0, 0, 0, 6}, {0, 0, 2, 0}, {2, 0, 4, 2},
                              {4, 2, 4, 4}, {4, 4, 2, 6}, {2, 6, 0, 6}};
constexpr GlyphStroke k1[] = {{1, 1, 2, 0}, {2, 0, 2, 6}, {1, 6, 3, 6}};
constexpr GlyphStroke k2[] = {{0, 0, 4, 0}, {4, 0, 4, 3}, {4, 3, 0, 3}, {0, 3, 0, 6}, {0, 6, 4, 6}};
constexpr GlyphStroke k3[] = {{0, 0, 4, 0}, {4, 0, 4, 6}, {1, 3, 4, 3}, {0, 6, 4, 6}};
constexpr GlyphStroke k4[] = {{0, 0, 0, 4}, {0, 4, 4, 4}, {3, 0, 3, 6}};
constexpr GlyphStroke k5[] = {{4, 0, 0, 0}, {0, 0, 0, 3}, {0, 3, 4, 3}, {4, 3, 4, 6}, {4, 6, 0, 6}};
constexpr GlyphStroke k6[] = {{4, 0, 0, 0}, {0, 0, 0, 6}, {0, 6, 4, 6}, {4, 6, 4, 3}, {4, 3, 0, 3}};
constexpr GlyphStroke k7[] = {{0, 0, 4, 0}, {4, 0, 1, 6}};
constexpr GlyphStroke k8[] = {{1, 0, 3, 0}, {1, 0, 1, 3}, {3, 0, 3, 3}, {0, 3, 4, 3},
                              {0, 3, 0, 6}, {4, 3, 4, 6}, {0, 6, 4, 6}};

// Sets the driver's window and origin for one part of the border.
void Frame(std::int32_t origin_x, std::int32_t origin_y, std::int32_t x1, std::int32_t y1,
           std::int32_t x2, std::int32_t y2) {
  const ui::Painter painter = ui::CurrentPainter();
  painter.SetViewportOrigin(Wrap16(origin_x), Wrap16(origin_y));
  painter.SetWindow(Wrap16(x1), Wrap16(y1), Wrap16(x2), Wrap16(y2));
}

void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  ui::CurrentPainter().DrawLine(Wrap16(x1), Wrap16(y1), Wrap16(x2), Wrap16(y2));
}

}  // namespace

std::span<const GlyphStroke> ReferenceGlyph(char character) {
  switch (character) {
    case 'A':
      return kA;
    case 'B':
      return kB;
    case 'C':
      return kC;
    case 'D':
      return kD;
    case '1':
      return k1;
    case '2':
      return k2;
    case '3':
      return k3;
    case '4':
      return k4;
    case '5':
      return k5;
    case '6':
      return k6;
    case '7':
      return k7;
    case '8':
      return k8;
    default:
      return {};
  }
}

// The pen is tracked in cell units, and each move is a difference of cell coordinates multiplied
// by scale. A character without strokes only moves the pen to (x, y).
void DrawReferenceGlyph(char character, std::int32_t x, std::int32_t y, std::uint16_t scale) {
  const ui::Painter painter = ui::CurrentPainter();
  painter.MoveTo(Wrap16(x), Wrap16(y));
  std::int32_t pen_x = 0;
  std::int32_t pen_y = 0;
  for (const GlyphStroke& stroke : ReferenceGlyph(character)) {
    painter.MoveRel(Wrap16((stroke.x1 - pen_x) * scale), Wrap16((stroke.y1 - pen_y) * scale));
    painter.DrawLineRel(Wrap16((stroke.x2 - stroke.x1) * scale),
                        Wrap16((stroke.y2 - stroke.y1) * scale));
    pen_x = stroke.x2;
    pen_y = stroke.y2;
  }
}

std::int32_t ZoneLetterY(int i, std::uint16_t max_y) {
  // Odd eighths of max_y are the middles of four equal zones, rounded down to a multiple of 10 and
  // then lowered by 4. With max_y 800, i 0 gives 700 - 4 = 696 and i 3 gives 100 - 4 = 96.
  return 10 * (((7 - 2 * i) * std::int32_t{max_y} / 8) / 10) - 4;
}

std::int32_t ZoneNumberX(int i, std::uint16_t max_x) {
  // The same rule with sixteenths for eight zones: with max_x 1600, i 0 gives 1500 - 4 = 1496 and
  // i 7 gives 100 - 4 = 96.
  return 10 * (((15 - 2 * i) * std::int32_t{max_x} / 16) / 10) - 4;
}

void DrawGridReferences() {
  const Viewport& view = View();
  const worksheet::SheetGeometry& sheet = worksheet::CurrentSheet();
  const std::uint16_t scale = view.Scale;
  // r is the border's width: 10 units times the zoom scale.
  const std::int32_t r = 10 * scale;
  const ui::Painter painter = ui::CurrentPainter();
  painter.SetColour(ui::ColourRole::kSheetBoxAndBorder);
  painter.SetScale(scale);

  // Left border, then the zone letters A (bottom) to D (top).
  Frame(0, 10, 0, view.WindowYMin, r, view.WindowYMax + r);
  // The strip's two lines, at x 0 and x r, each run the sheet's height plus r.
  Line(0, 0, 0, r + sheet.MaxY);
  Line(r, r, r, r + sheet.MaxY);
  // The letters get a window that ends at WindowYMax rather than WindowYMax + r, and an origin 10
  // further along y than the lines' origin.
  Frame(0, 20, 0, view.WindowYMin, r, view.WindowYMax);
  for (int i = 0; i < 4; ++i) {
    DrawReferenceGlyph(static_cast<char>('A' + i), 2 * scale, ZoneLetterY(i, sheet.MaxY), scale);
  }

  // Top border, then the zone numbers 1 (right) to 8 (left).
  Frame(0, 10, view.WindowXMin, 0, view.WindowXMax + r, r);
  // Lines at y 0 and y r, each the sheet's width plus r long.
  Line(0, 0, r + sheet.MaxX, 0);
  Line(r, r, r + sheet.MaxX, r);
  // The digits' origin is shifted 10 along x, and their window ends at WindowXMax.
  Frame(10, 10, view.WindowXMin, 0, view.WindowXMax, r);
  for (int i = 0; i < 8; ++i) {
    DrawReferenceGlyph(static_cast<char>('1' + i), ZoneNumberX(i, sheet.MaxX), 2 * scale, scale);
  }
}

}  // namespace view
