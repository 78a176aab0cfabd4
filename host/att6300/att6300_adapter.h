// The emulated AT&T 6300 display in its 640 x 400 two-colour graphics mode:
// 32 KiB of memory at B800h in four interleaved banks of 8 KiB, switched on
// by the video BIOS as mode 40h.
//
// `InstallAtt6300Adapter` registers mode 40h with the video BIOS; setting
// it clears the 32 KiB and puts the picture on the screen. The card's
// registers are not emulated: the BIOS is the only way to its mode, and no
// driver of the suite writes its ports. Drivers reach its memory through
// its `AdapterBus`; tests read it back through `memory()`.
#pragma once

#include <cstdint>

#include "host/ega/adapter_bus.h"
#include "host/hercules/direct_memory.h"
#include "host/video_output.h"

namespace host::att6300 {

inline constexpr std::uint8_t kMode40h = 0x40;
inline constexpr std::uint16_t kAtt6300Segment = 0xB800;
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 400;
inline constexpr int kBytesPerRow = 80;
inline constexpr std::uint16_t kBankBytes = 0x2000;
inline constexpr std::uint16_t kMemoryBytes = 0x8000;

// Where row y begins: bank y mod 4, then 80 bytes per group of four rows.
constexpr std::uint16_t RowStart(int y) {
  return static_cast<std::uint16_t>(kBankBytes * (y % 4) + kBytesPerRow * (y / 4));
}

class Att6300Adapter {
 public:
  Att6300Adapter();

  // The bus's memory operations; a load followed by a store is a store.
  std::uint8_t Read(std::uint16_t offset) const { return memory_.Read(offset); }
  void Write(std::uint16_t offset, std::uint8_t value);
  void WriteRun(std::uint16_t offset, std::uint8_t value, std::uint16_t count);
  void WriteBytes(std::uint16_t offset, const std::uint8_t* values, std::uint16_t count);
  void Copy(std::uint16_t destination, std::uint16_t source, std::uint16_t count);
  void ReadBytes(std::uint16_t offset, std::uint8_t* destination, std::uint16_t count) const {
    memory_.ReadBytes(offset, destination, count);
  }

  // What the video BIOS does on a switch to mode 40h: the 32 KiB cleared.
  void SetMode40h();

  // The 640 x 400 picture in the monitor's colour.
  void Render(Frame& frame) const;
  std::uint64_t generation() const;

  const AdapterBus& bus() const { return bus_; }
  hercules::DirectVideoMemory& memory() { return memory_; }
  const hercules::DirectVideoMemory& memory() const { return memory_; }

 private:
  hercules::DirectVideoMemory memory_{kAtt6300Segment};
  std::uint64_t generation_ = 0;
  AdapterBus bus_;
};

// The machine's card.
Att6300Adapter& TheAtt6300Adapter();

}  // namespace host::att6300

namespace host {

// Registers mode 40h with the video BIOS; called once when the machine
// boots (and by tests that draw on the card).
void InstallAtt6300Adapter();

// The bus through which a driver reaches the machine's card.
const AdapterBus& Att6300AdapterBus();

}  // namespace host
