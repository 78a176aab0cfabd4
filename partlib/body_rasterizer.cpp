/*
 * Rasterizes a body's vector objects into a caller-owned bit raster; every routine maps body
 * coordinates through Mapped and sets pixels only through Raster::Set, which drops anything
 * outside. Circles and arcs share the midpoint-circle walk: full circles mirror its first octant
 * eight ways, while arcs and OntoCircle pick points on one quadrant of it. RasterizeBody draws
 * outlines first and fills last, and HitTest redraws objects one by one into a scratch raster
 * until the test pixel turns on.
 */
#include "partlib/body_rasterizer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "drivers/common/line_raster.h"
#include "drivers/common/stroke_font.h"

namespace partlib {
namespace {

constexpr std::size_t kPendingSeeds = 1024;

// Each body unit becomes a zoom-wide cell and the point lands in its middle: at zoom 4, body x 3
// becomes pixel 14.
int Mapped(std::int32_t v, std::uint16_t zoom) { return static_cast<int>(v * zoom + zoom / 2); }

void Line(Raster raster, int x1, int y1, int x2, int y2) {
  // The clip limits passed to RasterLine are the raster's last pixel column and row; a raster with
  // no rows or bytes draws nothing.
  const int max_x = static_cast<int>(raster.shape.bytes_per_row * 8) - 1;
  const int max_y = static_cast<int>(raster.shape.rows) - 1;
  if (max_x < 0 || max_y < 0) return;
  drivers::RasterLine(x1, y1, x2, y2, drivers::LinePattern::kSolid, max_x, max_y,
                      [&raster](int x, int y) { raster.Set(x, y); });
}

// The first octant of the midpoint circle, from (r, 0) towards the diagonal.
std::vector<Offset> FirstOctant(std::int32_t r) {
  std::vector<Offset> points;
  std::int32_t x = r;
  std::int32_t y = 0;
  // For r 3: (3,0) with d -2 keeps x, (3,1) with d 1 steps x down, and (2,2) ends the octant once
  // y passes x.
  std::int32_t d = 1 - r;
  while (x >= y) {
    points.push_back({x, y});
    ++y;
    if (d < 0) {
      d += 2 * y + 1;
    } else {
      --x;
      d += 2 * (y - x) + 1;
    }
  }
  return points;
}

// One quadrant of the midpoint circle, walked from (r, 0) to (0, r).
std::vector<Offset> QuadrantWalk(std::int32_t r) {
  std::vector<Offset> walk = FirstOctant(r);
  const std::size_t octant = walk.size();
  // Mirroring the octant backwards swaps dx and dy; the diagonal point already at the end is
  // skipped, so r 3 walks (3,0), (3,1), (2,2), (1,3), (0,3).
  for (std::size_t k = octant; k-- > 0;) {
    const Offset mirrored{walk[k].dy, walk[k].dx};
    if (mirrored.dx == walk.back().dx && mirrored.dy == walk.back().dy) continue;
    walk.push_back(mirrored);
  }
  return walk;
}

std::size_t NearestOnWalk(const std::vector<Offset>& walk, std::int32_t ax, std::int32_t ay) {
  std::size_t best = 0;
  std::int64_t best_distance = -1;
  for (std::size_t k = 0; k < walk.size(); ++k) {
    const std::int64_t ex = walk[k].dx - ax;
    const std::int64_t ey = walk[k].dy - ay;
    const std::int64_t distance = ex * ex + ey * ey;
    // Distances are squared, and on a tie the earlier walk point is kept.
    if (best_distance < 0 || distance < best_distance) {
      best = k;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace

RasterShape RasterShapeFor(std::uint16_t x_extent, std::uint16_t y_extent, std::uint16_t zoom) {
  // x_extent 20 at zoom 2 gives (2 + 1) * 2 = 6 bytes per row.
  return {(x_extent / 8u + 1u) * zoom, (y_extent + 1u) * zoom};
}

bool Raster::Pixel(int x, int y) const {
  if (!Inside(x, y)) return false;
  const std::size_t at = static_cast<std::size_t>(y) * shape.bytes_per_row + x / 8;
  return (bits[at] & (0x80 >> (x % 8))) != 0;
}

void Raster::Set(int x, int y) {
  if (!Inside(x, y)) return;
  const std::size_t at = static_cast<std::size_t>(y) * shape.bytes_per_row + x / 8;
  bits[at] = static_cast<std::uint8_t>(bits[at] | (0x80 >> (x % 8)));
}

void DrawLineInto(const BodyLine& line, std::uint16_t zoom, Raster raster) {
  Line(raster, Mapped(line.x1, zoom), Mapped(line.y1, zoom), Mapped(line.x2, zoom),
       Mapped(line.y2, zoom));
}

void DrawCircleInto(const BodyCircle& circle, std::uint16_t zoom, Raster raster) {
  const int cx = Mapped(circle.x, zoom);
  const int cy = Mapped(circle.y, zoom);
  const std::int32_t r = std::abs(std::int32_t{circle.r}) * zoom;
  // Each octant point is mirrored into all eight octants; points on the axes and diagonal are set
  // twice, which leaves the pixel unchanged.
  for (const Offset& p : FirstOctant(r)) {
    const int x = static_cast<int>(p.dx);
    const int y = static_cast<int>(p.dy);
    raster.Set(cx + x, cy + y);
    raster.Set(cx - x, cy + y);
    raster.Set(cx + x, cy - y);
    raster.Set(cx - x, cy - y);
    raster.Set(cx + y, cy + x);
    raster.Set(cx - y, cy + x);
    raster.Set(cx + y, cy - x);
    raster.Set(cx - y, cy - x);
  }
}

void DrawTextInto(const BodyText& text, std::uint16_t zoom, Raster raster) {
  const int scale = text.size * zoom;
  int x = Mapped(text.x, zoom);
  int y = Mapped(text.y, zoom);
  for (const char c : text.text) {
    // Bit 7 is stripped, so a character with it set draws the glyph of the same character without
    // it; each glyph is a zero-terminated list of stroke words.
    const std::uint16_t* word = drivers::StrokeGlyph(static_cast<std::uint8_t>(c) & 0x7F);
    for (; *word != 0; ++word) {
      const int nx = x + drivers::StrokeDx(*word) * scale;
      const int ny = y + drivers::StrokeDy(*word) * scale;
      if (drivers::StrokeDraws(*word)) Line(raster, x, y, nx, ny);
      // The pen moves whether or not the stroke draws, and the next character starts where the
      // previous glyph left the pen.
      x = nx;
      y = ny;
    }
  }
}

Offset OntoCircle(std::int32_t dx, std::int32_t dy, std::int32_t r) {
  const std::vector<Offset> walk = QuadrantWalk(std::abs(r));
  // With r 3, (5, -1) is nearest to (3,1) among the walk points, and the sign of dy gives (3, -1).
  const Offset point = walk[NearestOnWalk(walk, std::abs(dx), std::abs(dy))];
  return {dx < 0 ? -point.dx : point.dx, dy < 0 ? -point.dy : point.dy};
}

void DrawArcInto(const BodyArc& arc, std::uint16_t zoom, Raster raster) {
  const int cx = Mapped(arc.cx, zoom);
  const int cy = Mapped(arc.cy, zoom);
  const std::int32_t r = std::abs(std::int32_t{arc.r}) * zoom;
  const std::vector<Offset> walk = QuadrantWalk(r);
  const std::size_t start =
      NearestOnWalk(walk, std::abs(arc.start_dx * zoom), std::abs(arc.start_dy * zoom));
  const std::size_t end =
      NearestOnWalk(walk, std::abs(arc.end_dx * zoom), std::abs(arc.end_dy * zoom));
  // Both ends are placed on one quadrant chosen by signs: a negative coordinate at either end
  // makes that axis negative, and the arc covers the walk points between the two ends.
  const int sx = arc.start_dx < 0 || arc.end_dx < 0 ? -1 : 1;
  const int sy = arc.start_dy < 0 || arc.end_dy < 0 ? -1 : 1;
  const std::size_t first = std::min(start, end);
  const std::size_t last = std::max(start, end);
  for (std::size_t k = first; k <= last; ++k) {
    raster.Set(cx + sx * static_cast<int>(walk[k].dx), cy + sy * static_cast<int>(walk[k].dy));
  }
}

void FillInto(const BodyFill& fill, std::uint16_t zoom, Raster raster) {
  struct Seed {
    int x, y;
  };
  std::vector<Seed> seeds;
  seeds.reserve(kPendingSeeds);
  const auto push = [&seeds](int x, int y) {
    if (seeds.size() < kPendingSeeds) seeds.push_back({x, y});
  };
  const int seed_x = Mapped(fill.x, zoom);
  const int seed_y = Mapped(fill.y, zoom);
  if (!raster.Inside(seed_x, seed_y)) return;
  // Pixels outside the raster count as set, so the fill stops at the raster's edges as well as at
  // drawn pixels.
  const auto clear = [&raster](int x, int y) { return raster.Inside(x, y) && !raster.Pixel(x, y); };
  push(seed_x, seed_y);
  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    if (!clear(seed.x, seed.y)) continue;
    // The span is found by walking right first and then filling leftward from that end, so `left`
    // ends as the run's first pixel.
    int right = seed.x;
    while (clear(right + 1, seed.y)) ++right;
    int left = right;
    for (int x = right; clear(x, seed.y); --x) {
      raster.Set(x, seed.y);
      left = x;
    }
    // One seed is pushed for each run of clear pixels above and below the filled span, at that
    // run's leftmost pixel within the span.
    for (const int row : {seed.y - 1, seed.y + 1}) {
      bool in_run = false;
      for (int x = left; x <= right; ++x) {
        const bool open = clear(x, row);
        if (open && !in_run) push(x, row);
        in_run = open;
      }
    }
  }
}

void RasterizeBody(const BodyVectors& body, std::uint16_t zoom, Raster raster) {
  std::fill_n(raster.bits.begin(), raster.shape.Bytes(), std::uint8_t{0});
  for (const BodyLine& line : body.lines) DrawLineInto(line, zoom, raster);
  for (const BodyCircle& circle : body.circles) DrawCircleInto(circle, zoom, raster);
  for (const BodyText& text : body.texts) DrawTextInto(text, zoom, raster);
  for (const BodyArc& arc : body.arcs) DrawArcInto(arc, zoom, raster);
  // Fills come last so they are bounded by every outline already drawn.
  for (const BodyFill& fill : body.fills) FillInto(fill, zoom, raster);
}

std::vector<std::uint8_t> ScaleOneBitmap(const BodyVectors& body, std::uint16_t x_extent,
                                         std::uint16_t y_extent) {
  const RasterShape shape = RasterShapeFor(x_extent, y_extent, 1);
  std::vector<std::uint8_t> bitmap(shape.Bytes());
  RasterizeBody(body, 1, {shape, bitmap});
  return bitmap;
}

Hit HitTest(const BodyVectors& body, std::uint16_t zoom, std::int16_t x, std::int16_t y,
            Raster scratch) {
  // The scratch is cleared only once, so each test sees all objects drawn before it.
  std::fill_n(scratch.bits.begin(), scratch.shape.Bytes(), std::uint8_t{0});
  const int px = Mapped(x, zoom);
  const int py = Mapped(y, zoom);
  const auto first = [&](const auto& table, HitKind kind, auto draw) -> Hit {
    for (std::size_t k = 0; k < table.size(); ++k) {
      draw(table[k], zoom, scratch);
      if (scratch.Pixel(px, py)) return {kind, k};
    }
    return {};
  };
  // The braced list evaluates all four searches in order before any result is looked at, so later
  // kinds are drawn even after an earlier one hits; the loop still returns the first hit in lines,
  // circles, texts, arcs order.
  for (const Hit hit : {first(body.lines, HitKind::kLine, DrawLineInto),
                        first(body.circles, HitKind::kCircle, DrawCircleInto),
                        first(body.texts, HitKind::kText, DrawTextInto),
                        first(body.arcs, HitKind::kArc, DrawArcInto)}) {
    if (hit.kind != HitKind::kNone) return hit;
  }
  return {};
}

}  // namespace partlib
