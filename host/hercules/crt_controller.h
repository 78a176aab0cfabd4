// The 6845 CRT controller of the monochrome cards (ports 3B4h index, 3B5h
// data). Its registers fix the picture's geometry: characters across and
// rows down, scan lines per row, and the address the picture starts at.
// A register write is decoded once into `CrtGeometry`; the picture is then
// laid out from that.
#pragma once

#include <array>
#include <cstdint>

namespace host::hercules {

inline constexpr int kCrtcRegisterCount = 18;

// What the registers say about the picture.
struct CrtGeometry {
  int characters_across = 0;        // R1: horizontal displayed, in character clocks
  int rows_down = 0;                // R6: vertical displayed, in character rows
  int scan_lines_per_row = 1;       // R9 + 1: maximum scan line address, plus one
  std::uint16_t start_address = 0;  // R12 (high 6 bits), R13 (low 8): first character
};

class CrtController {
 public:
  inline static constexpr std::uint16_t kIndexPort = 0x3B4;
  inline static constexpr std::uint16_t kDataPort = 0x3B5;

  CrtController();

  // The index register holds 5 bits; data written while it names no
  // register (18-31) goes nowhere.
  void WriteIndex(std::uint8_t index) { index_ = static_cast<std::uint8_t>(index & 0x1F); }
  void WriteData(std::uint8_t value);
  std::uint8_t ReadIndex() const { return index_; }
  // Only the cursor address and the light pen (R14-R17) can be read back;
  // the others read as 0, as on the chip.
  std::uint8_t ReadData() const;

  // The register as last written, masked to the bits the chip keeps.
  std::uint8_t Register(int index) const { return registers_[static_cast<std::size_t>(index)]; }
  const CrtGeometry& geometry() const { return geometry_; }

 private:
  void Decode();

  std::uint8_t index_ = 0;
  std::array<std::uint8_t, kCrtcRegisterCount> registers_{};
  CrtGeometry geometry_;
};

}  // namespace host::hercules
