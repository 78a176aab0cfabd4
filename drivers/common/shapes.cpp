// Ellipses and circles (outline and filled) and wide lines.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "drivers/common/drawing.h"
#include "drivers/common/private/world_math.h"

namespace drivers {
namespace {

// Which pixel radius of an ellipse is the larger; kNeither for equal radii, where no axis is
// stretched and the ellipse is drawn as a circle.
enum class LongerAxis { kNeither, kX, kY };

// The midpoint circle of radius `radius` pixels: calls step(u, v, v_drops)
// for each step, v_drops telling that v decreases after it, and
// last(u, v) once more when the walk ends on the diagonal.
template <typename Step, typename Last>
void WalkCircle(int radius, Step&& step, Last&& last) {
  int u = 0;
  int v = radius;
  // d is the midpoint decision value; d_east and d_south_east are kept one update behind their
  // use, so the first east step adds 3 and the first south-east step adds 5 - 2 * radius, the
  // usual midpoint increments.
  int d = 1 - radius;
  int d_east = 1;
  int d_south_east = 1 - 2 * radius;
  // The do-while makes at least one step. For radius 3 it calls step(0, 3, false) and step(1, 3,
  // true), v drops to 2, u reaches 2 == v and last(2, 2) covers the diagonal; for radius 2 it ends
  // at u 2, v 1, with no last call.
  do {
    const bool v_drops = d >= 0;
    step(u, v, v_drops);
    d_east += 2;
    if (!v_drops) {
      d_south_east += 2;
      d += d_east;
    } else {
      d_south_east += 4;
      d += d_south_east;
      --v;
    }
    ++u;
  } while (u < v);
  if (u == v) last(u, v);
}

// Draws around the pen position with radii in world units; only a filled ellipse moves the pen.
void EllipseAtPen(DisplayDriver& driver, std::int16_t radius_x, std::int16_t radius_y,
                  std::uint8_t fill) {
  if (!driver.open) return;
  const DrawState& state = driver.state;
  const std::int32_t center_x = state.penX;
  const std::int32_t center_y = state.penY;
  // Nothing is drawn when the world bounding box lies wholly off the window; the sums are done in
  // 32 bits, so a centre near the 16-bit limits does not wrap.
  if (center_x - radius_x > state.winXmax || center_x + radius_x < state.winXmin ||
      center_y - radius_y > state.winYmax || center_y + radius_y < state.winYmin) {
    return;
  }
  const int a = MapOffset(driver, radius_x);
  const int b = MapOffset(driver, radius_y);
  // A radius that maps to no whole pixel draws nothing; this also keeps shorter_radius above zero
  // for the division in stretched and for the walk.
  if (a <= 0 || b <= 0) return;
  const int longer_radius = std::max(a, b);
  const int shorter_radius = std::min(a, b);
  const LongerAxis longer =
      a > b ? LongerAxis::kX : (b > a ? LongerAxis::kY : LongerAxis::kNeither);
  const std::int64_t scale = state.scale;
  // A pixel offset in world units, and the same stretched by A / B for the
  // longer axis.
  const auto plain = [scale](int pixels) { return pixels * scale; };
  // The walk runs on the shorter radius, and offsets on the longer axis are scaled by longer /
  // shorter: with a = 20 and b = 10 pixels, 3 pixels along x become 3 * scale * 20 / 10 world
  // units, truncated by the integer division.
  const auto stretched = [&](int pixels) {
    return pixels * scale * longer_radius / shorter_radius;
  };
  const auto along_x = [&](int pixels) {
    return longer == LongerAxis::kX ? stretched(pixels) : plain(pixels);
  };
  const auto along_y = [&](int pixels) {
    return longer == LongerAxis::kY ? stretched(pixels) : plain(pixels);
  };

  // Outline: each walk point is mirrored into the four quadrants, and the swapped pair (v, u)
  // covers the octants the walk itself does not reach.
  if (fill == 0) {
    const AdapterConstants& screen = driver.adapter->constants;
    const auto point = [&](std::int64_t x, std::int64_t y) {
      // A point is tested against the window in world units and then against the screen in pixels,
      // so nothing outside either is plotted.
      if (x < state.winXmin || x > state.winXmax || y < state.winYmin || y > state.winYmax) return;
      const int px = PixelX(driver, static_cast<std::int32_t>(x));
      const int py = PixelY(driver, static_cast<std::int32_t>(y));
      if (px >= 0 && px <= screen.max_x && py >= 0 && py <= screen.max_y) {
        driver.adapter->plot(driver, px, py);
      }
    };
    const auto eight_points = [&](int u, int v) {
      for (const auto& [p, q] : {std::pair{u, v}, std::pair{v, u}}) {
        const std::int64_t ox = along_x(p);
        const std::int64_t oy = along_y(q);
        point(center_x + ox, center_y + oy);
        point(center_x - ox, center_y + oy);
        point(center_x + ox, center_y - oy);
        point(center_x - ox, center_y - oy);
      }
    };
    // Both callbacks plot the same points; v_drops matters only for filling.
    WalkCircle(
        shorter_radius, [&](int u, int v, bool) { eight_points(u, v); }, eight_points);
    return;  // the pen stays at the centre
  }

  // Filled: lines parallel to the longer axis, horizontal for a circle.
  const bool horizontal = radius_x >= radius_y;
  // These keep the far end of the last segment drawn; the pen is left there.
  std::int64_t end_x = center_x;
  std::int64_t end_y = center_y;
  // The two lines `across` from the centre on either side, each reaching
  // `along` from it both ways.
  const auto pair = [&](std::int64_t across, std::int64_t along) {
    for (const std::int64_t side : {-across, across}) {
      const std::int64_t x1 = horizontal ? center_x - along : center_x + side;
      const std::int64_t y1 = horizontal ? center_y + side : center_y - along;
      end_x = horizontal ? center_x + along : center_x + side;
      end_y = horizontal ? center_y + side : center_y + along;
      DrawSolidSegment(driver, static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1),
                       static_cast<std::int32_t>(end_x), static_cast<std::int32_t>(end_y));
    }
  };
  const auto across_offset = [&](int pixels) {
    return horizontal ? along_y(pixels) : along_x(pixels);
  };
  const auto along_offset = [&](int pixels) {
    return horizontal ? along_x(pixels) : along_y(pixels);
  };
  WalkCircle(
      shorter_radius,
      [&](int u, int v, bool v_drops) {
        // Each step draws the lines at distance u reaching v. When v is about to drop, this u is
        // the largest with that v, so the lines at distance v are drawn now reaching u, and each
        // distance v is filled once.
        pair(across_offset(u), along_offset(v));
        if (v_drops) pair(across_offset(v), along_offset(u));
      },
      [&](int u, int v) { pair(across_offset(u), along_offset(v)); });
  // Wrap16 brings the 64-bit end back into the 16-bit pen range.
  MoveTo(driver, Wrap16(end_x), Wrap16(end_y));
}

}  // namespace

