/*
 * Moves the cursor, keeps a window of the sheet around it and redraws the screen, all through the
 * Viewport and ViewOptions held in the shared view context. A cursor key goes to MoveCursorKey,
 * which repeats single steps. A step that leaves the window either pans, by recomputing the window
 * around the cursor, or stops at the window's edge. RecomputeView and RefitWindow set the window
 * bounds from ComputeWindowSpan and end in RedrawWorksheet, which clears the frame, draws the grid
 * references and dots and hands the objects to the program's services. The coordinate strip is
 * rewritten only when the cursor has moved since it was last shown.
 */
#include "view/viewport.h"

#include <algorithm>
#include <array>

#include "ui/interaction.h"
#include "ui/key_input.h"
#include "ui/painter.h"
#include "ui/program_services.h"
#include "ui/prompt_line.h"
#include "view/grid_references.h"
#include "view/view_context.h"
#include "worksheet/sheet_geometry.h"

namespace view {
namespace {

// The viewport's part of the view context.
Viewport& g_view = ViewState().view;
// References bound once to members of the context; ResetViewContext assigns into that same object,
// so they stay valid across resets.
ViewOptions& g_options = ViewState().options;

// A macro plays with screen output off: the cursor moves, nothing is drawn.
bool Hidden() { return !ui::ScreenOutputVisible(); }

enum class Axis { kHorizontal, kVertical };

// What one cursor step ended in.
enum class StepEnd {
  kMoved,      // inside the window, or panned, or stopped at the screen edge
  kSheetEdge,  // clamped at the sheet's edge: the key's handling ends
};

// One step of the cursor along an axis, in direction +1 or -1.
StepEnd OneStep(Axis axis, int direction, bool hidden) {
  Viewport& view = g_view;
  const worksheet::SheetGeometry& sheet = worksheet::CurrentSheet();
  const bool horizontal = axis == Axis::kHorizontal;
  std::int16_t& cursor = horizontal ? view.CursorX : view.CursorY;
  const std::int32_t sheet_edge = direction < 0 ? 0 : (horizontal ? sheet.MaxX : sheet.MaxY);
  std::int32_t limit = sheet_edge;
  // Hidden, the cursor is limited only by the sheet, since no window is drawn; shown, it is
  // limited by the window's side it moves towards, so leaving the window is noticed.
  if (!hidden) {
    if (direction < 0) {
      limit = horizontal ? view.WindowXMin : view.WindowYMin;
    } else {
      limit = horizontal ? view.WindowXMax : view.WindowYMax;
    }
  }
  // Computed in 32 bits so that a step past the 16-bit range is compared before it is stored.
  // Example: cursor 95, step 10, direction +1, WindowXMax 100: moved is 105, beyond the limit.
  const std::int32_t moved = cursor + direction * std::int32_t{view.CursorStep};
  const bool within = direction < 0 ? moved >= limit : moved <= limit;
  if (within) {
    cursor = static_cast<std::int16_t>(moved);
    return StepEnd::kMoved;
  }
  // The limit equals the sheet edge when hidden or when the window already ends at the sheet's
  // edge; the cursor is clamped there and the key's remaining steps are dropped.
  if (limit == sheet_edge) {
    cursor = static_cast<std::int16_t>(sheet_edge);
    return StepEnd::kSheetEdge;
  }
  // With auto-pan the cursor takes the step, clamped to the sheet, and the window is recomputed
  // along this axis only. Without auto-pan the cursor stops at the window's edge. Example:
  // WindowXMax 300, cursor 300, step 10, MaxX 1000: auto-pan puts the cursor at 310 and recentres
  // the window.
  if (g_options.AutoPan) {
    const std::int32_t far_edge = horizontal ? sheet.MaxX : sheet.MaxY;
    cursor = static_cast<std::int16_t>(std::clamp<std::int32_t>(moved, 0, far_edge));
    RecomputeView(horizontal, !horizontal);
    ShowCursorAtPosition();
  } else {
    cursor = static_cast<std::int16_t>(limit);
  }
  return StepEnd::kMoved;
}

// Any key other than up, down and left counts as cursor right; MoveCursorKey checks IsCursorKey
// before each call.
StepEnd StepForKey(ui::KeyCode key, bool hidden) {
  switch (key) {
    case ui::kKeyCursorUp:
      return OneStep(Axis::kVertical, -1, hidden);
    case ui::kKeyCursorDown:
      return OneStep(Axis::kVertical, +1, hidden);
    case ui::kKeyCursorLeft:
      return OneStep(Axis::kHorizontal, -1, hidden);
    default:
      return OneStep(Axis::kHorizontal, +1, hidden);
  }
}

// Treats every code from kKeyCursorDown to kKeyCursorUp inclusive as a cursor key.
bool IsCursorKey(ui::KeyCode key) { return key >= ui::kKeyCursorDown && key <= ui::kKeyCursorUp; }

}  // namespace

Viewport& View() { return g_view; }
ViewOptions& Options() { return g_options; }

// Integer division truncates toward zero, so a negative value snaps upwards: Snap(-15, 10) is -10.
// A step of 0 or 1 leaves the value as it is.
std::int32_t Snap(std::int32_t value, std::uint16_t step) {
  if (step <= 1) return value;
  return value / step * step;
}

// The span is the usable pixels less 10, times the scale. The window starts half a span before the
// cursor, snapped, or at 0 when the cursor is within half a span of the near edge, and is pulled
// back when it would pass the far edge. Example: c 700, extent 1000, 640 pixels, scale 1, step 10:
// span 630, half 315, min 380, max 1010 > 1000, so max becomes 1000 and min 370.
WindowSpan ComputeWindowSpan(std::int32_t c, std::int32_t extent, std::int32_t usable_pixels,
                             std::uint16_t scale, std::uint16_t step) {
  const std::int32_t span = (usable_pixels - 10) * scale;
  const std::int32_t half = span / 2;
  WindowSpan window;
  window.min = half < c ? Snap(c - half, step) : 0;
  window.max = Snap(window.min + span, step);
  if (window.max > extent) {
    window.max = extent;
    // Only a window that did not already start at 0 is moved back, so a sheet narrower than one
    // span shows from 0 to its extent.
    if (window.min > 0) window.min = std::max(0, Snap(extent - span, step));
  }
  return window;
}

// Negative coordinates count as 0. Example: v 1234, unit_length 10: 123 hundredths, padded digits
// "  123", text " 1.23".
std::string CoordinateText(std::int16_t x, std::int16_t y, std::uint16_t unit_length) {
  const auto one = [unit_length](std::int16_t v) {
    // Hundredths of an inch, in five right-aligned characters of which the
    // ten-thousands digit is dropped.
    const std::uint32_t hundredths =
        static_cast<std::uint32_t>(std::max<std::int32_t>(v, 0)) * unit_length / 100;
    // The modulo keeps at most five digits, so the padding count below never goes negative.
    std::string digits = std::to_string(hundredths % 100000);
    digits.insert(0, 5 - digits.size(), ' ');
    std::string text;
    text += digits[1];
    text += digits[2];
    text += '.';
    text += digits[3] == ' ' ? '0' : digits[3];
    text += digits[4] == ' ' ? '0' : digits[4];
    return text;
  };
  return one(x) + "," + one(y);
}

// A step of 1 needs one mouse count per step; on the grid, smaller scales need more counts per
// step, and scales 10, 20 or any unlisted scale take one.
std::uint16_t MotionThresholdFor(std::uint16_t scale, std::uint16_t step) {
  if (step == 1) return 1;
  switch (scale) {
    case 1:
      return 8;
    case 2:
      return 4;
    case 5:
      return 2;
    default:
      return 1;
  }
}

std::uint16_t CurrentMotionThreshold() {
  return MotionThresholdFor(g_view.Scale, g_view.CursorStep);
}

// The grid references take 20 pixels off the drawing area on each axis.
std::uint16_t BorderMargin() { return g_options.GridReferences ? 20 : 0; }

bool MoveCursorKey(ui::KeyCode key) {
  if (!IsCursorKey(key)) return false;
  const bool hidden = Hidden();
  // While a macro plays, each recorded key moves one step; the input's repeat count applies only
  // to live input.
  const std::uint16_t repeat = ui::MacroPlaying() ? 1 : ui::Input().CursorRepeat;
  const std::int16_t start_x = g_view.CursorX;
  const std::int16_t start_y = g_view.CursorY;

  ui::KeyCode step_key = key;
  // Steps after the first come from MotionStep; the loop ends at the first result that is not a
  // cursor key.
  for (std::uint16_t step = 1; step <= repeat; ++step) {
    if (step > 1) {
      step_key = ui::MotionStep();
      if (!IsCursorKey(step_key)) break;
      // A step the mouse adds is recorded like a typed cursor key.
      if (ui::MacroCapturing()) ui::Services().CaptureKey(step_key);
    }
    // At the sheet's edge pending mouse motion is cleared as well as the loop ended.
    if (StepForKey(step_key, hidden) == StepEnd::kSheetEdge) {
      ui::ClearMotion();
      // Stopped at the sheet's edge on the first step without moving:
      // nothing to draw.
      if (step == 1 && g_view.CursorX == start_x && g_view.CursorY == start_y) return true;
      break;
    }
  }
  // The cursor and coordinates are drawn once after all steps; a pan inside OneStep has already
  // redrawn the worksheet.
  if (!hidden) {
    ShowCursorAtPosition();
    ShowCoordinates();
  }
  return true;
}

// The mouse threshold and the painter's scale are refreshed first, because the scale may just have
// changed, as after the Zoom command.
void RecomputeView(bool horizontal, bool vertical) {
  Viewport& view = g_view;
  const worksheet::SheetGeometry& sheet = worksheet::CurrentSheet();
  ui::Input().MotionThreshold = CurrentMotionThreshold();
  ui::ClearMotion();
  ui::CurrentPainter().SetScale(view.Scale);
  if (horizontal) {
    const WindowSpan span = ComputeWindowSpan(view.CursorX, sheet.MaxX,
                                              std::int32_t{ui::Ui().ScreenMaxX} - BorderMargin(),
                                              view.Scale, view.CursorStep);
    view.WindowXMin = static_cast<std::int16_t>(span.min);
    view.WindowXMax = static_cast<std::int16_t>(span.max);
  }
  if (vertical) {
    // The vertical usable height loses a further 10 pixels, matching the 10-pixel top line that
    // the redraw keeps off the drawing area.
    const WindowSpan span = ComputeWindowSpan(
        view.CursorY, sheet.MaxY, std::int32_t{ui::Ui().ScreenMaxY} - 10 - BorderMargin(),
        view.Scale, view.CursorStep);
    view.WindowYMin = static_cast<std::int16_t>(span.min);
    view.WindowYMax = static_cast<std::int16_t>(span.max);
  }
  if (!Hidden()) RedrawWorksheet();
}

void RefitWindow() {
  Viewport& view = g_view;
  const worksheet::SheetGeometry& sheet = worksheet::CurrentSheet();
  const auto refit = [&view](std::int16_t& min, std::int16_t& max, std::int16_t cursor,
                             std::int32_t extent, std::int32_t pixels) {
    // An axis that showed the sheet's far edge (and not its near one) keeps
    // showing it; otherwise the window keeps its near side.
    const bool at_far_edge = max >= extent && min > 0;
    // The new span starts at the old near side. Example: window 0 to 630, now 600 usable pixels,
    // scale 1, step 10: the span becomes 0 to 590.
    WindowSpan span{min, Snap(min + (pixels - 10) * view.Scale, view.CursorStep)};
    if (at_far_edge || span.max > extent) {
      span.max = extent;
      if (span.min > 0) {
        span.min = std::max(0, Snap(extent - (pixels - 10) * view.Scale, view.CursorStep));
      }
    }
    // A cursor left outside the refitted span falls back to a window centred on it.
    if (cursor < span.min || cursor > span.max) {
      span = ComputeWindowSpan(cursor, extent, pixels, view.Scale, view.CursorStep);
    }
    min = static_cast<std::int16_t>(span.min);
    max = static_cast<std::int16_t>(span.max);
  };
  refit(view.WindowXMin, view.WindowXMax, view.CursorX, sheet.MaxX,
        std::int32_t{ui::Ui().ScreenMaxX} - BorderMargin());
  refit(view.WindowYMin, view.WindowYMax, view.CursorY, sheet.MaxY,
        std::int32_t{ui::Ui().ScreenMaxY} - 10 - BorderMargin());
  // Both axes false: the bounds are already set, so this only refreshes scale and threshold and
  // redraws.
  RecomputeView(false, false);
}

void EnsureCursorVisible() {
  Viewport& view = g_view;
  const worksheet::SheetGeometry& sheet = worksheet::CurrentSheet();
  // The cursor is clamped first, since a smaller sheet can leave it beyond the new edge; only an
  // axis on which it then lies outside the window is recomputed.
  view.CursorX = static_cast<std::int16_t>(std::clamp<std::int32_t>(view.CursorX, 0, sheet.MaxX));
  view.CursorY = static_cast<std::int16_t>(std::clamp<std::int32_t>(view.CursorY, 0, sheet.MaxY));
  const bool horizontal = view.CursorX < view.WindowXMin || view.CursorX > view.WindowXMax;
  const bool vertical = view.CursorY < view.WindowYMin || view.CursorY > view.WindowYMax;
  if (horizontal || vertical) {
    RecomputeView(horizontal, vertical);
  } else if (!Hidden()) {
    ShowCursorAtPosition();
  }
  if (!Hidden()) ShowCoordinates();
}

// The world window is set and saved, the frame is cleared and bordered in screen pixels at scale
// 1, and the saved state is restored for the dots and the objects.
void RedrawWorksheet() {
  Viewport& view = g_view;
  const ui::Painter painter = ui::CurrentPainter();
  CursorOff();
  if (g_options.GridReferences) {
    painter.SetViewportOrigin(10, 20);
  } else {
    painter.SetViewportOrigin(0, 10);
  }
  painter.SetWindow(view.WindowXMin, view.WindowYMin, view.WindowXMax, view.WindowYMax);
  painter.SaveDrawState();

  // The clear works in unscaled screen pixels below the 10-pixel top line; its rectangle runs to
  // 0x3FFF on both axes.
  painter.SetViewportOrigin(0, 10);
  painter.SetScale(1);
  painter.SetWindow(0, 0, ui::Wrap16(ui::Ui().ScreenMaxX), ui::Wrap16(ui::Ui().ScreenMaxY - 10));
  painter.ClearRect(0, 0, 0x3FFF, 0x3FFF);
  if (g_options.GridReferences) DrawGridReferences();
  painter.RestoreDrawState();

  if (g_options.VisibleGridDots) {
    painter.SetColour(ui::ColourRole::kGridDots);
    painter.DrawGrid(ui::Wrap16(10 * view.Scale));
  }
  if (!ui::Services().DrawObjects()) {
    ShowCursorAtPosition();
    ui::Ui().ScreenRedrawn = true;
  }
}

void ShowCoordinates() {
  Viewport& view = g_view;
  if (!ui::Ui().options.XYDisplay) return;
  // Skips the strip when the cursor has not moved since last shown; the kNeverShown start values
  // make the first display draw unless the cursor is at -32768.
  if (view.CursorX == view.LastShownX && view.CursorY == view.LastShownY) return;
  view.LastShownX = view.CursorX;
  view.LastShownY = view.CursorY;
  ui::ShowCoordinateStrip(
      ui::Ui().ScreenMaxX - 88,
      CoordinateText(view.CursorX, view.CursorY, worksheet::CurrentSheet().UnitLength()));
}

void SetCursorStep() {
  Viewport& view = g_view;
  // Turning Stay On Grid on snaps the cursor down to the grid: (37, 54) becomes (30, 50).
  view.CursorStep = g_options.StayOnGrid ? kGridStep : 1;
  view.CursorX = static_cast<std::int16_t>(Snap(view.CursorX, view.CursorStep));
  view.CursorY = static_cast<std::int16_t>(Snap(view.CursorY, view.CursorStep));
  if (!Hidden()) ShowCursorAtPosition();
}

void CursorOff() { ui::CurrentPainter().ShowCursor(false, 0, 0); }

// Shows the cursor whatever CursorShown says, unlike ShowCursorAtPosition.
void CursorOn() { ui::CurrentPainter().ShowCursor(true, g_view.CursorX, g_view.CursorY); }

void ShowCursorAtPosition() {
  ui::CurrentPainter().ShowCursor(g_view.CursorShown, g_view.CursorX, g_view.CursorY);
}

}  // namespace view
