// The library editor's one context: the library's tables, the current part,
// the zoom and its working bitmaps, the cursor and window, the Set options
// and the cursor's confinement while drawing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "parsmith/part_model.h"
#include "partlib/body_rasterizer.h"
#include "partlib/part_library.h"

namespace parsmith {

inline constexpr std::array<std::uint16_t, 3> kZooms = {1, 2, 4};
inline constexpr std::uint32_t kWorkingBitmapBytes = 32784;
inline constexpr std::int16_t kBodyLeft = 80;  // the normal body's origin
inline constexpr std::int16_t kBodyTop = 60;
inline constexpr std::int16_t kGridStep = 10;

// The Set options the library editor keeps itself ("Error Bell", "Left
// Button" and "Macro Prompts" are the interaction framework's).
struct EditorOptions {
  bool AutoPan = true;
  bool BackupFile = true;
  bool PowerPinsVisible = false;
  bool ShowBodyOutline = false;
  bool VisibleGridDots = false;
};

// How the cursor is held (cursor rules of the editing screen).
enum class CursorMode : std::uint8_t {
  kFree,     // anywhere in the world
  kDrawing,  // inside the active body
  kPins,     // on the active body's edges, on the grid
};

// An arc's end point stays in the quadrant of its start point.
struct QuadrantConfine {
  bool active = false;
  std::int16_t centre_x = 0;
  std::int16_t centre_y = 0;
  std::int16_t start_x = 0;  // the start point's offset from the centre
  std::int16_t start_y = 0;
};

struct LibraryEditor {
  partlib::PartLibrary library;
  CurrentPart part;
  EditorOptions options;

  std::uint16_t zoom = 1;
  // The zoom of the last rebuild, 0 before the first.
  std::uint16_t rebuilt_zoom = 0;
  // The working rasters of the normal and the convert body.
  std::array<std::span<std::uint8_t>, 2> bitmaps;

  std::int16_t CursorX = kBodyLeft;
  std::int16_t CursorY = kBodyTop;
  std::int16_t WindowXMin = 0;
  std::int16_t WindowYMin = 0;
  std::int16_t WindowXMax = 0;
  std::int16_t WindowYMax = 0;
  // The coordinate display's origin (Origin command).
  std::int16_t OriginX = kBodyLeft;
  std::int16_t OriginY = kBodyTop;
  std::int16_t LastShownX = -32768;
  std::int16_t LastShownY = -32768;

  CursorMode mode = CursorMode::kFree;
  Body active_body = Body::kNormal;
  QuadrantConfine quadrant;
  // Stroke scale of new texts and symbols, never below 1.
  std::uint16_t text_size = 1;
};

LibraryEditor& Editor();

// The empty library and no current part (the library name is kept).
void ClearAll();

// The body's raster at the current zoom in its working area.
partlib::Raster WorkingRaster(Body body);

// Rasterizes both bodies at the current zoom; without `force` only when
// the zoom changed since the last rebuild.
enum class Rebuild : std::uint8_t { kIfZoomChanged, kForce };
void RebuildBitmaps(Rebuild rebuild = Rebuild::kForce);

// The world origin of a body in package row `row`.
struct WorldPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
WorldPoint BodyOrigin(Body body, std::uint16_t row = 0);
// The body a command works on: the convert body when the part has one and
// the cursor is right of x extent + 115, else the normal body.
Body BodyUnderCursor();

// The extents the screen shows: the part's, or 1280 x 1280 without a part.
std::uint16_t ShownXExtent();
std::uint16_t ShownYExtent();
// Package rows shown: max(parts per package, 1), one without a part.
std::uint16_t PackageRows();
std::int32_t WorldWidth();
std::int32_t WorldHeight();

// The cursor step of the zoom: a grid step at zoom 1, one unit above.
std::uint16_t CursorStep();

}  // namespace parsmith
