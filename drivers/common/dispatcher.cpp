/*
 * Turns a numbered call with an array of pushed arguments into a call of the matching drawing
 * function. Dispatch looks the number up in a table ordered by DriverFunction, checks that enough
 * arguments came, and hands them to the entry's handler. The handler reads each argument as a
 * word, signed word, low byte or pointer and calls the function. Most handlers return an all-zero
 * DriverResult, while the Get entries return a value. Two compile-time checks keep each entry at
 * its own index and its argument count equal to its signature's count.
 */
#include "drivers/common/dispatcher.h"

#include <array>
#include <string_view>
#include <utility>

#include "drivers/common/drawing.h"
#include "drivers/common/driver_signatures.h"

namespace drivers {
namespace {

// Reading the arguments: a word as pushed, a signed word (world coordinates,
// sizes), the low byte of a word (byte arguments), a far pointer.
struct Args {
  // Points at the caller's argument array; Dispatch has checked that it holds at least the entry's
  // count before any handler reads from it.
  const DriverArg* args;

  std::uint16_t Word(std::size_t i) const { return args[i].word; }
  // Reinterprets the 16-bit word as two's complement, so 0xFFFF reads as -1.
  std::int16_t Signed(std::size_t i) const { return static_cast<std::int16_t>(args[i].word); }
  // Drops the high byte: 0x1234 reads as 0x34.
  std::uint8_t Byte(std::size_t i) const { return static_cast<std::uint8_t>(args[i].word & 0xFF); }
  template <typename T>
  T* Pointer(std::size_t i) const {
    // The handler names T; the caller must have stored a pointer to that type at this index.
    return static_cast<T*>(args[i].pointer);
  }
};

using Handler = DriverResult (*)(DisplayDriver& driver, Args args);

// One row of the dispatch table: the function's number, its name as text, the count of arguments
// Dispatch requires before calling, and the handler that decodes them.
struct FunctionEntry {
  DriverFunction function;
  std::string_view name;
  std::size_t arguments;
  Handler handler;
};

// The all-zero result of functions that return nothing, equal to the {} that Dispatch returns for
// a rejected call.
constexpr DriverResult kNothing{};

// Entries must stay in DriverFunction order, because Dispatch indexes this array by the raw
// function number.
constexpr std::array<FunctionEntry, kDriverFunctionCount> kFunctionTable = {{
    {DriverFunction::kOpenGraphics, "OpenGraphics", 3,
     [](DisplayDriver& d, Args a) {
       // Arguments 0 and 2 are out-pointers for the buffer segment and an error byte; argument 1
       // is the largest scale, read as an unsigned word.
       OpenGraphics(d, a.Pointer<std::uint16_t>(0), a.Word(1), a.Pointer<std::uint8_t>(2));
       return kNothing;
     }},
    {DriverFunction::kCloseGraphics, "CloseGraphics", 0,
     [](DisplayDriver& d, Args) {
       CloseGraphics(d);
       return kNothing;
     }},
    {DriverFunction::kShowDriverBanner, "ShowDriverBanner", 0,
     [](DisplayDriver& d, Args) {
       ShowDriverBanner(d);
       return kNothing;
     }},
    {DriverFunction::kGetScreenExtent, "GetScreenExtent", 2,
     [](DisplayDriver& d, Args a) {
       GetScreenExtent(d, a.Pointer<std::uint16_t>(0), a.Pointer<std::uint16_t>(1));
       return kNothing;
     }},
    {DriverFunction::kSetViewportOrigin, "SetViewportOrigin", 2,
     [](DisplayDriver& d, Args a) {
       // Coordinates and sizes are read as signed words, so a pushed 0xFFF6 becomes -10.
       SetViewportOrigin(d, a.Signed(0), a.Signed(1));
       return kNothing;
     }},
    {DriverFunction::kSetWindow, "SetWindow", 4,
     [](DisplayDriver& d, Args a) {
       SetWindow(d, a.Signed(0), a.Signed(1), a.Signed(2), a.Signed(3));
       return kNothing;
     }},
    {DriverFunction::kClearRect, "ClearRect", 4,
     [](DisplayDriver& d, Args a) {
       ClearRect(d, a.Signed(0), a.Signed(1), a.Signed(2), a.Signed(3));
       return kNothing;
     }},
    {DriverFunction::kInvertRect, "InvertRect", 4,
     [](DisplayDriver& d, Args a) {
       InvertRect(d, a.Signed(0), a.Signed(1), a.Signed(2), a.Signed(3));
       return kNothing;
     }},
    {DriverFunction::kSaveScreenRegion, "SaveScreenRegion", 4,
     [](DisplayDriver& d, Args a) {
       SaveScreenRegion(d, a.Signed(0), a.Signed(1), a.Signed(2), a.Signed(3));
       return kNothing;
     }},
    {DriverFunction::kRestoreScreenRegion, "RestoreScreenRegion", 0,
     [](DisplayDriver& d, Args) {
       RestoreScreenRegion(d);
       return kNothing;
     }},
    {DriverFunction::kSaveDrawState, "SaveDrawState", 0,
     [](DisplayDriver& d, Args) {
       SaveDrawState(d);
       return kNothing;
     }},
    {DriverFunction::kRestoreDrawState, "RestoreDrawState", 0,
     [](DisplayDriver& d, Args) {
       RestoreDrawState(d);
       return kNothing;
     }},
    {DriverFunction::kDrawGridAt, "DrawGridAt", 3,
     [](DisplayDriver& d, Args a) {
       DrawGridAt(d, a.Signed(0), a.Signed(1), a.Signed(2));
       return kNothing;
     }},
    {DriverFunction::kReserved13, "Reserved13", 0, [](DisplayDriver&, Args) { return kNothing; }},
    {DriverFunction::kShowCursor, "ShowCursor", 3,
     [](DisplayDriver& d, Args a) {
       // The first argument is read as a byte, so only its low 8 bits reach ShowCursor.
       ShowCursor(d, a.Byte(0), a.Signed(1), a.Signed(2));
       return kNothing;
     }},
    {DriverFunction::kSetScale, "SetScale", 1,
     [](DisplayDriver& d, Args a) {
       // The scale is read unsigned; SetScale ignores 0.
       SetScale(d, a.Word(0));
       return kNothing;
     }},
    {DriverFunction::kGetScale, "GetScale", 0,
     [](DisplayDriver& d, Args) { return DriverResult{d.state.scale, nullptr}; }},
    {DriverFunction::kSetColor, "SetColor", 1,
     [](DisplayDriver& d, Args a) {
       // The cut to a byte comes before SetColor's range check, so 0x0110 becomes 0x10 = 16 and is
       // then ignored.
       SetColor(d, a.Byte(0));
       return kNothing;
     }},
    {DriverFunction::kGetColor, "GetColor", 0,
     [](DisplayDriver& d, Args) { return DriverResult{d.state.color, nullptr}; }},
    {DriverFunction::kMoveTo, "MoveTo", 2,
     [](DisplayDriver& d, Args a) {
       MoveTo(d, a.Signed(0), a.Signed(1));
       return kNothing;
     }},
    {DriverFunction::kMoveRel, "MoveRel", 2,
     [](DisplayDriver& d, Args a) {
       MoveRel(d, a.Signed(0), a.Signed(1));
       return kNothing;
     }},
    {DriverFunction::kDrawLine, "DrawLine", 4,
     [](DisplayDriver& d, Args a) {
       DrawLine(d, a.Signed(0), a.Signed(1), a.Signed(2), a.Signed(3));
       return kNothing;
     }},
    {DriverFunction::kDrawLineRel, "DrawLineRel", 2,
     [](DisplayDriver& d, Args a) {
       DrawLineRel(d, a.Signed(0), a.Signed(1));
       return kNothing;
     }},
    {DriverFunction::kDrawBus, "DrawBus", 4,
     [](DisplayDriver& d, Args a) {
       DrawBus(d, a.Signed(0), a.Signed(1), a.Signed(2), a.Signed(3));
       return kNothing;
     }},
    {DriverFunction::kDrawBusRel, "DrawBusRel", 2,
     [](DisplayDriver& d, Args a) {
       DrawBusRel(d, a.Signed(0), a.Signed(1));
       return kNothing;
     }},
    {DriverFunction::kDrawGrid, "DrawGrid", 1,
     [](DisplayDriver& d, Args a) {
       DrawGrid(d, a.Signed(0));
       return kNothing;
     }},
    {DriverFunction::kDrawBitmap, "DrawBitmap", 8,
     [](DisplayDriver& d, Args a) {
       // Eight arguments in push order: the bitmap pointer, then row count and bytes per row as
       // unsigned words, then the signed pen offsets dx and dy, then last column, last row and
       // orientation as unsigned words.
       DrawBitmap(d, a.Pointer<const std::uint8_t>(0), a.Word(1), a.Word(2), a.Signed(3),
                  a.Signed(4), a.Word(5), a.Word(6), a.Word(7));
       return kNothing;
     }},
    {DriverFunction::kDrawTextRel, "DrawTextRel", 3,
     [](DisplayDriver& d, Args a) {
       DrawTextRel(d, a.Pointer<const std::uint8_t>(0), a.Signed(1), a.Signed(2));
       return kNothing;
     }},
    {DriverFunction::kDrawText, "DrawText", 3,
     [](DisplayDriver& d, Args a) {
       DrawText(d, a.Pointer<const std::uint8_t>(0), a.Signed(1), a.Signed(2));
       return kNothing;
     }},
    {DriverFunction::kGetWorkBuffer, "GetWorkBuffer", 0,
     [](DisplayDriver& d, Args) { return DriverResult{d.work_buffer_segment, d.work_buffer}; }},
    {DriverFunction::kReadScreenRows, "ReadScreenRows", 3,
     [](DisplayDriver& d, Args a) {
       // The first two words are passed unsigned, and the third argument is a pointer to a
       // RowImageRecord.
       ReadScreenRows(d, a.Word(0), a.Word(1), a.Pointer<RowImageRecord>(2));
       return kNothing;
     }},
    {DriverFunction::kSetTimer, "SetTimer", 1,
     [](DisplayDriver& d, Args a) {
       // The countdown set here is decremented on each timer tick while the driver is open, and
       // GetTimer reads it back.
       SetTimer(d, a.Word(0));
       return kNothing;
     }},
    {DriverFunction::kGetTimer, "GetTimer", 0,
     [](DisplayDriver& d, Args) { return DriverResult{GetTimer(d), nullptr}; }},
    {DriverFunction::kSetHighlightMode, "SetHighlightMode", 0,
     [](DisplayDriver& d, Args) {
       // None of the three mode functions takes arguments; each sets the color map and the write
       // function.
       SetHighlightMode(d);
       return kNothing;
     }},
    {DriverFunction::kSetXorMode, "SetXorMode", 0,
     [](DisplayDriver& d, Args) {
       SetXorMode(d);
       return kNothing;
     }},
    {DriverFunction::kSetNormalMode, "SetNormalMode", 0,
     [](DisplayDriver& d, Args) {
       SetNormalMode(d);
       return kNothing;
     }},
    {DriverFunction::kReserved36, "Reserved36", 0, [](DisplayDriver&, Args) { return kNothing; }},
    {DriverFunction::kDrawDashedLineRel, "DrawDashedLineRel", 2,
     [](DisplayDriver& d, Args a) {
       DrawDashedLineRel(d, a.Signed(0), a.Signed(1));
       return kNothing;
     }},
    {DriverFunction::kDrawDashedLine, "DrawDashedLine", 4,
     [](DisplayDriver& d, Args a) {
       DrawDashedLine(d, a.Signed(0), a.Signed(1), a.Signed(2), a.Signed(3));
       return kNothing;
     }},
    {DriverFunction::kDrawEllipseRel, "DrawEllipseRel", 5,
     [](DisplayDriver& d, Args a) {
       // The fifth argument is read as a byte, and the four before it as signed words.
       DrawEllipseRel(d, a.Signed(0), a.Signed(1), a.Signed(2), a.Signed(3), a.Byte(4));
       return kNothing;
     }},
    {DriverFunction::kDrawEllipse, "DrawEllipse", 5,
     [](DisplayDriver& d, Args a) {
       DrawEllipse(d, a.Signed(0), a.Signed(1), a.Signed(2), a.Signed(3), a.Byte(4));
       return kNothing;
     }},
    {DriverFunction::kDrawStrokeTextRel, "DrawStrokeTextRel", 4,
     [](DisplayDriver& d, Args a) {
       DrawStrokeTextRel(d, a.Pointer<const std::uint8_t>(0), a.Signed(1), a.Signed(2),
                         a.Signed(3));
       return kNothing;
     }},
    {DriverFunction::kDrawStrokeText, "DrawStrokeText", 4,
     [](DisplayDriver& d, Args a) {
       DrawStrokeText(d, a.Pointer<const std::uint8_t>(0), a.Signed(1), a.Signed(2),
                      a.Signed(3));
       return kNothing;
     }},
    {DriverFunction::kDrawWideLineRel, "DrawWideLineRel", 4,
     [](DisplayDriver& d, Args a) {
       // The last argument is read as a byte, after three signed words.
       DrawWideLineRel(d, a.Signed(0), a.Signed(1), a.Signed(2), a.Byte(3));
       return kNothing;
     }},
    {DriverFunction::kDrawWideLine, "DrawWideLine", 6,
     [](DisplayDriver& d, Args a) {
       DrawWideLine(d, a.Signed(0), a.Signed(1), a.Signed(2), a.Signed(3), a.Signed(4),
                    a.Byte(5));
       return kNothing;
     }},
    {DriverFunction::kFillRect, "FillRect", 4,
     [](DisplayDriver& d, Args a) {
       FillRect(d, a.Signed(0), a.Signed(1), a.Signed(2), a.Signed(3));
       return kNothing;
     }},
}};

// Each entry sits at its own number.
static_assert([] {
  // Fails the build when any entry's function number differs from its index in the array.
  for (std::size_t i = 0; i < kFunctionTable.size(); ++i) {
    if (static_cast<std::size_t>(kFunctionTable[i].function) != i) return false;
  }
  return true;
}());

// Each entry reads as many arguments as the function's typed list holds, so
// the programs' packing and the handlers agree on every function.
template <std::size_t... I>
constexpr bool CountsMatchSignatures(std::index_sequence<I...>) {
  // Folds over every index I, comparing the table's count with kArgumentCount for function I; a
  // single mismatch makes the whole expression false.
  return ((kFunctionTable[I].arguments == kArgumentCount<static_cast<DriverFunction>(I)>)&&...);
}
// Adding a function therefore needs a table entry at its number with the same argument count as
// its signature, or the build stops.
static_assert(CountsMatchSignatures(std::make_index_sequence<kDriverFunctionCount>{}));

}  // namespace

DriverResult Dispatch(DisplayDriver& driver, std::uint16_t function, const DriverArg* args,
                      std::size_t arg_count) {
  // A number past the end of the table returns the all-zero result without calling anything.
  if (function >= kFunctionTable.size()) return {};
  const FunctionEntry& entry = kFunctionTable[function];
  // Extra arguments are allowed and ignored. Too few arguments, or a null array for a function
  // that reads arguments, returns the all-zero result. Functions with no arguments accept a null
  // array.
  if (arg_count < entry.arguments || (entry.arguments > 0 && args == nullptr)) return {};
  return entry.handler(driver, Args{args});
}

std::size_t ArgumentCount(DriverFunction function) {
  // There is no range check here: function must be a DriverFunction value below
  // kDriverFunctionCount.
  return kFunctionTable[static_cast<std::size_t>(function)].arguments;
}

}  // namespace drivers
