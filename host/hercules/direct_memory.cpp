/*
 * Maps window offsets to bytes of the emulated memory at the card's segment. In the upper 32 KiB,
 * unless that half is mapped, loads answer FFh and stores are dropped. Run operations split at
 * each 32 KiB boundary so that one decode serves a whole chunk, and their offsets wrap at 64 KiB.
 */
#include "host/hercules/direct_memory.h"

#include <algorithm>
#include <cstring>

#include "host/memory_arena.h"

namespace host::hercules {
namespace {

// Bytes from `offset` to the end of its half of the window.
std::uint32_t ToHalfEnd(std::uint16_t offset) {
  // Offset 7FF0h gives 10h; 8000h and 0000h both give the full 8000h.
  return kHalfWindowBytes - (offset & (kHalfWindowBytes - 1));
}

}  // namespace

std::uint8_t* DirectVideoMemory::Decode(std::uint16_t offset) const {
  if (offset >= kHalfWindowBytes && !upper_half_mapped_) return nullptr;
  return ArenaAddress(segment_, offset);
}

std::uint8_t DirectVideoMemory::Read(std::uint16_t offset) const {
  const std::uint8_t* byte = Decode(offset);
  return byte != nullptr ? *byte : 0xFF;
}

void DirectVideoMemory::Write(std::uint16_t offset, std::uint8_t value) {
  if (std::uint8_t* byte = Decode(offset)) *byte = value;
}

// The run forms go a half at a time: within a half every byte is decoded
// alike, and the offset wraps at 64 KiB as a segment does.
void DirectVideoMemory::Fill(std::uint16_t offset, std::uint8_t value, std::uint16_t count) {
  // With offset FFF0h and count 20h, the first chunk is the 10h bytes up to FFFFh (dropped if the
  // upper half is unmapped), then the offset wraps to 0000h for the last 10h.
  std::uint32_t left = count;
  while (left > 0) {
    const std::uint32_t chunk = std::min(left, ToHalfEnd(offset));
    if (std::uint8_t* bytes = Decode(offset)) std::memset(bytes, value, chunk);
    offset = static_cast<std::uint16_t>(offset + chunk);
    left -= chunk;
  }
}

void DirectVideoMemory::WriteBytes(std::uint16_t offset, const std::uint8_t* values,
                                   std::uint16_t count) {
  std::uint32_t left = count;
  while (left > 0) {
    const std::uint32_t chunk = std::min(left, ToHalfEnd(offset));
    // The source pointer advances even when a chunk is dropped, so later bytes still land at their
    // own offsets.
    if (std::uint8_t* bytes = Decode(offset)) std::memcpy(bytes, values, chunk);
    values += chunk;
    offset = static_cast<std::uint16_t>(offset + chunk);
    left -= chunk;
  }
}

void DirectVideoMemory::ReadBytes(std::uint16_t offset, std::uint8_t* destination,
                                  std::uint16_t count) const {
  std::uint32_t left = count;
  while (left > 0) {
    const std::uint32_t chunk = std::min(left, ToHalfEnd(offset));
    if (const std::uint8_t* bytes = Decode(offset)) {
      std::memcpy(destination, bytes, chunk);
    } else {
      // Undecoded chunks read as FFh, the same as Read gives byte by byte.
      std::memset(destination, 0xFF, chunk);
    }
    destination += chunk;
    offset = static_cast<std::uint16_t>(offset + chunk);
    left -= chunk;
  }
}

void DirectVideoMemory::Copy(std::uint16_t destination, std::uint16_t source, std::uint16_t count) {
  // Each byte is decoded on its own, so a move that crosses a half boundary sees each half's
  // mapping.
  for (std::uint32_t i = 0; i < count; ++i) {
    Write(static_cast<std::uint16_t>(destination + i),
          Read(static_cast<std::uint16_t>(source + i)));
  }
}

// Bytes skips Decode, so it reaches the upper half even while that half is unmapped.
const std::uint8_t* DirectVideoMemory::Bytes(std::uint16_t offset) const {
  return ArenaAddress(segment_, offset);
}

std::uint8_t* DirectVideoMemory::Bytes(std::uint16_t offset) {
  return ArenaAddress(segment_, offset);
}

}  // namespace host::hercules
