/*
 * Draws the library editor's screen and keeps the cursor, the window and the coordinate display
 * consistent with the editor's state. Redraw recomputes the window around the cursor with
 * ComputeAxisWindow. DrawScreen then paints the frame, the package-row separators, the grid dots
 * and each body with its pins and labels, converting world points through Px and Py. Cursor keys
 * go through MoveCursorKey, then ConfineCursor, then either a redraw or a plain cursor and
 * coordinate update. LastShownX and LastShownY cache what ShowCoordinates last wrote; DrawScreen
 * sets LastShownX to -32768 so that the next call writes the strip.
 */
#include "parsmith/part_display.h"

#include <algorithm>
#include <cstdlib>

#include "parsmith/library_editor.h"
#include "partlib/library_format.h"
#include "ui/interaction.h"
#include "ui/key_input.h"
#include "ui/painter.h"
#include "ui/prompt_line.h"

namespace parsmith {
namespace {

using ui::ColourRole;
using Signed = std::int16_t;

constexpr int kCoordinateLeft = 104;  // pixels left of the screen's right edge

// While screen output is off, Redraw, BringCursorIntoView and ShowCoordinates paint nothing, but
// the cursor and window values still change.
bool Hidden() { return !ui::ScreenOutputVisible(); }

// Converts world x to a pixel: with WindowXMin 40 and zoom 3, world 50 becomes pixel 30. The
// 32-bit product goes through Wrap16 for the painter's 16-bit coordinates.
Signed Px(std::int32_t world_x) {
  const LibraryEditor& editor = Editor();
  return ui::Wrap16((world_x - editor.WindowXMin) * editor.zoom);
}
Signed Py(std::int32_t world_y) {
  const LibraryEditor& editor = Editor();
  return ui::Wrap16((world_y - editor.WindowYMin) * editor.zoom);
}

std::int32_t DrawingWidthPixels() { return ui::Ui().ScreenMaxX; }
// Ten rows are left for the prompt line, matching the viewport origin of 10 that PrepareDrawing
// sets.
std::int32_t DrawingHeightPixels() { return std::int32_t{ui::Ui().ScreenMaxY} - 10; }


void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  ui::CurrentPainter().DrawLine(Px(x1), Py(y1), Px(x2), Py(y2));
}

void DashedLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  ui::CurrentPainter().DrawDashedLine(Px(x1), Py(y1), Px(x2), Py(y2));
}

void Rectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, bool dashed) {
  // Both helpers share one signature, so the four sides are drawn with the chosen one, going round
  // from the top-left corner.
  const auto draw = dashed ? DashedLine : Line;
  draw(x, y, x + w, y);
  draw(x + w, y, x + w, y + h);
  draw(x + w, y + h, x, y + h);
  draw(x, y + h, x, y);
}

void Text(std::string_view text, std::int32_t x, std::int32_t y) {
  ui::CurrentPainter().DrawStrokeText(text, Px(x), Py(y), ui::Wrap16(Editor().zoom));
}

// Grid-array parts show their grid number. Other parts show the number for this package row,
// reusing the last number for rows past the list, right-aligned in three characters: 7 becomes "
// 7", and 1234 stays as it is.
std::string PinNumberText(const partlib::PinImage& pin, bool grid_array, std::uint16_t row) {
  if (grid_array) return pin.grid_number;
  if (Editor().part.parts_per_package == 0) return {};  // pins without numbers
  const unsigned number = pin.numbers[std::min<std::size_t>(row, pin.numbers.size() - 1)];
  std::string text = std::to_string(number);
  text.insert(0, 3 - std::min<std::size_t>(3, text.size()), ' ');
  return text;
}

