#include "host/ega/video_memory.h"

#include <algorithm>

namespace host::ega {
namespace {

// The arithmetic and logic unit between the CPU and the planes.
template <WriteFunction kFunction>
constexpr std::uint32_t Alu(std::uint32_t data, std::uint32_t latch) {
  if constexpr (kFunction == WriteFunction::kReplace) return data;
  if constexpr (kFunction == WriteFunction::kAnd) return data & latch;
  if constexpr (kFunction == WriteFunction::kOr) return data | latch;
  if constexpr (kFunction == WriteFunction::kXor) return data ^ latch;
}

// The new cell after a write of `value` in write mode 0 (ALU and bit mask)
// or write mode 1 (the latches themselves), into the enabled planes only;
// write modes 2 and 3 are not emulated and leave the cell as it is.
template <WriteFunction kFunction>
constexpr std::uint32_t Combine(std::uint32_t current, std::uint32_t latch, std::uint8_t value,
                                const WritePath& path, std::uint32_t plane_enable) {
  std::uint32_t result;
  switch (path.write_mode) {
    case 0: {
      const std::uint32_t data = value * 0x01010101u;
      result = (Alu<kFunction>(data, latch) & path.bit_mask) | (latch & ~path.bit_mask);
      break;
    }
    case 1: result = latch; break;
    default: return current;
  }
  return (current & ~plane_enable) | (result & plane_enable);
}

// Calls `body` with the function select as a compile-time constant, so that
// the per-byte loops carry no switch.
template <typename Body>
void WithFunction(WriteFunction function, Body&& body) {
  switch (function) {
    case WriteFunction::kReplace: body.template operator()<WriteFunction::kReplace>(); break;
    case WriteFunction::kAnd: body.template operator()<WriteFunction::kAnd>(); break;
    case WriteFunction::kOr: body.template operator()<WriteFunction::kOr>(); break;
    case WriteFunction::kXor: body.template operator()<WriteFunction::kXor>(); break;
  }
}

// Splits a run that may wrap at the end of the 64 KiB window into its
// contiguous pieces: `piece(first_offset, count, index_of_first_byte)`.
template <typename Piece>
void ForEachPiece(std::uint16_t offset, std::uint16_t count, Piece&& piece) {
  const std::size_t to_end = VideoMemory::kPlaneBytes - offset;
  const std::size_t first = std::min<std::size_t>(count, to_end);
  piece(std::size_t{offset}, first, std::size_t{0});
  if (first < count) piece(std::size_t{0}, count - first, first);
}

}  // namespace

std::uint8_t VideoMemory::Read(std::uint16_t offset, const WritePath& path) {
  latch_ = cells_[offset];
  return static_cast<std::uint8_t>(latch_ >> path.read_plane_shift);
}

void VideoMemory::Write(std::uint16_t offset, std::uint8_t value, const WritePath& path,
                        std::uint32_t plane_enable) {
  std::uint32_t& cell = cells_[offset];
  WithFunction(path.function, [&]<WriteFunction kFunction>() {
    cell = Combine<kFunction>(cell, latch_, value, path, plane_enable);
  });
}

void VideoMemory::ReadWriteRun(std::uint16_t offset, std::uint8_t value, std::uint16_t count,
                               const WritePath& path, std::uint32_t plane_enable) {
  if (count == 0) return;
  // The last read leaves the latches holding the last byte as it was before
  // its write; no byte of a run is visited twice.
  const std::uint32_t last_before = cells_[static_cast<std::uint16_t>(offset + count - 1)];
  std::uint32_t* cells = cells_.data();
  WithFunction(path.function, [&]<WriteFunction kFunction>() {
    ForEachPiece(offset, count, [&](std::size_t start, std::size_t length, std::size_t) {
      for (std::size_t i = start; i < start + length; ++i) {
        cells[i] = Combine<kFunction>(cells[i], cells[i], value, path, plane_enable);
      }
    });
  });
  latch_ = last_before;
}

void VideoMemory::ReadWriteBytes(std::uint16_t offset, const std::uint8_t* values,
                                 std::uint16_t count, const WritePath& path,
                                 std::uint32_t plane_enable) {
  std::uint32_t* cells = cells_.data();
  std::uint32_t latch = latch_;
  WithFunction(path.function, [&]<WriteFunction kFunction>() {
    ForEachPiece(offset, count, [&](std::size_t start, std::size_t length, std::size_t first) {
      for (std::size_t i = 0; i < length; ++i) {
        latch = cells[start + i];
        cells[start + i] = Combine<kFunction>(latch, latch, values[first + i], path, plane_enable);
      }
    });
  });
  latch_ = latch;
}

void VideoMemory::Copy(std::uint16_t destination, std::uint16_t source, std::uint16_t count,
                       const WritePath& path, std::uint32_t plane_enable) {
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint8_t value = Read(static_cast<std::uint16_t>(source + i), path);
    Write(static_cast<std::uint16_t>(destination + i), value, path, plane_enable);
  }
}

void VideoMemory::ReadBytes(std::uint16_t offset, std::uint8_t* destination, std::uint16_t count,
                            const WritePath& path) {
  for (std::uint16_t i = 0; i < count; ++i) {
    destination[i] = Read(static_cast<std::uint16_t>(offset + i), path);
  }
}

void VideoMemory::SetPlaneByte(int plane, std::uint16_t offset, std::uint8_t value) {
  const int shift = 8 * plane;
  cells_[offset] = (cells_[offset] & ~(0xFFu << shift)) | (std::uint32_t{value} << shift);
}

std::uint8_t VideoMemory::PixelValue(std::uint16_t offset, int bit) const {
  const std::uint32_t cell = cells_[offset] >> (7 - bit);
  return static_cast<std::uint8_t>((cell & 1) | ((cell >> 7) & 2) | ((cell >> 14) & 4) |
                                   ((cell >> 21) & 8));
}

void VideoMemory::Clear() {
  std::fill(cells_.begin(), cells_.end(), 0u);
  latch_ = 0;
}

}  // namespace host::ega
