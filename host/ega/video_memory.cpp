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

// The new cell after a CPU write of `data` (the byte in all four lanes):
// write mode 0 combines it with the latches through the function and the
// bit mask, write mode 1 stores the latches themselves; either reaches only
// the enabled planes. Write modes 2 and 3 are not emulated and leave the
// cell as it is.
template <WriteFunction kFunction, int kWriteMode>
constexpr std::uint32_t Combine(std::uint32_t current, std::uint32_t latch, std::uint32_t data,
                                std::uint32_t bit_mask, std::uint32_t plane_enable) {
  std::uint32_t result;
  if constexpr (kWriteMode == 0) {
    result = (Alu<kFunction>(data, latch) & bit_mask) | (latch & ~bit_mask);
  } else if constexpr (kWriteMode == 1) {
    result = latch;
  } else {
    return current;
  }
  return (current & ~plane_enable) | (result & plane_enable);
}

// Calls `body` with the function select and the write mode as compile-time
// constants, so that the per-byte loops carry no switch.
template <typename Body>
void WithWritePath(const WritePath& path, Body&& body) {
  const auto with_mode = [&]<WriteFunction kFunction>() {
    switch (path.write_mode) {
      case 0:
        body.template operator()<kFunction, 0>();
        break;
      case 1:
        body.template operator()<kFunction, 1>();
        break;
      default:
        body.template operator()<kFunction, 2>();
        break;
    }
  };
  switch (path.function) {
    case WriteFunction::kReplace:
      with_mode.template operator()<WriteFunction::kReplace>();
      break;
    case WriteFunction::kAnd:
      with_mode.template operator()<WriteFunction::kAnd>();
      break;
    case WriteFunction::kOr:
      with_mode.template operator()<WriteFunction::kOr>();
      break;
    case WriteFunction::kXor:
      with_mode.template operator()<WriteFunction::kXor>();
      break;
  }
}

constexpr std::uint32_t InAllLanes(std::uint8_t value) { return value * 0x01010101u; }

// cell = (cell AND keep) XOR flip over a run of cells: the loop under every
// fill and clear. Built for the widest vectors the processor has.
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void ApplyToCells(std::uint32_t* cells, std::size_t count, std::uint32_t keep,
                  std::uint32_t flip) {
  for (std::size_t i = 0; i < count; ++i) cells[i] = (cells[i] & keep) ^ flip;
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
  WithWritePath(path, [&]<WriteFunction kFunction, int kWriteMode>() {
    cell = Combine<kFunction, kWriteMode>(cell, latch_, InAllLanes(value), path.bit_mask,
                                          plane_enable);
  });
}

void VideoMemory::ReadWrite(std::uint16_t offset, std::uint8_t value, const WritePath& path,
                            std::uint32_t plane_enable) {
  latch_ = cells_[offset];
  Write(offset, value, path, plane_enable);
}

void VideoMemory::ReadWriteRun(std::uint16_t offset, std::uint8_t value, std::uint16_t count,
                               const WritePath& path, std::uint32_t plane_enable) {
  if (count == 0) return;
  // The last read leaves the latches holding the last byte as it was before
  // its write; no byte of a run is visited twice.
  const std::uint32_t last_before = cells_[static_cast<std::uint16_t>(offset + count - 1)];
  // Read then written, every byte of the run has its latches equal to its
  // own cell, so each bit of the new cell is 0, 1, the old bit or its
  // inverse: Combine on all-zero and all-one cells tells which.
  std::uint32_t from_zero = 0;
  std::uint32_t from_one = 0;
  WithWritePath(path, [&]<WriteFunction kFunction, int kWriteMode>() {
    const std::uint32_t data = InAllLanes(value);
    from_zero = Combine<kFunction, kWriteMode>(0, 0, data, path.bit_mask, plane_enable);
    from_one = Combine<kFunction, kWriteMode>(~0u, ~0u, data, path.bit_mask, plane_enable);
  });
  const std::uint32_t keep = from_zero ^ from_one;
  ForEachPiece(offset, count, [&](std::size_t start, std::size_t length, std::size_t) {
    ApplyToCells(cells_.data() + start, length, keep, from_zero);
  });
  latch_ = last_before;
}

void VideoMemory::ReadWriteBytes(std::uint16_t offset, const std::uint8_t* values,
                                 std::uint16_t count, const WritePath& path,
                                 std::uint32_t plane_enable) {
  if (count == 0) return;
  const std::uint32_t last_before = cells_[static_cast<std::uint16_t>(offset + count - 1)];
  std::uint32_t* const cells = cells_.data();
  const std::uint32_t bit_mask = path.bit_mask;
  WithWritePath(path, [&]<WriteFunction kFunction, int kWriteMode>() {
    ForEachPiece(offset, count, [&](std::size_t start, std::size_t length, std::size_t first) {
      std::uint32_t* const run = cells + start;
      const std::uint8_t* const data = values + first;
      for (std::size_t i = 0; i < length; ++i) {
        run[i] = Combine<kFunction, kWriteMode>(run[i], run[i], InAllLanes(data[i]), bit_mask,
                                                plane_enable);
      }
    });
  });
  latch_ = last_before;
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
