// The EGA sequencer (ports 3C4h index, 3C5h data). Of its registers only the
// map mask acts on video memory here: it chooses the planes a CPU write
// reaches. The others are kept so that a driver reads back what it wrote.
#pragma once

#include <cstdint>

namespace host::ega {

struct SequencerRegisters {
  std::uint8_t reset = 0x03;                 // 0: synchronous/asynchronous reset
  std::uint8_t clocking_mode = 0x01;         // 1: dot clock and character width
  std::uint8_t map_mask = 0x0F;              // 2: bit p set = CPU writes reach plane p
  std::uint8_t character_map_select = 0x00;  // 3: text-mode fonts
  std::uint8_t memory_mode = 0x06;           // 4: memory size, odd/even, chain
};

class Sequencer {
 public:
  inline static constexpr std::uint16_t kIndexPort = 0x3C4;
  inline static constexpr std::uint16_t kDataPort = 0x3C5;
  inline static constexpr std::uint8_t kMapMaskIndex = 2;

  void WriteIndex(std::uint8_t index) { index_ = index; }
  void WriteData(std::uint8_t value);
  std::uint8_t ReadIndex() const { return index_; }
  std::uint8_t ReadData() const;

  const SequencerRegisters& registers() const { return registers_; }
  // The map mask decoded once: a byte of FFh for every enabled plane, plane
  // p in byte p, ready to be ANDed with the four planes of one address.
  std::uint32_t plane_enable() const { return plane_enable_; }

  // The values the video BIOS programs for mode 10h.
  void ResetForMode10h();

 private:
  void Decode();

  std::uint8_t index_ = 0;
  SequencerRegisters registers_;
  std::uint32_t plane_enable_ = 0xFFFFFFFF;
};

// Spreads four plane bits (bit p for plane p) to four bytes of FFh or 00h.
constexpr std::uint32_t ExpandPlaneBits(std::uint8_t planes) {
  std::uint32_t expanded = 0;
  for (int plane = 0; plane < 4; ++plane) {
    if ((planes >> plane) & 1) expanded |= 0xFFu << (8 * plane);
  }
  return expanded;
}

}  // namespace host::ega
