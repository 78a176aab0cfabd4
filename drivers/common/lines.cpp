// Solid and dashed lines, buses, grid dots and the three rectangle
// operations.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "drivers/common/drawing.h"
#include "drivers/common/private/world_math.h"

namespace drivers {
namespace {

// Coordinates are held in 64 bits so that the clipping products, a difference of up to 65535 times
// another of up to 65535, cannot overflow.
struct WorldPoint {
  std::int64_t x;
  std::int64_t y;
};

// Rows grow downward: a smaller y maps to a smaller pixel row, so "above" means y less than
// winYmin.
enum OutCode : unsigned {
  kLeftOfWindow = 1,   // x < winXmin
  kRightOfWindow = 2,  // x > winXmax
  kAboveWindow = 4,    // y < winYmin
  kBelowWindow = 8,    // y > winYmax
};

// A code of 0 means the point is inside the window; the bounds are inclusive, so a point on
// winXmax still counts as inside.
unsigned OutCodeOf(const DrawState& state, const WorldPoint& point) {
  unsigned code = 0;
  if (point.y > state.winYmax) code |= kBelowWindow;
  if (point.y < state.winYmin) code |= kAboveWindow;
  if (point.x > state.winXmax) code |= kRightOfWindow;
  if (point.x < state.winXmin) code |= kLeftOfWindow;
  return code;
}

// Cohen-Sutherland in world coordinates: the outside endpoint moves onto the
// first boundary it is beyond (below, above, right, left), with products
// exact and divisions truncating toward zero, until both ends are inside or
// both beyond one boundary. The round limit only matters for a window given
// upside down, which no line can be inside.
bool ClipToWindow(const DrawState& state, WorldPoint& a, WorldPoint& b) {
  unsigned code_a = OutCodeOf(state, a);
  unsigned code_b = OutCodeOf(state, b);
  for (int round = 0; round < 16; ++round) {
    if ((code_a & code_b) != 0) return false;
    if (code_a == 0 && code_b == 0) return true;
    // After this swap, a is always an outside endpoint, so the caller may get its two ends back
    // exchanged.
    if (code_a == 0) {
      std::swap(a, b);
      std::swap(code_a, code_b);
    }
    if (code_a & kBelowWindow) {
      // The divisor cannot be zero: if b.y equalled a.y, b would also be below, and the shared bit
      // would already have returned false. For example, with a window of y 0..100, a=(0,200) and
      // b=(100,0), a.x becomes 0 + 100*(-100)/(-200) = 50, so a is moved to (50,100).
      a.x += (b.x - a.x) * (state.winYmax - a.y) / (b.y - a.y);
      a.y = state.winYmax;
    } else if (code_a & kAboveWindow) {
      a.x += (b.x - a.x) * (state.winYmin - a.y) / (b.y - a.y);
      a.y = state.winYmin;
    } else if (code_a & kRightOfWindow) {
      a.y += (b.y - a.y) * (state.winXmax - a.x) / (b.x - a.x);
      a.x = state.winXmax;
    } else {
      a.y += (b.y - a.y) * (state.winXmin - a.x) / (b.x - a.x);
      a.x = state.winXmin;
    }
    code_a = OutCodeOf(state, a);
    code_b = OutCodeOf(state, b);
  }
  // Reached only when 16 rounds pass without a verdict; the line is then treated as entirely
  // outside.
  return false;
}

bool OnScreen(const AdapterConstants& screen, int x, int y) {
  return x >= 0 && x <= screen.max_x && y >= 0 && y <= screen.max_y;
}

// Rasterizes between two mapped endpoints: one pixel, a run along a row or
// a column, or a slanted line.
void RasterSolid(DisplayDriver& driver, int x1, int y1, int x2, int y2) {
  const AdapterLayer& adapter = *driver.adapter;
  const AdapterConstants& screen = adapter.constants;
  // The endpoints are pixels after the window clip, but the viewport can still place them off the
  // screen, so each case checks the screen again.
  if (x1 == x2 && y1 == y2) {
    if (OnScreen(screen, x1, y1)) adapter.plot(driver, x1, y1);
  } else if (y1 == y2) {
    if (y1 < 0 || y1 > screen.max_y) return;
    // The run is clamped to columns 0..max_x; if nothing is left of it, it is dropped.
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), screen.max_x);
    if (left <= right) adapter.horizontal_run(driver, left, right, y1);
  } else if (x1 == x2) {
    if (x1 < 0 || x1 > screen.max_x) return;
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), screen.max_y);
    if (top <= bottom) adapter.vertical_run(driver, x1, top, bottom);
  } else {
    // A slanted line goes to the adapter with its endpoints as mapped, with no screen check at
    // this level.
    adapter.line(driver, x1, y1, x2, y2, LinePattern::kSolid);
  }
}