// The pen moves to the centre first, so an outline leaves it there.
void DrawEllipse(DisplayDriver& driver, std::int16_t center_x, std::int16_t center_y,
                 std::int16_t radius_x, std::int16_t radius_y, std::uint8_t fill) {
  MoveTo(driver, center_x, center_y);
  EllipseAtPen(driver, radius_x, radius_y, fill);
}

void DrawEllipseRel(DisplayDriver& driver, std::int16_t dx, std::int16_t dy, std::int16_t radius_x,
                    std::int16_t radius_y, std::uint8_t fill) {
  MoveRel(driver, dx, dy);
  EllipseAtPen(driver, radius_x, radius_y, fill);
}

void DrawWideLine(DisplayDriver& driver, std::int16_t x1_word, std::int16_t y1_word,
                  std::int16_t x2_word, std::int16_t y2_word, std::int16_t width,
                  std::uint8_t style) {
  // OR-ing in 1 makes the width odd for the round ends: width 4 gives w 5. A width of 0 or 1, or
  // any negative width, gives w of at most 1 and falls back to a plain line.
  const int w = width | 1;
  if (w <= 1) {
    DrawLine(driver, x1_word, y1_word, x2_word, y2_word);
    return;
  }
  std::int32_t x1 = x1_word;
  std::int32_t y1 = y1_word;
  std::int32_t x2 = x2_word;
  std::int32_t y2 = y2_word;
  const DrawState& state = driver.state;
  const auto misses_window = [&state](std::int32_t left, std::int32_t top, std::int32_t right,
                                      std::int32_t bottom) {
    return right < state.winXmin || left > state.winXmax || bottom < state.winYmin ||
           top > state.winYmax;
  };
  // A closed outline through the given corners.
  const auto outline =
      [&driver](std::initializer_list<std::pair<std::int32_t, std::int32_t>> corners) {
        // Starting from the last corner closes the outline with the segment back to the first.
        const auto* previous = corners.end() - 1;
        for (const auto& corner : corners) {
          DrawSolidSegment(driver, previous->first, previous->second, corner.first, corner.second);
          previous = &corner;
        }
      };
  const bool outlined = style == static_cast<std::uint8_t>(WideLineStyle::kOutline);
  // h is half the given width, so widths 4 and 5 both give a band from 2 below to 2 above the
  // line.
  const std::int32_t h = width / 2;

  // Horizontal: the fill is a rectangle h above and below that ends at the end points, while the
  // outline is a hexagon whose ends are points h beyond them.
  if (y1 == y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (!misses_window(x1 - h, y1 - h, x2 + h, y1 + h)) {
      if (outlined) {
        outline(
            {{x1 - h, y1}, {x1, y1 - h}, {x2, y1 - h}, {x2 + h, y1}, {x2, y1 + h}, {x1, y1 + h}});
      } else {
        RectangleInWorld(driver, RectOperation::kFill, x1, y1 - h, x2, y1 + h);
      }
    }
  } else if (x1 == x2) {
    if (y1 > y2) std::swap(y1, y2);
    if (!misses_window(x1 - h, y1 - h, x1 + h, y2 + h)) {
      if (outlined) {
        outline(
            {{x1, y1 - h}, {x1 + h, y1}, {x1 + h, y2}, {x1, y2 + h}, {x1 - h, y2}, {x1 - h, y1}});
      } else {
        RectangleInWorld(driver, RectOperation::kFill, x1 - h, y1, x1 + h, y2);
      }
    }
  } else {
    // Any slope is drawn as if it were 45°.
    if (x1 > x2) {
      // With x1 <= x2, s alone tells the direction of the slope.
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    // g is width / sqrt 2 rounded: width 6 gives (42426 + 5000) / 10000 = 4, so d = 2; width 2
    // gives g 1 and d 0, which draws only the centre line.
    const std::int32_t g = (width * 7071 + 5000) / 10000;  // the width across, rounded
    if (g == 0) {
      DrawSolidSegment(driver, x1, y1, x2, y2);
    } else if (!misses_window(x1 - g, std::min(y1, y2) - g, x2 + g, std::max(y1, y2) + g)) {
      const std::int32_t d = g / 2;
      // Going down to the right (s = 1) or up to the right (s = -1).
      const std::int32_t s = y2 > y1 ? 1 : -1;
      if (outlined) {
        outline({{x1 - d, y1 - s * d},
                 {x1 + d, y1 - s * d},
                 {x2 + d, y2 - s * d},
                 {x2 + d, y2 + s * d},
                 {x2 - d, y2 + s * d},
                 {x1 - d, y1 + s * d}});
      } else {
        // Each k draws the line k to the right and k against s, and a line between it and the next
        // inner one so the band has no pixel gaps; the next two calls do the same on the other
        // side.
        for (std::int32_t k = d; k >= 1; --k) {
          DrawSolidSegment(driver, x1 + k, y1 - s * k, x2 + k, y2 - s * k);
          DrawSolidSegment(driver, x1 + k, y1 - s * (k - 1), x2 + k - 1, y2 - s * k);
          DrawSolidSegment(driver, x1 - k, y1 + s * k, x2 - k, y2 + s * k);
          DrawSolidSegment(driver, x1 - k + 1, y1 + s * k, x2 - k, y2 + s * (k - 1));
        }
        DrawSolidSegment(driver, x1, y1, x2, y2);
      }
    }
  }
  const int r = w / 2;
  // Round ends are filled circles of radius w / 2 at the end points as given, not as swapped,
  // drawn only from radius 2, that is, from width 4 up.
  if (style == static_cast<std::uint8_t>(WideLineStyle::kRoundEnds) && r >= 2) {
    DrawEllipse(driver, x1_word, y1_word, static_cast<std::int16_t>(r),
                static_cast<std::int16_t>(r), 1);
    DrawEllipse(driver, x2_word, y2_word, static_cast<std::int16_t>(r),
                static_cast<std::int16_t>(r), 1);
  }
  // The filled circles move the pen, so it is set here to the given second end point, whichever
  // way the ends were swapped.
  MoveTo(driver, x2_word, y2_word);
}

void DrawWideLineRel(DisplayDriver& driver, std::int16_t dx, std::int16_t dy, std::int16_t width,
                     std::uint8_t style) {
  const std::int16_t x = driver.state.penX;
  const std::int16_t y = driver.state.penY;
  // The end point wraps in 16 bits: pen x 32000 with dx 1000 gives 33000 - 65536 = -32536.
  DrawWideLine(driver, x, y, Wrap16(x + dx), Wrap16(y + dy), width, style);
}

}  // namespace drivers
