// The typed argument list of every driver function, in push order, and the
// packing of typed arguments into the words and far pointers the dispatcher
// reads.
//
// A signed word (`std::int16_t`) is a world coordinate, offset or size; an
// unsigned word (`std::uint16_t`) a count, scale or tick number; a byte
// (`std::uint8_t`) goes in the low half of its word; a pointer is a far
// pointer. The dispatcher checks at compile time that each of its entries
// takes as many arguments as its list here has.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "drivers/common/driver_interface.h"

namespace drivers {

// World coordinates are 16-bit words: arithmetic on them wraps around as the
// words do. Every place that turns a wider number into a driver word goes
// through this.
constexpr std::int16_t Wrap16(std::int64_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

template <typename... Params>
struct ArgumentList {
  static constexpr std::size_t kCount = sizeof...(Params);
};

// Specialised once per function below; a function without a list does not
// compile.
template <DriverFunction F>
struct Signature;

#define RACOD_DRIVER_SIGNATURE(function, ...)    \
  template <>                                    \
  struct Signature<DriverFunction::function> {   \
    using Arguments = ArgumentList<__VA_ARGS__>; \
  }

using SignedWord = std::int16_t;            // world coordinates, offsets, sizes
using UnsignedWord = std::uint16_t;         // counts, scales, ticks
using LowByte = std::uint8_t;               // a byte in the low half of its word
using CountedString = const std::uint8_t*;  // a count byte, then the characters

RACOD_DRIVER_SIGNATURE(kOpenGraphics, UnsignedWord* /*buffer segment out*/,
                       UnsignedWord /*max scale*/, LowByte* /*status out*/);
RACOD_DRIVER_SIGNATURE(kCloseGraphics);
RACOD_DRIVER_SIGNATURE(kShowDriverBanner);
RACOD_DRIVER_SIGNATURE(kGetScreenExtent, UnsignedWord* /*max x out*/, UnsignedWord* /*max y out*/);
RACOD_DRIVER_SIGNATURE(kSetViewportOrigin, SignedWord /*x*/, SignedWord /*y*/);
RACOD_DRIVER_SIGNATURE(kSetWindow, SignedWord /*x min*/, SignedWord /*y min*/, SignedWord /*x max*/,
                       SignedWord /*y max*/);
RACOD_DRIVER_SIGNATURE(kClearRect, SignedWord, SignedWord, SignedWord, SignedWord);
RACOD_DRIVER_SIGNATURE(kInvertRect, SignedWord, SignedWord, SignedWord, SignedWord);
RACOD_DRIVER_SIGNATURE(kSaveScreenRegion, SignedWord, SignedWord, SignedWord, SignedWord);
RACOD_DRIVER_SIGNATURE(kRestoreScreenRegion);
RACOD_DRIVER_SIGNATURE(kSaveDrawState);
RACOD_DRIVER_SIGNATURE(kRestoreDrawState);
RACOD_DRIVER_SIGNATURE(kDrawGridAt, SignedWord /*spacing*/, SignedWord /*offset x*/,
                       SignedWord /*offset y*/);
RACOD_DRIVER_SIGNATURE(kReserved13);
RACOD_DRIVER_SIGNATURE(kShowCursor, LowByte /*visible*/, SignedWord /*x*/, SignedWord /*y*/);
RACOD_DRIVER_SIGNATURE(kSetScale, UnsignedWord);
RACOD_DRIVER_SIGNATURE(kGetScale);
RACOD_DRIVER_SIGNATURE(kSetColor, LowByte);
RACOD_DRIVER_SIGNATURE(kGetColor);
RACOD_DRIVER_SIGNATURE(kMoveTo, SignedWord, SignedWord);
RACOD_DRIVER_SIGNATURE(kMoveRel, SignedWord, SignedWord);
RACOD_DRIVER_SIGNATURE(kDrawLine, SignedWord, SignedWord, SignedWord, SignedWord);
RACOD_DRIVER_SIGNATURE(kDrawLineRel, SignedWord, SignedWord);
RACOD_DRIVER_SIGNATURE(kDrawBus, SignedWord, SignedWord, SignedWord, SignedWord);
RACOD_DRIVER_SIGNATURE(kDrawBusRel, SignedWord, SignedWord);
RACOD_DRIVER_SIGNATURE(kDrawGrid, SignedWord /*spacing*/);
RACOD_DRIVER_SIGNATURE(kDrawBitmap, const LowByte* /*bits*/, UnsignedWord /*rows*/,
                       UnsignedWord /*bytes per row*/, SignedWord /*dx*/, SignedWord /*dy*/,
                       UnsignedWord /*last column*/, UnsignedWord /*last row*/,
                       UnsignedWord /*orientation*/);
RACOD_DRIVER_SIGNATURE(kDrawTextRel, CountedString, SignedWord /*dx*/, SignedWord /*dy*/);
RACOD_DRIVER_SIGNATURE(kDrawText, CountedString, SignedWord /*x*/, SignedWord /*y*/);
RACOD_DRIVER_SIGNATURE(kGetWorkBuffer);
RACOD_DRIVER_SIGNATURE(kReadScreenRows, UnsignedWord /*first row*/, UnsignedWord /*row count*/,
                       RowImageRecord* /*record out*/);
RACOD_DRIVER_SIGNATURE(kSetTimer, UnsignedWord /*ticks*/);
RACOD_DRIVER_SIGNATURE(kGetTimer);
RACOD_DRIVER_SIGNATURE(kSetHighlightMode);
RACOD_DRIVER_SIGNATURE(kSetXorMode);
RACOD_DRIVER_SIGNATURE(kSetNormalMode);
RACOD_DRIVER_SIGNATURE(kReserved36);
RACOD_DRIVER_SIGNATURE(kDrawDashedLineRel, SignedWord, SignedWord);
RACOD_DRIVER_SIGNATURE(kDrawDashedLine, SignedWord, SignedWord, SignedWord, SignedWord);
RACOD_DRIVER_SIGNATURE(kDrawEllipseRel, SignedWord /*dx*/, SignedWord /*dy*/,
                       SignedWord /*radius x*/, SignedWord /*radius y*/, LowByte /*fill*/);
RACOD_DRIVER_SIGNATURE(kDrawEllipse, SignedWord /*centre x*/, SignedWord /*centre y*/,
                       SignedWord /*radius x*/, SignedWord /*radius y*/, LowByte /*fill*/);
RACOD_DRIVER_SIGNATURE(kDrawStrokeTextRel, CountedString, SignedWord /*dx*/, SignedWord /*dy*/,
                       SignedWord /*size*/);
RACOD_DRIVER_SIGNATURE(kDrawStrokeText, CountedString, SignedWord /*x*/, SignedWord /*y*/,
                       SignedWord /*size*/);
RACOD_DRIVER_SIGNATURE(kDrawWideLineRel, SignedWord /*dx*/, SignedWord /*dy*/, SignedWord /*width*/,
                       LowByte /*style*/);
RACOD_DRIVER_SIGNATURE(kDrawWideLine, SignedWord, SignedWord, SignedWord, SignedWord,
                       SignedWord /*width*/, LowByte /*style*/);
RACOD_DRIVER_SIGNATURE(kFillRect, SignedWord, SignedWord, SignedWord, SignedWord);

#undef RACOD_DRIVER_SIGNATURE

template <DriverFunction F>
using ArgumentsOf = typename Signature<F>::Arguments;

template <DriverFunction F>
inline constexpr std::size_t kArgumentCount = ArgumentsOf<F>::kCount;

// One argument as the caller pushes it.
inline DriverArg PushedArg(std::int16_t value) {
  DriverArg arg{};
  arg.word = static_cast<std::uint16_t>(value);
  return arg;
}
inline DriverArg PushedArg(std::uint16_t value) {
  DriverArg arg{};
  arg.word = value;
  return arg;
}
inline DriverArg PushedArg(std::uint8_t value) {
  DriverArg arg{};
  arg.word = value;
  return arg;
}
template <typename T>
DriverArg PushedArg(T* address) {
  DriverArg arg{};
  arg.pointer = const_cast<void*>(static_cast<const void*>(address));
  return arg;
}

template <typename List>
struct ArgumentPacker;

template <typename... Params>
struct ArgumentPacker<ArgumentList<Params...>> {
  // Takes exactly the function's parameter types, so a call with a wrong
  // number of arguments, or a pointer where a word goes, does not compile.
  static std::array<DriverArg, sizeof...(Params)> Pack(Params... params) {
    return {PushedArg(params)...};
  }
};

// The packer of function F: `Packer<DriverFunction::kMoveTo>::Pack(x, y)`.
template <DriverFunction F>
using Packer = ArgumentPacker<ArgumentsOf<F>>;

}  // namespace drivers