void DrawDashedSegment(DisplayDriver& driver, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                       std::int32_t y2) {
  // A closed driver draws nothing here, but the pen has already been moved by the caller.
  if (!driver.open) return;
  WorldPoint a{x1, y1};
  WorldPoint b{x2, y2};
  if (!ClipToWindow(driver.state, a, b)) return;
  const int px1 = PixelX(driver, static_cast<std::int32_t>(a.x));
  const int py1 = PixelY(driver, static_cast<std::int32_t>(a.y));
  const int px2 = PixelX(driver, static_cast<std::int32_t>(b.x));
  const int py2 = PixelY(driver, static_cast<std::int32_t>(b.y));
  // Both ends mapping to one pixel plots that pixel, which is also pixel k=0 of the dash pattern.
  if (px1 == px2 && py1 == py2) {
    if (OnScreen(driver.adapter->constants, px1, py1)) driver.adapter->plot(driver, px1, py1);
    return;
  }
  driver.adapter->line(driver, px1, py1, px2, py2, LinePattern::kDashed);
}

// The grid's dots: count_x by count_y dots `step` pixels apart from the
// first; dots that would fall off the screen are not drawn.
void GridDots(DisplayDriver& driver, std::int32_t spacing, std::int32_t extent_x,
              std::int32_t extent_y, int first_x, int first_y) {
  // A nonpositive spacing, or an upside-down window (negative extent), draws no dots.
  if (!driver.open || spacing <= 0 || extent_x < 0 || extent_y < 0) return;
  // The step is truncated once, and dot i is placed at first + i*step. With spacing 10 at scale 4,
  // the step is 2 pixels and a 100-unit extent gives 11 dots per row.
  const int step = spacing / driver.state.scale;
  if (step == 0) return;  // the dots would all fall on one pixel
  const int count_x = extent_x / spacing + 1;
  const int count_y = extent_y / spacing + 1;
  const AdapterConstants& screen = driver.adapter->constants;
  // The index range whose dots land in 0..limit.
  const auto range = [step](int first, int count, int limit) {
    const int low = first < 0 ? static_cast<int>(CeilDivide(-first, step)) : 0;
    // If the first dot lies past the limit, high is -1 and the loop is empty. Otherwise, for
    // first=-5, step 2, limit 639 and count 11, (639+5)/2 = 322 is capped to index 10.
    const int high = limit < first ? -1 : std::min(count - 1, (limit - first) / step);
    return std::pair{low, high};
  };
  const auto [i_low, i_high] = range(first_x, count_x, screen.max_x);
  const auto [j_low, j_high] = range(first_y, count_y, screen.max_y);
  for (int j = j_low; j <= j_high; ++j) {
    for (int i = i_low; i <= i_high; ++i) {
      driver.adapter->plot(driver, first_x + i * step, first_y + j * step);
    }
  }
}

}  // namespace

void DrawSolidSegment(DisplayDriver& driver, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2) {
  if (!driver.open) return;
  const DrawState& state = driver.state;
  WorldPoint a{x1, y1};
  WorldPoint b{x2, y2};
  // Axis-aligned segments are clamped directly, which avoids the division in ClipToWindow. The
  // clamped ends always come out as top-to-bottom or left-to-right.
  if (x1 == x2) {
    // A vertical segment or a single point: inside the window's columns,
    // its rows clamped to the window's.
    if (x1 < state.winXmin || x1 > state.winXmax) return;
    const std::int64_t top = std::min(y1, y2);
    const std::int64_t bottom = std::max(y1, y2);
    if (bottom < state.winYmin || top > state.winYmax) return;
    a.y = std::max<std::int64_t>(top, state.winYmin);
    b.y = std::min<std::int64_t>(bottom, state.winYmax);
  } else if (y1 == y2) {
    if (y1 < state.winYmin || y1 > state.winYmax) return;
    const std::int64_t left = std::min(x1, x2);
    const std::int64_t right = std::max(x1, x2);
    if (right < state.winXmin || left > state.winXmax) return;
    a.x = std::max<std::int64_t>(left, state.winXmin);
    b.x = std::min<std::int64_t>(right, state.winXmax);
  } else if (!ClipToWindow(state, a, b)) {
    return;
  }
  RasterSolid(driver, PixelX(driver, static_cast<std::int32_t>(a.x)),
              PixelY(driver, static_cast<std::int32_t>(a.y)),
              PixelX(driver, static_cast<std::int32_t>(b.x)),
              PixelY(driver, static_cast<std::int32_t>(b.y)));
}