// One pin of a body whose origin is (ox, oy).
void DrawPin(const partlib::PinImage& pin, std::int32_t ox, std::int32_t oy, std::uint16_t row) {
  const LibraryEditor& editor = Editor();
  const CurrentPart& part = editor.part;
  const ui::Painter painter = ui::CurrentPainter();
  const std::uint16_t word = pin.pin_word;
  // The low bits of the pin word give the position along the edge in steps of 10 world units; a
  // value of 3 puts the pin 30 units from the body's corner.
  const std::int32_t offset = std::int32_t{word & partlib::kPinOffsetMask} * 10;
  const std::uint8_t side = partlib::PinSide(word);
  const std::int32_t xe = part.x_extent;
  const std::int32_t ye = part.y_extent;
  // The attach point, the outward direction and the direction along the edge.
  std::int32_t ax = ox, ay = oy, dx = 0, dy = 0;
  // Side 0 is the left edge, 1 the bottom (y grows downward, since it adds ye), 2 the right, and
  // any other value the top.
  switch (side) {
    case 0:
      ay += offset;
      dx = -1;
      break;
    case 1:
      ax += offset;
      ay += ye;
      dy = 1;
      break;
    case 2:
      ax += xe;
      ay += offset;
      dx = 1;
      break;
    default:
      ax += offset;
      dy = -1;
      break;
  }
  // Gives the point n units outward from the attach point; a negative n points into the body, as
  // the clock wedge uses.
  const auto out = [&](std::int32_t n) { return std::pair{ax + dx * n, ay + dy * n}; };
  const bool power = partlib::PinType(word) == partlib::kPowerPinType;
  if (!power) {
    painter.SetColour(ColourRole::kWire);
    const bool dot = (word & partlib::kPinDotBit) != 0;
    const bool clock = (word & partlib::kPinClockBit) != 0;
    const bool short_pin = (word & partlib::kPinShortBit) != 0;
    // A short pin is a 10-unit stub. A dot pin draws a circle of radius 3 centred 3 units out,
    // then starts its line at 6, past the circle, and runs it to 30. Any other pin gets a plain
    // 30-unit line.
    if (short_pin) {
      const auto [x, y] = out(10);
      Line(ax, ay, x, y);
    } else if (dot) {
      const auto [cx, cy] = out(3);
      painter.DrawEllipse(Px(cx), Py(cy), ui::Wrap16(3 * editor.zoom), ui::Wrap16(3 * editor.zoom),
                          0);
      const auto [x1, y1] = out(6);
      const auto [x2, y2] = out(30);
      Line(x1, y1, x2, y2);
    } else {
      const auto [x, y] = out(30);
      Line(ax, ay, x, y);
    }
    if (clock && !short_pin) {
      // The wedge inside the body: from 4 units either side along the edge
      // to the point 4 units in.
      const std::int32_t ex = dy != 0 ? 1 : 0;
      const std::int32_t ey = dx != 0 ? 1 : 0;
      const auto [ix, iy] = out(-4);
      Line(ax - 4 * ex, ay - 4 * ey, ix, iy);
      Line(ax + 4 * ex, ay + 4 * ey, ix, iy);
    }
  }
  // The number near the outer end, the name (block parts) inside the edge.
  const std::string number = PinNumberText(pin, part.grid_array, row);
  // Text width is counted as 8 world units per character, so a left-edge number ends 4 units left
  // of the attach point.
  const std::int32_t width = 8 * static_cast<std::int32_t>(number.size());
  painter.SetColour(power ? ColourRole::kText : ColourRole::kPinNumbers);
  switch (side) {
    case 0:
      Text(number, ax - 4 - width, ay - 2);
      break;
    case 2:
      Text(number, ax + 4, ay - 2);
      break;
    case 1:
      Text(number, ax + 2, ay + 28);
      break;
    default:
      Text(number, ax + 2, ay - 20);
      break;
  }
  // Graphic parts show pin numbers only. Block parts also get names inside the edge, centred on
  // top and bottom pins.
  if (part.graphic || pin.name.empty()) return;
  const std::int32_t name_width = 8 * static_cast<std::int32_t>(pin.name.size());
  painter.SetColour(power ? ColourRole::kText : ColourRole::kPinNames);
  switch (side) {
    case 0:
      Text(pin.name, ax + 3, ay + 3);
      break;
    case 2:
      Text(pin.name, ax - 3 - name_width, ay + 3);
      break;
    case 1:
      Text(pin.name, ax - name_width / 2, ay - 3);
      break;
    default:
      Text(pin.name, ax - name_width / 2, ay + 10);
      break;
  }
}

