// The body rasterizer: the drawing of a graphic body (lines, circles, texts,
// arcs, fills) turned into a 1-bit raster at zoom 1, 2 or 4, and the hit
// test that finds the drawn object under a point.
//
// The raster of a body of extents xe, ye at zoom z has (xe div 8 + 1) x z
// bytes per row and (ye + 1) x z rows, top row first, the most significant
// bit of a byte its leftmost pixel, a set bit a drawn pixel. Body point
// (x, y) is pixel (x z + z div 2, y z + z div 2); radii and text sizes are
// multiplied by z. At zoom 1 the raster is the scale-1 body bitmap of the
// library file. Nothing is ever set outside the raster.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "partlib/body_vectors.h"

namespace partlib {

struct RasterShape {
  std::uint32_t bytes_per_row = 0;
  std::uint32_t rows = 0;
  constexpr std::uint32_t Bytes() const { return bytes_per_row * rows; }
};
RasterShape RasterShapeFor(std::uint16_t x_extent, std::uint16_t y_extent, std::uint16_t zoom);

// A raster in caller-owned bytes (at least shape.Bytes() of them).
struct Raster {
  RasterShape shape;
  std::span<std::uint8_t> bits;

  bool Inside(int x, int y) const {
    return x >= 0 && y >= 0 && static_cast<std::uint32_t>(x) < shape.bytes_per_row * 8 &&
           static_cast<std::uint32_t>(y) < shape.rows;
  }
  bool Pixel(int x, int y) const;
  // Sets the pixel when it lies inside.
  void Set(int x, int y);
};

// Clears the raster and draws the body into it: all lines, circles, texts,
// arcs, then the fills.
void RasterizeBody(const BodyVectors& body, std::uint16_t zoom, Raster raster);

// The scale-1 body bitmap of the library file for a body of these extents
// (xe div 8 + 1 bytes per row, ye + 1 rows): the raster at zoom 1.
std::vector<std::uint8_t> ScaleOneBitmap(const BodyVectors& body, std::uint16_t x_extent,
                                         std::uint16_t y_extent);

// The objects one at a time (the raster is not cleared).
void DrawLineInto(const BodyLine& line, std::uint16_t zoom, Raster raster);
void DrawCircleInto(const BodyCircle& circle, std::uint16_t zoom, Raster raster);
void DrawTextInto(const BodyText& text, std::uint16_t zoom, Raster raster);
void DrawArcInto(const BodyArc& arc, std::uint16_t zoom, Raster raster);
// A 4-connected scan-line seed fill of clear pixels from the mapped seed; at
// most 1024 seeds wait at a time (further ones are dropped).
void FillInto(const BodyFill& fill, std::uint16_t zoom, Raster raster);

// The point of the quadrant of the midpoint circle of radius r (walked from
// (r, 0) to (0, r)) nearest to (|dx|, |dy|), with the signs of dx and dy
// put back: how an arc's end points are put onto its circle.
struct Offset {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
};
Offset OntoCircle(std::int32_t dx, std::int32_t dy, std::int32_t r);

enum class HitKind : std::uint8_t { kNone, kLine, kCircle, kText, kArc };
struct Hit {
  HitKind kind = HitKind::kNone;
  std::size_t index = 0;
};
// The first object, in drawing order (lines, circles, texts, arcs), after
// whose drawing the pixel of body point (x, y) is set; fills are not
// tested. `scratch` is a raster of the body's shape at the zoom.
Hit HitTest(const BodyVectors& body, std::uint16_t zoom, std::int16_t x, std::int16_t y,
            Raster scratch);

}  // namespace partlib
