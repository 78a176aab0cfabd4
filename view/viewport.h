// The viewport of the schematic editor: the cursor, the zoom scale, the part
// of the sheet on the screen and how it follows the cursor, the full-screen
// redraw frame and the coordinate display.
//
// World units are signed 16-bit, x to the right and y downwards from the
// sheet's top-left corner; the sheet runs from 0 to MaxX and 0 to MaxY
// (worksheet/sheet_geometry.h). The scale is the number of world units per
// screen pixel.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/key_names.h"

namespace view {

inline constexpr std::array<std::uint16_t, 5> kScales = {1, 2, 5, 10, 20};
inline constexpr std::uint16_t kGridStep = 10;
inline constexpr std::int16_t kNeverShown = -32768;  // LastShownX before the first display

// The Set options that the viewport reads.
struct ViewOptions {
  bool AutoPan = true;
  bool StayOnGrid = true;
  bool GridReferences = false;
  bool VisibleGridDots = false;
  // "X,Y Display" lives with the interaction framework (ui::Ui().options),
  // which ends the prompt line before the coordinates.
};

struct Viewport {
  std::int16_t CursorX = 0;
  std::int16_t CursorY = 0;
  std::uint16_t CursorStep = kGridStep;
  bool CursorShown = true;

  std::uint16_t Scale = 1;
  std::int16_t WindowXMin = 0;
  std::int16_t WindowXMax = 0;
  std::int16_t WindowYMin = 0;
  std::int16_t WindowYMax = 0;

  std::int16_t LastShownX = kNeverShown;
  std::int16_t LastShownY = kNeverShown;
};

// The screen's extent, the colours and the ScreenRedrawn mark are the
// interaction framework's (ui::Ui()).
Viewport& View();
ViewOptions& Options();

// A full redraw ends with the program's drawing of every worksheet object
// and then the cursor (ui::Services().DrawObjects()); without one, with the
// cursor alone.

// --- arithmetic --------------------------------------------------------

// Truncates to a multiple of the cursor step.
std::int32_t Snap(std::int32_t value, std::uint16_t step);

struct WindowSpan {
  std::int32_t min = 0;
  std::int32_t max = 0;
};
// One axis of the window around cursor coordinate c on a sheet of extent M,
// with `usable_pixels` pixels across.
WindowSpan ComputeWindowSpan(std::int32_t c, std::int32_t extent, std::int32_t usable_pixels,
                             std::uint16_t scale, std::uint16_t step);

// "12.34, 5.60": both coordinates in hundredths of an inch (v x k / 100).
std::string CoordinateText(std::int16_t x, std::int16_t y, std::uint16_t unit_length);

// Mouse counts per cursor step for the scale and cursor step, and for the
// current ones (the key reader's rule).
std::uint16_t MotionThresholdFor(std::uint16_t scale, std::uint16_t step);
std::uint16_t CurrentMotionThreshold();

std::uint16_t BorderMargin();

// --- operations ----------------------------------------------------------

// The four cursor keys; false for every other key.
bool MoveCursorKey(ui::KeyCode key);
// Recomputes the window along the chosen axes around the cursor, then
// redraws (both false: a redraw at the same place).
void RecomputeView(bool horizontal, bool vertical);
void EnsureCursorVisible();
// After the drawing area changed size (grid references turned on or off):
// along each axis the window keeps its near side and takes the new span,
// except that an axis that showed the sheet's far edge (right or bottom,
// but not also the near one) keeps ending there; an axis on which the
// cursor would fall outside is recentred, and the screen is redrawn.
// Nothing is then drawn beyond the screen's edges.
void RefitWindow();
void RedrawWorksheet();
void ShowCoordinates();
// CursorStep from the Stay On Grid option; snaps and draws the cursor.
void SetCursorStep();
void CursorOff();
void CursorOn();
// ShowCursor with CursorShown: moves keep a cursor hidden by a command.
void ShowCursorAtPosition();

// The viewport's state lives in the view context (view/view_context.h),
// which ResetViewContext puts back to the start-up values.

}  // namespace view