// The pen moves to (x2, y2) before drawing, so it ends there even when the driver is closed or the
// line is clipped away entirely.
void DrawLine(DisplayDriver& driver, std::int16_t x1, std::int16_t y1, std::int16_t x2,
              std::int16_t y2) {
  MoveTo(driver, x2, y2);
  DrawSolidSegment(driver, x1, y1, x2, y2);
}

// The start is read before MoveRel, and the end is wherever MoveRel leaves the pen.
void DrawLineRel(DisplayDriver& driver, std::int16_t dx, std::int16_t dy) {
  const std::int16_t x1 = driver.state.penX;
  const std::int16_t y1 = driver.state.penY;
  MoveRel(driver, dx, dy);
  DrawSolidSegment(driver, x1, y1, driver.state.penX, driver.state.penY);
}

void DrawDashedLine(DisplayDriver& driver, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                    std::int16_t y2) {
  MoveTo(driver, x2, y2);
  DrawDashedSegment(driver, x1, y1, x2, y2);
}

void DrawDashedLineRel(DisplayDriver& driver, std::int16_t dx, std::int16_t dy) {
  const std::int16_t x1 = driver.state.penX;
  const std::int16_t y1 = driver.state.penY;
  MoveRel(driver, dx, dy);
  DrawDashedSegment(driver, x1, y1, driver.state.penX, driver.state.penY);
}

// The deltas wrap to 16 bits and wrap back in DrawBusRel. For example, x1=-30000 and x2=30000 give
// dx = -5536, and -30000 + -5536 wraps to 30000.
void DrawBus(DisplayDriver& driver, std::int16_t x1, std::int16_t y1, std::int16_t x2,
             std::int16_t y2) {
  MoveTo(driver, x1, y1);
  DrawBusRel(driver, Wrap16(x2 - x1), Wrap16(y2 - y1));
}

// At scale 1 or 2, a bus is a centre line plus two side lines, each one pixel off the centre line.
// At scales above 2, it is a single line.
void DrawBusRel(DisplayDriver& driver, std::int16_t dx, std::int16_t dy) {
  const int scale = driver.state.scale;
  if (scale > 2) {
    DrawLineRel(driver, dx, dy);
    return;
  }
  const std::int16_t x = driver.state.penX;
  const std::int16_t y = driver.state.penY;
  const std::int16_t end_x = Wrap16(x + dx);
  const std::int16_t end_y = Wrap16(y + dy);
  // One line of the bus, its ends given as offsets from the start and end.
  const auto line = [&](int start_dx, int start_dy, int end_dx, int end_dy, bool reversed) {
    const std::int16_t ax = Wrap16(x + start_dx);
    const std::int16_t ay = Wrap16(y + start_dy);
    const std::int16_t bx = Wrap16(end_x + end_dx);
    const std::int16_t by = Wrap16(end_y + end_dy);
    if (reversed) {
      DrawSolidSegment(driver, bx, by, ax, ay);
    } else {
      DrawSolidSegment(driver, ax, ay, bx, by);
    }
  };
  const int s = scale;
  if (dx == 0) {
    // A vertical bus offsets its sides by scale world units in x, which is one pixel at either
    // scale; the second side is drawn from the end back to the start.
    line(-s, 0, -s, 0, false);
    line(s, 0, s, 0, true);
  } else if (dy == 0) {
    line(0, -s, 0, -s, false);
    line(0, s, 0, s, true);
  } else {
    // The side lines' offsets by direction class (the BusOffsetTable), one
    // world unit at scale 1 and two otherwise.
    const int u = scale == 1 ? 1 : 2;
    const int abs_dx = std::abs(int{dx});
    const int abs_dy = std::abs(int{dy});
    if (abs_dx < abs_dy) {  // steep
      line(0, -u, 0, -u, false);
      line(0, u, 0, u, false);
    } else if (abs_dx > abs_dy) {  // shallow
      line(-u, 0, -u, 0, false);
      line(u, 0, u, 0, false);
    } else if ((dx < 0) != (dy < 0)) {  // 45°, opposite signs
      // At 45°, each side shifts one end along one axis and the other end along the other axis.
      // For example, with dx=10, dy=-10 and u=1, the first side runs from (x-1, y) to (x+10,
      // y-11).
      line(-u, 0, 0, -u, false);
      line(0, u, u, 0, false);
    } else {  // 45°, same signs
      line(0, -u, u, 0, false);
      line(-u, 0, 0, u, false);
    }
  }
  // The centre line is drawn last, and only then does the pen move to the bus's end.
  line(0, 0, 0, 0, false);
  MoveTo(driver, end_x, end_y);
}

