// The contract between the programs and a display driver: the load-time
// record, the dispatcher through which every numbered function is called,
// and the function numbers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace drivers {

inline constexpr std::uint16_t kDriverInterfaceVersion = 11;

enum class DriverFunction : std::uint16_t {
  kOpenGraphics = 0,
  kCloseGraphics = 1,
  kShowDriverBanner = 2,
  kGetScreenExtent = 3,
  kSetViewportOrigin = 4,
  kSetWindow = 5,
  kClearRect = 6,
  kInvertRect = 7,
  kSaveScreenRegion = 8,
  kRestoreScreenRegion = 9,
  kSaveDrawState = 10,
  kRestoreDrawState = 11,
  kDrawGridAt = 12,
  kReserved13 = 13,
  kShowCursor = 14,
  kSetScale = 15,
  kGetScale = 16,
  kSetColor = 17,
  kGetColor = 18,
  kMoveTo = 19,
  kMoveRel = 20,
  kDrawLine = 21,
  kDrawLineRel = 22,
  kDrawBus = 23,
  kDrawBusRel = 24,
  kDrawGrid = 25,
  kDrawBitmap = 26,
  kDrawTextRel = 27,
  kDrawText = 28,
  kGetWorkBuffer = 29,
  kReadScreenRows = 30,
  kSetTimer = 31,
  kGetTimer = 32,
  kSetHighlightMode = 33,
  kSetXorMode = 34,
  kSetNormalMode = 35,
  kReserved36 = 36,
  kDrawDashedLineRel = 37,
  kDrawDashedLine = 38,
  kDrawEllipseRel = 39,
  kDrawEllipse = 40,
  kDrawStrokeTextRel = 41,
  kDrawStrokeText = 42,
  kDrawWideLineRel = 43,
  kDrawWideLine = 44,
  kFillRect = 45,
};

inline constexpr std::size_t kDriverFunctionCount = 46;
static_assert(static_cast<std::size_t>(DriverFunction::kFillRect) + 1 == kDriverFunctionCount);

// One argument as the caller pushes it: a 16-bit word, or a pointer where
// the interface passes a far pointer.
union DriverArg {
  std::uint16_t word;
  void* pointer;
};

// What a function hands back: AX (or AL), and for GetWorkBuffer the address
// that ES:BX carries (with the segment in AX).
struct DriverResult {
  std::uint16_t ax = 0;
  void* address = nullptr;
};

// The far entry through which every function is called. Numbers above 45
// return AX = 0 and do nothing.
using DriverDispatcher = DriverResult (*)(std::uint16_t function, const DriverArg* args,
                                          std::size_t arg_count);

// The dispatcher that a slot holds before any driver is bound: it returns at
// once.
inline DriverResult DoNothingDispatcher(std::uint16_t, const DriverArg*, std::size_t) { return {}; }

}  // namespace drivers

namespace drivers {

// Filled by a driver's entry when it is loaded: the interface version (11)
// and the address of its dispatcher.
struct DriverEntryRecord {
  std::uint16_t DriverInterfaceVersion = 0;
  DriverDispatcher Dispatcher = nullptr;
};

// What ReadScreenRows writes through its out-parameter: where the image of
// the rows lies (the WorkBuffer, as offset and segment) and its bytes per
// row.
struct RowImageRecord {
  std::uint16_t offset = 0;
  std::uint16_t segment = 0;
  std::uint16_t bytes_per_row = 0;
};
static_assert(sizeof(RowImageRecord) == 6);

struct HostServices;

// The exported symbol of a driver module and its signature. The host hands
// the driver its services (memory, video BIOS, timer vector, adapters) with
// the record; the driver fills the record and returns the paragraphs it
// kept of the block it was loaded into.
inline constexpr const char* kDriverEntrySymbol = "RacodDriverEntry";
using DriverEntryFunction = std::uint16_t (*)(DriverEntryRecord* record,
                                              const HostServices* services);

}  // namespace drivers
