// The EGA attribute controller (port 3C0h, index and data on one port with
// a flip-flop that a read of input status 1 at 3DAh resets). Its sixteen
// palette registers turn the four plane bits of a pixel into one of the 64
// colours the adapter can show.
#pragma once

#include <array>
#include <cstdint>

namespace host::ega {

struct AttributeRegisters {
  std::array<std::uint8_t, 16> palette{};  // 00h-0Fh: 6-bit colour (rgbRGB) per pixel value
  std::uint8_t mode_control = 0x01;        // 10h: graphics mode (kept only)
  std::uint8_t overscan = 0x00;            // 11h: border colour (kept only)
  std::uint8_t color_plane_enable = 0x0F;  // 12h: kept only
  std::uint8_t horizontal_panning = 0x00;  // 13h: kept only
};

// The palette the video BIOS loads with mode 10h: the sixteen colours of the
// colour display, with brown (14h) in place of dark yellow.
inline constexpr std::array<std::uint8_t, 16> kMode10hPalette = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// The 0x00RRGGBB value of one of the 64 colours: each primary bit (R, G, B
// in bits 2, 1, 0) adds AAh, each secondary bit (r, g, b in bits 5, 4, 3)
// adds 55h to its channel.
constexpr std::uint32_t RgbOfEgaColor(std::uint8_t color) {
  const auto channel = [color](int primary_bit, int secondary_bit) {
    return ((color >> primary_bit) & 1u) * 0xAAu + ((color >> secondary_bit) & 1u) * 0x55u;
  };
  return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

class AttributeController {
 public:
  inline static constexpr std::uint16_t kPort = 0x3C0;

  // A write to 3C0h: the index when the flip-flop is clear, else the data.
  // Returns true when a palette register changed.
  bool Write(std::uint8_t value);
  // A read of input status 1 (3DAh) clears the flip-flop.
  void ResetFlipFlop() { expecting_data_ = false; }
  std::uint8_t ReadIndex() const { return index_; }

  const AttributeRegisters& registers() const { return registers_; }
  // The palette as 0x00RRGGBB values, ready for drawing a frame.
  const std::array<std::uint32_t, 16>& rgb_palette() const { return rgb_palette_; }

  void ResetForMode10h();

 private:
  void Decode();

  bool expecting_data_ = false;
  std::uint8_t index_ = 0;
  AttributeRegisters registers_;
  std::array<std::uint32_t, 16> rgb_palette_{};
};

}  // namespace host::ega
