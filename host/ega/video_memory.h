// The EGA's video memory: four planes of 64 KiB behind one 64 KiB window,
// and the 32-bit latch that a CPU read fills with the four planes' bytes at
// one address.
//
// Each address is held as one 32-bit cell, plane p in byte p, so a latch
// load is one load and a write is one store of the combined planes. Every
// CPU write goes through `Combine`, the one place where CPU data meets the
// latches (write mode, function select, bit mask, map mask).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/ega/graphics_controller.h"

namespace host::ega {

class VideoMemory {
 public:
  inline static constexpr std::size_t kPlaneBytes = 65536;
  inline static constexpr int kPlaneCount = 4;

  VideoMemory() : cells_(kPlaneBytes, 0) {}

  // A CPU read: loads the latches and returns the byte of the read-map
  // plane.
  std::uint8_t Read(std::uint16_t offset, const WritePath& path);
  // A CPU write of one byte through the current write path, reaching the
  // planes set in `plane_enable` (FFh per enabled plane).
  void Write(std::uint16_t offset, std::uint8_t value, const WritePath& path,
             std::uint32_t plane_enable);

  // A read followed by a write: of one byte, and of each byte of a run with
  // one value or one value per byte.
  void ReadWrite(std::uint16_t offset, std::uint8_t value, const WritePath& path,
                 std::uint32_t plane_enable);
  void ReadWriteRun(std::uint16_t offset, std::uint8_t value, std::uint16_t count,
                    const WritePath& path, std::uint32_t plane_enable);
  void ReadWriteBytes(std::uint16_t offset, const std::uint8_t* values, std::uint16_t count,
                      const WritePath& path, std::uint32_t plane_enable);
  // A string move inside the window: each byte read from `source` (latches
  // loaded) is written to `destination`; in write mode 1 this copies all the
  // enabled planes at once.
  void Copy(std::uint16_t destination, std::uint16_t source, std::uint16_t count,
            const WritePath& path, std::uint32_t plane_enable);
  void ReadBytes(std::uint16_t offset, std::uint8_t* destination, std::uint16_t count,
                 const WritePath& path);

  std::uint8_t PlaneByte(int plane, std::uint16_t offset) const {
    return static_cast<std::uint8_t>(cells_[offset] >> (8 * plane));
  }
  void SetPlaneByte(int plane, std::uint16_t offset, std::uint8_t value);
  // The four-bit value of pixel `bit` (0 = leftmost) of the byte at `offset`.
  std::uint8_t PixelValue(std::uint16_t offset, int bit) const;
  std::uint32_t latch() const { return latch_; }
  // Every address's four planes (plane p in byte p), for whole-memory
  // comparisons.
  std::span<const std::uint32_t> cells() const { return cells_; }

  void Clear();

 private:
  std::vector<std::uint32_t> cells_;
  std::uint32_t latch_ = 0;
};

}  // namespace host::ega
