// Drawing through the display driver.
//
// The program holds three driver slots: the current driver (what drawing
// reaches), the screen driver and the hardcopy slot. A `Painter` calls the
// driver in one slot with one typed method per driver function; the
// arguments are packed in push order as the driver's typed lists in
// drivers/common/driver_signatures.h say. Whatever the painter's slot,
// GetWorkBuffer and ReadScreenRows always reach the screen driver and
// function 36 the hardcopy slot.
//
//   const ui::Painter painter = ui::CurrentPainter();
//   painter.SetColour(ui::ColourRole::kWire);
//   painter.DrawLine(x1, y1, x2, y2);
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "drivers/common/driver_interface.h"
#include "drivers/common/driver_signatures.h"
#include "ui/colour_role.h"

namespace ui {

struct DriverSlots {
  drivers::DriverDispatcher CurrentDriver = drivers::DoNothingDispatcher;
  drivers::DriverDispatcher ScreenDriver = drivers::DoNothingDispatcher;
  drivers::DriverDispatcher HardcopySlot = drivers::DoNothingDispatcher;
  bool ScreenSelected = false;
};

DriverSlots& Drivers();

void SelectScreenDriver();
// Switches drawing to the hardcopy slot; returns whether it switched.
bool SelectHardcopyDriver();
// After hardcopy or an abort: CloseGraphics to whatever is current, then the
// screen driver again.
void RestoreScreenDriver();

// World coordinates and sizes are signed 16-bit words; a wider result wraps
// around as the driver's words do.
using drivers::Wrap16;

// A counted copy of a text for the driver's text functions: the count byte,
// then at most 255 characters.
struct CountedText {
  explicit CountedText(std::string_view text);
  std::array<std::uint8_t, 256> bytes{};
  const std::uint8_t* Data() const { return bytes.data(); }
};

class Painter {
 public:
  // A painter over one slot of Drivers(); the slot is read at every call,
  // so a painter follows a later switch of the driver in it.
  explicit Painter(const drivers::DriverDispatcher& slot) : slot_(&slot) {}

  using Signed = std::int16_t;

  void OpenGraphics(std::uint16_t* buffer_segment, std::uint16_t max_scale,
                    std::uint8_t* status) const;
  void CloseGraphics() const;
  void ShowDriverBanner() const;
  void GetScreenExtent(std::uint16_t* max_x, std::uint16_t* max_y) const;
  void SetViewportOrigin(Signed x, Signed y) const;
  void SetWindow(Signed x_min, Signed y_min, Signed x_max, Signed y_max) const;
  void ClearRect(Signed x1, Signed y1, Signed x2, Signed y2) const;
  void InvertRect(Signed x1, Signed y1, Signed x2, Signed y2) const;
  void SaveScreenRegion(Signed x1, Signed y1, Signed x2, Signed y2) const;
  void RestoreScreenRegion() const;
  void SaveDrawState() const;
  void RestoreDrawState() const;
  void DrawGridAt(Signed spacing, Signed offset_x, Signed offset_y) const;
  void Reserved13() const;
  void ShowCursor(bool visible, Signed x, Signed y) const;
  void SetScale(std::uint16_t scale) const;
  std::uint16_t GetScale() const;
  // The colour the installation gives a drawing role.
  void SetColour(ColourRole role) const;
  // A colour value itself, where the program draws in a fixed colour.
  void SetColourValue(std::uint8_t colour) const;
  std::uint8_t GetColour() const;
  void MoveTo(Signed x, Signed y) const;
  void MoveRel(Signed dx, Signed dy) const;
  void DrawLine(Signed x1, Signed y1, Signed x2, Signed y2) const;
  void DrawLineRel(Signed dx, Signed dy) const;
  void DrawBus(Signed x1, Signed y1, Signed x2, Signed y2) const;
  void DrawBusRel(Signed dx, Signed dy) const;
  void DrawGrid(Signed spacing) const;
  void DrawBitmap(const std::uint8_t* bits, std::uint16_t rows, std::uint16_t bytes_per_row,
                  Signed dx, Signed dy, std::uint16_t last_column, std::uint16_t last_row,
                  std::uint16_t orientation) const;
  void DrawTextRel(std::string_view text, Signed dx, Signed dy) const;
  void DrawText(std::string_view text, Signed x, Signed y) const;
  // The WorkBuffer's address, and its segment in `ax`.
  drivers::DriverResult GetWorkBuffer() const;
  void ReadScreenRows(std::uint16_t first_row, std::uint16_t row_count,
                      drivers::RowImageRecord* record) const;
  void SetTimer(std::uint16_t ticks) const;
  std::uint16_t GetTimer() const;
  void SetHighlightMode() const;
  void SetXorMode() const;
  void SetNormalMode() const;
  void Reserved36() const;
  void DrawDashedLineRel(Signed dx, Signed dy) const;
  void DrawDashedLine(Signed x1, Signed y1, Signed x2, Signed y2) const;
  void DrawEllipseRel(Signed dx, Signed dy, Signed radius_x, Signed radius_y,
                      std::uint8_t fill) const;
  void DrawEllipse(Signed centre_x, Signed centre_y, Signed radius_x, Signed radius_y,
                   std::uint8_t fill) const;
  void DrawStrokeTextRel(std::string_view text, Signed dx, Signed dy, Signed size) const;
  void DrawStrokeText(std::string_view text, Signed x, Signed y, Signed size) const;
  void DrawWideLineRel(Signed dx, Signed dy, Signed width, std::uint8_t style) const;
  void DrawWideLine(Signed x1, Signed y1, Signed x2, Signed y2, Signed width,
                    std::uint8_t style) const;
  void FillRect(Signed x1, Signed y1, Signed x2, Signed y2) const;

 private:
  template <drivers::DriverFunction F, typename... Params>
  drivers::DriverResult Call(Params... params) const;

  const drivers::DriverDispatcher* slot_;
};

// Drawing on whatever driver is current: the screen, or the hardcopy slot
// while a hardcopy is made.
Painter CurrentPainter();
// Drawing on the hardcopy slot whatever is current.
Painter HardcopyPainter();

}  // namespace ui
