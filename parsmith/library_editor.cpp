/*
 * Holds the single library editor context and the geometry of its world. The normal body sits at
 * (kBodyLeft, kBodyTop), and the convert body sits to its right. Package rows stack downward, each
 * one y extent plus 70 tall. The working rasters for the two bodies are cut from fixed areas and
 * filled at the current zoom. rebuilt_zoom lets callers skip a rebuild when the zoom has not
 * changed.
 */
#include "parsmith/library_editor.h"

#include <algorithm>

namespace parsmith {

// A function-local static, built on first use; every caller shares this one object.
LibraryEditor& Editor() {
  static LibraryEditor editor;
  return editor;
}

void ClearAll() {
  LibraryEditor& editor = Editor();
  partlib::ClearLibrary(editor.library);
  ClearPart(editor.part);
  // Resetting rebuilt_zoom to 0 makes the next kIfZoomChanged rebuild run whatever the zoom is.
  editor.rebuilt_zoom = 0;
}

partlib::Raster WorkingRaster(Body body) {
  LibraryEditor& editor = Editor();
  const partlib::RasterShape shape =
      partlib::RasterShapeFor(editor.part.x_extent, editor.part.y_extent, editor.zoom);
  const std::span<std::uint8_t> area = editor.bitmaps[static_cast<std::size_t>(body)];
  // A body too large for its area (only an imported one can be) has no raster.
  if (shape.Bytes() > area.size()) return {};
  return {shape, area.first(shape.Bytes())};
}

void RebuildBitmaps(Rebuild rebuild) {
  LibraryEditor& editor = Editor();
  if (rebuild == Rebuild::kIfZoomChanged && editor.rebuilt_zoom == editor.zoom) return;
  editor.rebuilt_zoom = editor.zoom;
  for (const Body body : {Body::kNormal, Body::kConvert}) {
    const partlib::Raster raster = WorkingRaster(body);
    if (raster.bits.empty()) continue;
    partlib::RasterizeBody(editor.part.Vectors(body), editor.zoom, raster);
  }
}

std::uint16_t ShownXExtent() {
  const CurrentPart& part = Editor().part;
  return part.loaded ? part.x_extent : kEmptyFieldExtent;
}

std::uint16_t ShownYExtent() {
  const CurrentPart& part = Editor().part;
  return part.loaded ? part.y_extent : kEmptyFieldExtent;
}

std::uint16_t PackageRows() {
  const CurrentPart& part = Editor().part;
  return part.loaded ? std::max<std::uint16_t>(part.parts_per_package, 1) : 1;
}

WorldPoint BodyOrigin(Body body, std::uint16_t row) {
  // For example, a y extent of 100 in row 2 gives y = 60 + 170 * 2 = 400. The convert body's x is
  // x extent + 150.
  const std::int32_t y = kBodyTop + (std::int32_t{ShownYExtent()} + 70) * row;
  if (body == Body::kConvert) return {std::int32_t{ShownXExtent()} + 150, y};
  return {kBodyLeft, y};
}

Body BodyUnderCursor() {
  const LibraryEditor& editor = Editor();
  const CurrentPart& part = editor.part;
  // For example, with x extent 200, the convert body's origin is at x 350, and the cursor counts
  // as over it from x 316 on.
  return part.convert && editor.CursorX > std::int32_t{part.x_extent} + 115 ? Body::kConvert
                                                                            : Body::kNormal;
}

std::int32_t WorldWidth() {
  const CurrentPart& part = Editor().part;
  const std::int32_t xe = ShownXExtent();
  // For example, x extent 200 gives a width of 630 with a convert body and 360 without. An
  // unloaded part uses the empty field's extent and the single-body width.
  return part.loaded && part.convert ? 2 * xe + 230 : xe + 160;
}

// Each package row is y extent + 70 tall, plus a 50-unit margin. For example, y extent 100 with 2
// rows gives 390.
std::int32_t WorldHeight() { return (std::int32_t{ShownYExtent()} + 70) * PackageRows() + 50; }

std::uint16_t CursorStep() { return Editor().zoom == 1 ? kGridStep : 1; }

}  // namespace parsmith