// Power pins are hidden unless PowerPinsVisible is set. In multi-part packages that are not grid
// arrays, a pin whose number for this row is 0 is not drawn.
bool PinShown(const partlib::PinImage& pin, std::uint16_t row) {
  const CurrentPart& part = Editor().part;
  if (partlib::PinType(pin.pin_word) == partlib::kPowerPinType &&
      !Editor().options.PowerPinsVisible) {
    return false;
  }
  return part.parts_per_package <= 1 || part.grid_array || pin.numbers[row] != 0;
}

// Uses U when the prefix is empty and adds "?" unless the prefix already ends in one; multi-part
// packages then get a row letter. Prefix R gives "R?", and row 1 of a four-part package gives
// "U?B".
std::string ReferenceText(std::uint16_t row) {
  const CurrentPart& part = Editor().part;
  std::string text = part.reference_prefix.empty() ? "U" : part.reference_prefix;
  if (text.back() != '?') text += '?';
  if (part.parts_per_package > 1) text += static_cast<char>('A' + row);
  return text;
}

void DrawLabels(Body body, std::int32_t ox, std::int32_t oy, std::uint16_t row) {
  const LibraryEditor& editor = Editor();
  const CurrentPart& part = editor.part;
  const partlib::PowerPins power = editor.options.PowerPinsVisible
                                       ? partlib::PowerPins::kCounted
                                       : partlib::PowerPins::kNotCounted;
  // Bits 2, 4 and 8 are read as pins on the bottom, right and top. The reference and value labels
  // move away from edges that carry pins.
  const std::uint16_t sides = partlib::PinSideBits(part.Pins(body), part.parts_per_package, power);
  const bool bottom = (sides & 2) != 0;
  const bool right = (sides & 4) != 0;
  const bool top = (sides & 8) != 0;
  const std::int32_t xe = part.x_extent;
  const std::int32_t ye = part.y_extent;
  WorldPoint reference{5, -1};
  WorldPoint name{5, ye + 9};
  // By default the reference sits just above the body and the value below it. Bottom pins only put
  // both labels above; top pins only put both below. Top and bottom pins without right pins stack
  // both labels to the right. Pins on all three sides put the reference above-right and the value
  // below-right.
  if (bottom && !top) {
    reference = {5, -11};
    name = {5, -1};
  } else if (top && !bottom) {
    reference = {5, ye + 9};
    name = {5, ye + 19};
  } else if (top && bottom && !right) {
    reference = {xe + 7, 9};
    name = {xe + 7, 19};
  } else if (top && bottom) {
    reference = {xe + 7, -11};
    name = {xe + 7, ye + 9};
  }
  const ui::Painter painter = ui::CurrentPainter();
  painter.SetColour(ColourRole::kPartReference);
  Text(ReferenceText(row), ox + reference.x, oy + reference.y);
  // Only the first entry of the name list is shown as the value.
  if (!part.names.empty()) {
    painter.SetColour(ColourRole::kPartValue);
    Text(part.names.front().name, ox + name.x, oy + name.y);
  }
}

void DrawBody(Body body, std::uint16_t row) {
  const LibraryEditor& editor = Editor();
  const CurrentPart& part = editor.part;
  const WorldPoint origin = BodyOrigin(body, row);
  const ui::Painter painter = ui::CurrentPainter();
  for (const partlib::PinImage& pin : part.Pins(body)) {
    if (PinShown(pin, row)) DrawPin(pin, origin.x, origin.y, row);
  }
  painter.SetColour(ColourRole::kPartBody);
  if (!part.graphic) {
    Rectangle(origin.x, origin.y, part.x_extent, part.y_extent, false);
  } else {
    const partlib::Raster raster = WorkingRaster(body);
    if (!raster.bits.empty()) {
      // The bitmap's corner is moved half a zoom step up and left of the origin's pixel; at zoom 4
      // that is 2 pixels each way.
      const Signed half = ui::Wrap16(editor.zoom / 2);
      painter.MoveTo(ui::Wrap16(Px(origin.x) - half), ui::Wrap16(Py(origin.y) - half));
      // The source rectangle covers the raster's full width in bits (bytes_per_row * 8 - 1) and
      // all of its rows.
      painter.DrawBitmap(raster.bits.data(), static_cast<std::uint16_t>(raster.shape.rows),
                         static_cast<std::uint16_t>(raster.shape.bytes_per_row), 0, 0,
                         static_cast<std::uint16_t>(raster.shape.bytes_per_row * 8 - 1),
                         static_cast<std::uint16_t>(raster.shape.rows - 1), 0);
    }
    if (editor.options.ShowBodyOutline) {
      painter.SetColour(ColourRole::kDashedLine);
      Rectangle(origin.x, origin.y, part.x_extent, part.y_extent, true);
    }
  }
  DrawLabels(body, origin.x, origin.y, row);
}

