/*
 * Wraps the graphics driver's numbered functions in typed Painter methods and keeps the shared
 * driver slots: the screen driver, an optional hardcopy driver, and which one is current. Each
 * method packs its arguments for its function number and dispatches through Call. Call normally
 * uses the Painter's own slot, but sends the work buffer and screen-row reads to the screen driver
 * and function 36 to the hardcopy slot. Selecting a driver changes what later CurrentPainter calls
 * target. Text is turned into a length-prefixed string before it is passed.
 */
#include "ui/painter.h"

#include <algorithm>
#include <cstring>

#include "ui/interaction.h"

namespace ui {
namespace {

using drivers::DriverFunction;

}  // namespace

// One set of slots for the whole program, built on first use; every Select function and Painter
// reads this same object.
DriverSlots& Drivers() {
  static DriverSlots slots;
  return slots;
}

void SelectScreenDriver() {
  DriverSlots& slots = Drivers();
  slots.CurrentDriver = slots.ScreenDriver;
  slots.ScreenSelected = true;
}

// With no hardcopy driver it returns false and leaves CurrentDriver and ScreenSelected untouched.
bool SelectHardcopyDriver() {
  DriverSlots& slots = Drivers();
  if (slots.HardcopySlot == nullptr) return false;
  slots.CurrentDriver = slots.HardcopySlot;
  slots.ScreenSelected = false;
  return true;
}

// Closes graphics on the hardcopy driver, then returns to the screen. Without a hardcopy slot, the
// close goes to whichever driver was current; the screen is selected either way.
void RestoreScreenDriver() {
  SelectHardcopyDriver();
  CurrentPainter().CloseGraphics();
  SelectScreenDriver();
}

Painter CurrentPainter() { return Painter(Drivers().CurrentDriver); }
Painter HardcopyPainter() { return Painter(Drivers().HardcopySlot); }

// Writes a length byte, then the text, cut at 255 bytes because one byte holds the length: "AB"
// becomes 2, 'A', 'B'. Empty text gives a lone 0 and copies nothing.
CountedText::CountedText(std::string_view text) {
  const std::size_t length = std::min<std::size_t>(text.size(), 255);
  bytes[0] = static_cast<std::uint8_t>(length);
  if (length > 0) std::memcpy(bytes.data() + 1, text.data(), length);
}

template <DriverFunction F, typename... Params>
drivers::DriverResult Painter::Call(Params... params) const {
  // Arguments are packed for function F first. The function number is the enum's value, passed
  // along with the packed buffer and its size.
  const auto args = drivers::Packer<F>::Pack(params...);
  // The work buffer and the screen rows belong to the screen whatever is
  // current; function 36 belongs to the hardcopy slot.
  drivers::DriverDispatcher target = *slot_;
  // if constexpr picks the target at compile time, so only these three functions ignore the
  // Painter's slot. The work buffer and screen rows come from the screen driver even while the
  // hardcopy driver is current.
  if constexpr (F == DriverFunction::kGetWorkBuffer || F == DriverFunction::kReadScreenRows) {
    target = Drivers().ScreenDriver;
  } else if constexpr (F == DriverFunction::kReserved36) {
    target = Drivers().HardcopySlot;
  }
  return target(static_cast<std::uint16_t>(F), args.data(), args.size());
}

void Painter::OpenGraphics(std::uint16_t* buffer_segment, std::uint16_t max_scale,
                           std::uint8_t* status) const {
  Call<DriverFunction::kOpenGraphics>(buffer_segment, max_scale, status);
}
void Painter::CloseGraphics() const { Call<DriverFunction::kCloseGraphics>(); }
void Painter::ShowDriverBanner() const { Call<DriverFunction::kShowDriverBanner>(); }
void Painter::GetScreenExtent(std::uint16_t* max_x, std::uint16_t* max_y) const {
  Call<DriverFunction::kGetScreenExtent>(max_x, max_y);
}
void Painter::SetViewportOrigin(Signed x, Signed y) const {
  Call<DriverFunction::kSetViewportOrigin>(x, y);
}
void Painter::SetWindow(Signed x_min, Signed y_min, Signed x_max, Signed y_max) const {
  Call<DriverFunction::kSetWindow>(x_min, y_min, x_max, y_max);
}
void Painter::ClearRect(Signed x1, Signed y1, Signed x2, Signed y2) const {
  Call<DriverFunction::kClearRect>(x1, y1, x2, y2);
}
void Painter::InvertRect(Signed x1, Signed y1, Signed x2, Signed y2) const {
  Call<DriverFunction::kInvertRect>(x1, y1, x2, y2);
}
void Painter::SaveScreenRegion(Signed x1, Signed y1, Signed x2, Signed y2) const {
  Call<DriverFunction::kSaveScreenRegion>(x1, y1, x2, y2);
}
void Painter::RestoreScreenRegion() const { Call<DriverFunction::kRestoreScreenRegion>(); }
void Painter::SaveDrawState() const { Call<DriverFunction::kSaveDrawState>(); }
void Painter::RestoreDrawState() const { Call<DriverFunction::kRestoreDrawState>(); }
void Painter::DrawGridAt(Signed spacing, Signed offset_x, Signed offset_y) const {
  Call<DriverFunction::kDrawGridAt>(spacing, offset_x, offset_y);
}
void Painter::Reserved13() const { Call<DriverFunction::kReserved13>(); }
void Painter::ShowCursor(bool visible, Signed x, Signed y) const {
  // The driver receives visibility as a byte, 1 or 0.
  Call<DriverFunction::kShowCursor>(static_cast<std::uint8_t>(visible ? 1 : 0), x, y);
}
void Painter::SetScale(std::uint16_t scale) const { Call<DriverFunction::kSetScale>(scale); }
// Getters take their value from the result's ax; GetColour below keeps only its low byte.
std::uint16_t Painter::GetScale() const { return Call<DriverFunction::kGetScale>().ax; }
// The role is looked up in the program's colour table at each call and sent as a raw value, so
// after the table changes the same role draws in the new colour.
void Painter::SetColour(ColourRole role) const { SetColourValue(ColourOf(Ui().ColourTable, role)); }
void Painter::SetColourValue(std::uint8_t colour) const { Call<DriverFunction::kSetColor>(colour); }
std::uint8_t Painter::GetColour() const {
  return static_cast<std::uint8_t>(Call<DriverFunction::kGetColor>().ax);
}
void Painter::MoveTo(Signed x, Signed y) const { Call<DriverFunction::kMoveTo>(x, y); }
void Painter::MoveRel(Signed dx, Signed dy) const { Call<DriverFunction::kMoveRel>(dx, dy); }
void Painter::DrawLine(Signed x1, Signed y1, Signed x2, Signed y2) const {
  Call<DriverFunction::kDrawLine>(x1, y1, x2, y2);
}
void Painter::DrawLineRel(Signed dx, Signed dy) const {
  Call<DriverFunction::kDrawLineRel>(dx, dy);
}
void Painter::DrawBus(Signed x1, Signed y1, Signed x2, Signed y2) const {
  Call<DriverFunction::kDrawBus>(x1, y1, x2, y2);
}
void Painter::DrawBusRel(Signed dx, Signed dy) const { Call<DriverFunction::kDrawBusRel>(dx, dy); }
void Painter::DrawGrid(Signed spacing) const { Call<DriverFunction::kDrawGrid>(spacing); }
void Painter::DrawBitmap(const std::uint8_t* bits, std::uint16_t rows, std::uint16_t bytes_per_row,
                         Signed dx, Signed dy, std::uint16_t last_column, std::uint16_t last_row,
                         std::uint16_t orientation) const {
  Call<DriverFunction::kDrawBitmap>(bits, rows, bytes_per_row, dx, dy, last_column, last_row,
                                    orientation);
}
void Painter::DrawTextRel(std::string_view text, Signed dx, Signed dy) const {
  // The counted copy lives until the call returns; text beyond 255 bytes is not passed to the
  // driver.
  const CountedText counted(text);
  Call<DriverFunction::kDrawTextRel>(counted.Data(), dx, dy);
}
void Painter::DrawText(std::string_view text, Signed x, Signed y) const {
  const CountedText counted(text);
  Call<DriverFunction::kDrawText>(counted.Data(), x, y);
}
drivers::DriverResult Painter::GetWorkBuffer() const {
  return Call<DriverFunction::kGetWorkBuffer>();
}
void Painter::ReadScreenRows(std::uint16_t first_row, std::uint16_t row_count,
                             drivers::RowImageRecord* record) const {
  Call<DriverFunction::kReadScreenRows>(first_row, row_count, record);
}
// This pair of driver functions carries the tick countdown that the key reader's Delay waits on.
void Painter::SetTimer(std::uint16_t ticks) const { Call<DriverFunction::kSetTimer>(ticks); }
std::uint16_t Painter::GetTimer() const { return Call<DriverFunction::kGetTimer>().ax; }
void Painter::SetHighlightMode() const { Call<DriverFunction::kSetHighlightMode>(); }
void Painter::SetXorMode() const { Call<DriverFunction::kSetXorMode>(); }
void Painter::SetNormalMode() const { Call<DriverFunction::kSetNormalMode>(); }
// Even on the current Painter this reaches the hardcopy slot, because Call redirects function 36.
void Painter::Reserved36() const { Call<DriverFunction::kReserved36>(); }
void Painter::DrawDashedLineRel(Signed dx, Signed dy) const {
  Call<DriverFunction::kDrawDashedLineRel>(dx, dy);
}
void Painter::DrawDashedLine(Signed x1, Signed y1, Signed x2, Signed y2) const {
  Call<DriverFunction::kDrawDashedLine>(x1, y1, x2, y2);
}
void Painter::DrawEllipseRel(Signed dx, Signed dy, Signed radius_x, Signed radius_y,
                             std::uint8_t fill) const {
  Call<DriverFunction::kDrawEllipseRel>(dx, dy, radius_x, radius_y, fill);
}
void Painter::DrawEllipse(Signed centre_x, Signed centre_y, Signed radius_x, Signed radius_y,
                          std::uint8_t fill) const {
  Call<DriverFunction::kDrawEllipse>(centre_x, centre_y, radius_x, radius_y, fill);
}
void Painter::DrawStrokeTextRel(std::string_view text, Signed dx, Signed dy, Signed size) const {
  // Stroke text adds a size after the position; the text is counted as in DrawText.
  const CountedText counted(text);
  Call<DriverFunction::kDrawStrokeTextRel>(counted.Data(), dx, dy, size);
}
void Painter::DrawStrokeText(std::string_view text, Signed x, Signed y, Signed size) const {
  const CountedText counted(text);
  Call<DriverFunction::kDrawStrokeText>(counted.Data(), x, y, size);
}
void Painter::DrawWideLineRel(Signed dx, Signed dy, Signed width, std::uint8_t style) const {
  // The style travels as a byte after the width.
  Call<DriverFunction::kDrawWideLineRel>(dx, dy, width, style);
}
void Painter::DrawWideLine(Signed x1, Signed y1, Signed x2, Signed y2, Signed width,
                           std::uint8_t style) const {
  Call<DriverFunction::kDrawWideLine>(x1, y1, x2, y2, width, style);
}
void Painter::FillRect(Signed x1, Signed y1, Signed x2, Signed y2) const {
  Call<DriverFunction::kFillRect>(x1, y1, x2, y2);
}

}  // namespace ui
