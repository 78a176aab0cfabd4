// Video memory that the processor reaches directly: no latches, no planes,
// a load reads the byte and a store writes it. The monochrome cards keep
// their pages in the machine's address space (the Hercules card at B000h,
// the AT&T 6300 at B800h), so the bytes are those of the emulated memory
// at that segment, shared with the text mode that uses the same address.
//
// The window is the 64 KiB a segment reaches. Its lower 32 KiB are the
// card's first page; the upper 32 KiB are the card's only while
// `upper_half_mapped` is set (the Hercules card's second page), and are
// otherwise not decoded: stores there go nowhere and loads read FFh, so no
// access can reach memory the card does not own.
#pragma once

#include <cstdint>

namespace host::hercules {

inline constexpr std::uint32_t kHalfWindowBytes = 0x8000;

class DirectVideoMemory {
 public:
  explicit DirectVideoMemory(std::uint16_t segment) : segment_(segment) {}

  void set_upper_half_mapped(bool mapped) { upper_half_mapped_ = mapped; }
  bool upper_half_mapped() const { return upper_half_mapped_; }

  std::uint8_t Read(std::uint16_t offset) const;
  void Write(std::uint16_t offset, std::uint8_t value);
  void Fill(std::uint16_t offset, std::uint8_t value, std::uint16_t count);
  void WriteBytes(std::uint16_t offset, const std::uint8_t* values, std::uint16_t count);
  void ReadBytes(std::uint16_t offset, std::uint8_t* destination, std::uint16_t count) const;
  // A string move upwards, byte by byte (an overlapping move repeats bytes
  // as the processor's would).
  void Copy(std::uint16_t destination, std::uint16_t source, std::uint16_t count);

  // The card's bytes from `offset` on, for pictures and tests (the
  // emulated memory, not bounded by the window).
  const std::uint8_t* Bytes(std::uint16_t offset = 0) const;
  std::uint8_t* Bytes(std::uint16_t offset = 0);

 private:
  // The byte behind an offset, or null where nothing is decoded.
  std::uint8_t* Decode(std::uint16_t offset) const;

  std::uint16_t segment_;
  bool upper_half_mapped_ = false;
};

}  // namespace host::hercules