// The grid starts at the pixel of (winXmin, winYmin) and covers the window. The extent is computed
// in int, so a full 65535-unit window does not wrap.
void DrawGrid(DisplayDriver& driver, std::int16_t spacing) {
  const DrawState& state = driver.state;
  GridDots(driver, spacing, state.winXmax - state.winXmin, state.winYmax - state.winYmin,
           state.viewX, state.viewY);
}

// The offset shifts the first dot by FloorDivide of the offset against the scale, and shortens the
// extent by the same amount in world units.
void DrawGridAt(DisplayDriver& driver, std::int16_t spacing, std::int16_t offset_x,
                std::int16_t offset_y) {
  const DrawState& state = driver.state;
  const int scale = state.scale;
  GridDots(driver, spacing, state.winXmax - state.winXmin - offset_x,
           state.winYmax - state.winYmin - offset_y,
           state.viewX + static_cast<int>(FloorDivide(offset_x, scale)),
           state.viewY + static_cast<int>(FloorDivide(offset_y, scale)));
}

void RectangleInWorld(DisplayDriver& driver, RectOperation operation, std::int32_t x1,
                      std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // The corners must already be ordered; a reversed pair draws nothing rather than being swapped.
  if (!driver.open || x1 > x2 || y1 > y2) return;
  const DrawState& state = driver.state;
  if (x2 < state.winXmin || x1 > state.winXmax || y2 < state.winYmin || y1 > state.winYmax) {
    return;
  }
  const AdapterConstants& screen = driver.adapter->constants;
  // The corners are first clamped to the window and mapped, then clamped to the screen, so the
  // adapter only ever gets a non-empty rectangle on the screen.
  const int left = std::max(PixelX(driver, std::max<std::int32_t>(x1, state.winXmin)), 0);
  const int top = std::max(PixelY(driver, std::max<std::int32_t>(y1, state.winYmin)), 0);
  const int right =
      std::min(PixelX(driver, std::min<std::int32_t>(x2, state.winXmax)), screen.max_x);
  const int bottom =
      std::min(PixelY(driver, std::min<std::int32_t>(y2, state.winYmax)), screen.max_y);
  if (left > right || top > bottom) return;
  driver.adapter->rectangle(driver, left, top, right, bottom, operation);
}

// None of the three rectangle operations moves the pen; they differ only in the operation passed
// to the adapter.
void ClearRect(DisplayDriver& driver, std::int16_t x1, std::int16_t y1, std::int16_t x2,
               std::int16_t y2) {
  RectangleInWorld(driver, RectOperation::kClear, x1, y1, x2, y2);
}

void InvertRect(DisplayDriver& driver, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                std::int16_t y2) {
  RectangleInWorld(driver, RectOperation::kInvert, x1, y1, x2, y2);
}

void FillRect(DisplayDriver& driver, std::int16_t x1, std::int16_t y1, std::int16_t x2,
              std::int16_t y2) {
  RectangleInWorld(driver, RectOperation::kFill, x1, y1, x2, y2);
}

}  // namespace drivers