void DrawScreen() {
  LibraryEditor& editor = Editor();
  const ui::Painter painter = ui::CurrentPainter();
  CursorOff();
  PrepareDrawing();
  painter.ClearRect(0, 0, 0x3FFF, 0x3FFF);
  const std::int32_t width = WorldWidth();
  const std::int32_t height = WorldHeight();
  painter.SetColour(ColourRole::kSheetBoxAndBorder);
  Rectangle(0, 0, width, height, false);
  const CurrentPart& part = editor.part;
  // With a convert body, a dashed line runs 115 units right of the normal body's x extent.
  if (part.loaded && part.convert) {
    const std::int32_t x = std::int32_t{part.x_extent} + 115;
    DashedLine(x, 0, x, height);
  }
  // Each package row takes the shown y extent plus 70, offset by 25; with an extent of 100, the
  // line after row 1 is at y 195.
  for (std::uint16_t row = 1; row < PackageRows(); ++row) {
    const std::int32_t y = (std::int32_t{ShownYExtent()} + 70) * row + 25;
    DashedLine(0, y, width, y);
  }
  if (editor.options.VisibleGridDots) {
    painter.SetColour(ColourRole::kGridDots);
    // Gives the pixel distance from the window's low edge to the next grid multiple. With
    // WindowXMin 23 and a step of 10 it is 7 units times the zoom; a low edge already on the grid
    // gives 0.
    const auto offset = [&](std::int32_t low) {
      return ui::Wrap16(((kGridStep - low % kGridStep) % kGridStep) * editor.zoom);
    };
    // Dots over the world only, not past its frame.
    painter.SetWindow(0, 0, std::min<Signed>(Px(width), ui::Wrap16(ui::Ui().ScreenMaxX)),
                      std::min<Signed>(Py(height), ui::Wrap16(ui::Ui().ScreenMaxY - 10)));
    painter.DrawGridAt(ui::Wrap16(kGridStep * editor.zoom), offset(editor.WindowXMin),
                       offset(editor.WindowYMin));
    // The grid's narrower clip window is reset to the full drawing area before the bodies are
    // drawn.
    PrepareDrawing();
  }
  if (part.loaded) {
    for (std::uint16_t row = 0; row < PackageRows(); ++row) {
      DrawBody(Body::kNormal, row);
      if (part.convert) DrawBody(Body::kConvert, row);
    }
  }
  ui::Ui().ScreenRedrawn = true;
  ShowCursorAtPosition();
  // A confined cursor is never at -32768, so the next ShowCoordinates writes the strip unless
  // output is hidden.
  editor.LastShownX = -32768;
  ShowCoordinates();
}

// The edges the cursor may not leave while drawing or placing pins.
struct Limits {
  std::int32_t left, right, top, bottom;
};
// The active body's box runs from its origin across its shown extents, and pin and draw modes keep
// the cursor inside it.
Limits ActiveBodyLimits() {
  const LibraryEditor& editor = Editor();
  const WorldPoint origin = BodyOrigin(editor.active_body);
  return {origin.x, origin.x + ShownXExtent(), origin.y, origin.y + ShownYExtent()};
}

// Rounds half away from zero to a multiple of kGridStep: with a step of 10, 15 gives 20 and -15
// gives -20.
std::int32_t NearestGrid(std::int32_t v) {
  return v >= 0 ? (v + kGridStep / 2) / kGridStep * kGridStep
                : -((-v + kGridStep / 2) / kGridStep * kGridStep);
}

}  // namespace

void PrepareDrawing() {
  const ui::Painter painter = ui::CurrentPainter();
  // Drawing starts 10 pixels down, so the prompt line above it is not drawn over.
  painter.SetViewportOrigin(0, 10);
  painter.SetScale(1);
  painter.SetWindow(0, 0, ui::Wrap16(ui::Ui().ScreenMaxX), ui::Wrap16(ui::Ui().ScreenMaxY - 10));
}

// At zoom 1 or 2, the usable pixels are cut to a multiple of 10 times the zoom, so the window
// spans whole steps of 10 units. For example, 639 pixels at zoom 2 give 620 usable pixels and 310
// visible units. Cursor 100 in extent 1000 then gives low 0 and high 310. Cursor 900 would give
// high 1055, so high becomes 1000 and low 690.
AxisWindow ComputeAxisWindow(std::int32_t c, std::int32_t extent, std::int32_t pixels,
                             std::uint16_t zoom) {
  std::int32_t usable = pixels;
  if (zoom <= 2) usable = usable / (10 * zoom) * (10 * zoom);
  const std::int32_t visible = usable / zoom;
  AxisWindow window;
  window.low = c - visible / 2 > 0 ? c - visible / 2 : 0;
  window.high = window.low + visible;
  if (window.high > extent) {
    window.high = extent;
    window.low = std::max<std::int32_t>(0, extent - visible);
  }
  return window;
}

void Redraw(bool horizontal, bool vertical) {
  LibraryEditor& editor = Editor();
  // The cursor is confined first, so the window is centred on a position the cursor can actually
  // hold.
  ConfineCursor();
  if (horizontal) {
    const AxisWindow window =
        ComputeAxisWindow(editor.CursorX, WorldWidth(), DrawingWidthPixels(), editor.zoom);
    // An axis that was not asked for keeps its old window edges.
    editor.WindowXMin = static_cast<std::int16_t>(window.low);
    editor.WindowXMax = static_cast<std::int16_t>(window.high);
  }
  if (vertical) {
    const AxisWindow window =
        ComputeAxisWindow(editor.CursorY, WorldHeight(), DrawingHeightPixels(), editor.zoom);
    editor.WindowYMin = static_cast<std::int16_t>(window.low);
    editor.WindowYMax = static_cast<std::int16_t>(window.high);
  }
  ui::ClearMotion();
  if (!Hidden()) DrawScreen();
}

void ConfineCursor() {
  LibraryEditor& editor = Editor();
  std::int32_t x = editor.CursorX;
  std::int32_t y = editor.CursorY;
  // The rules apply in order: grid snap in pin mode, the active body's box, an edge for pins, the
  // arc quadrant, and last the world. Because the world clamp comes last, its limits hold whatever
  // the earlier rules did.
  if (editor.mode == CursorMode::kPins) {
    x = NearestGrid(x);
    y = NearestGrid(y);
  }
  if (editor.mode != CursorMode::kFree && editor.part.loaded) {
    const Limits limits = ActiveBodyLimits();
    x = std::clamp(x, limits.left, limits.right);
    y = std::clamp(y, limits.top, limits.bottom);
    // A pin must sit on an edge. A point strictly inside the box moves to the nearer of the left
    // and right edges, with ties going left; with edges 0 and 100, x 50 goes to 0.
    if (editor.mode == CursorMode::kPins && x != limits.left && x != limits.right &&
        y != limits.top && y != limits.bottom) {
      x = x - limits.left <= limits.right - x ? limits.left : limits.right;
    }
  }
  const QuadrantConfine& quadrant = editor.quadrant;
  if (quadrant.active) {
    // A negative start_x keeps x at or below centre_x, and any other value keeps it at or above; y
    // works the same way.
    x = quadrant.start_x < 0 ? std::min<std::int32_t>(x, quadrant.centre_x)
                             : std::max<std::int32_t>(x, quadrant.centre_x);
    y = quadrant.start_y < 0 ? std::min<std::int32_t>(y, quadrant.centre_y)
                             : std::max<std::int32_t>(y, quadrant.centre_y);
  }
  x = std::clamp<std::int32_t>(x, 0, WorldWidth());
  y = std::clamp<std::int32_t>(y, 0, WorldHeight());
  editor.CursorX = static_cast<std::int16_t>(x);
  editor.CursorY = static_cast<std::int16_t>(y);
}

void BringCursorIntoView() {
  LibraryEditor& editor = Editor();
  ConfineCursor();
  const bool horizontal = editor.CursorX < editor.WindowXMin || editor.CursorX > editor.WindowXMax;
  const bool vertical = editor.CursorY < editor.WindowYMin || editor.CursorY > editor.WindowYMax;
  if ((horizontal || vertical) && !ui::MacroPlaying()) {
    Redraw(horizontal, vertical);
    return;
  }
  if (!Hidden()) {
    ShowCursorAtPosition();
    ShowCoordinates();
  }
}

bool MoveCursorKey(ui::KeyCode key) {
  if (key < ui::kKeyCursorDown || key > ui::kKeyCursorUp) return false;
  LibraryEditor& editor = Editor();
  // While a macro plays, each key moves one step. Otherwise up to CursorRepeat steps are taken:
  // the first from the key, the rest from MotionStep until it yields a non-cursor key.
  const std::uint16_t repeat = ui::MacroPlaying() ? 1 : ui::Input().CursorRepeat;
  const std::int16_t step = static_cast<std::int16_t>(CursorStep());
  bool pan = false;
  ui::KeyCode step_key = key;
  for (std::uint16_t n = 1; n <= repeat; ++n) {
    if (n > 1) {
      step_key = ui::MotionStep();
      if (step_key < ui::kKeyCursorDown || step_key > ui::kKeyCursorUp) break;
    }
    const std::int16_t before_x = editor.CursorX;
    const std::int16_t before_y = editor.CursorY;
    switch (step_key) {
      case ui::kKeyCursorUp:
        editor.CursorY = static_cast<std::int16_t>(editor.CursorY - step);
        break;
      case ui::kKeyCursorDown:
        editor.CursorY = static_cast<std::int16_t>(editor.CursorY + step);
        break;
      case ui::kKeyCursorLeft:
        editor.CursorX = static_cast<std::int16_t>(editor.CursorX - step);
        break;
      default:
        editor.CursorX = static_cast<std::int16_t>(editor.CursorX + step);
        break;
    }
    ConfineCursor();
    const bool outside = editor.CursorX < editor.WindowXMin || editor.CursorX > editor.WindowXMax ||
                         editor.CursorY < editor.WindowYMin || editor.CursorY > editor.WindowYMax;
    // The step that left the window is undone and the rest of the motion is dropped. With Auto
    // Pan, or during a macro, the cursor may leave, and the window follows after the loop.
    if (outside && !editor.options.AutoPan && !ui::MacroPlaying()) {
      // Without Auto Pan the cursor stops at the window's edge.
      editor.CursorX = before_x;
      editor.CursorY = before_y;
      ui::ClearMotion();
      break;
    }
    // If any step left the window, one redraw after the loop covers all the steps.
    pan = pan || outside;
  }
  if (pan) {
    BringCursorIntoView();
  } else if (!Hidden()) {
    ShowCursorAtPosition();
    ShowCoordinates();
  }
  return true;
}

void CursorOff() { ui::CurrentPainter().ShowCursor(false, 0, 0); }

void ShowCursorAtPosition() {
  const LibraryEditor& editor = Editor();
  PrepareDrawing();
  ui::CurrentPainter().ShowCursor(true, Px(editor.CursorX), Py(editor.CursorY));
}

std::string CoordinateText(std::int32_t x, std::int32_t y) {
  // Values are in tenths, padded to six characters: 15 shows as "   1.5" and -20 as "  -2.0".
  const auto one = [](std::int32_t v) {
    std::string text = v < 0 ? "-" : "";
    const std::int32_t magnitude = std::abs(v);
    text += std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
    if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
    return text;
  };
  return one(x) + "," + one(y);
}

void ShowCoordinates() {
  LibraryEditor& editor = Editor();
  if (Hidden()) return;
  // Nothing is written when the position has not changed since the last write; the new values are
  // stored before writing.
  if (editor.CursorX == editor.LastShownX && editor.CursorY == editor.LastShownY) return;
  editor.LastShownX = editor.CursorX;
  editor.LastShownY = editor.CursorY;
  // The strip starts kCoordinateLeft pixels left of the screen's right edge and shows the cursor
  // relative to OriginX and OriginY.
  ui::ShowCoordinateStrip(ui::Ui().ScreenMaxX - kCoordinateLeft,
                          CoordinateText(std::int32_t{editor.CursorX} - editor.OriginX,
                                         std::int32_t{editor.CursorY} - editor.OriginY));
}

}  // namespace parsmith
