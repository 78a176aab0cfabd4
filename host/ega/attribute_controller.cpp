/*
 * Emulates the attribute controller's single port. Write alternates between latching an index and
 * storing data, and each palette change is decoded at once into 0x00RRGGBB values for drawing.
 */
#include "host/ega/attribute_controller.h"

namespace host::ega {

bool AttributeController::Write(std::uint8_t value) {
  if (!expecting_data_) {
    index_ = value & 0x3F;  // bit 5 is the palette address source
    // The next write is data; only a data write or ResetFlipFlop returns the port to the index
    // state.
    expecting_data_ = true;
    return false;
  }
  expecting_data_ = false;
  // Bits 0-4 choose the register, so index 25h reaches palette register 5.
  const std::uint8_t index = index_ & 0x1F;
  if (index < 16) {
    registers_.palette[index] = value & 0x3F;
    Decode();
    return true;
  }
  switch (index) {
    case 0x10:
      registers_.mode_control = value;
      break;
    case 0x11:
      registers_.overscan = value & 0x3F;
      break;
    case 0x12:
      registers_.color_plane_enable = value;
      break;
    case 0x13:
      registers_.horizontal_panning = value & 0x0F;
      break;
    default:
      break;
  }
  // The other registers are kept only and do not change the picture, hence false.
  return false;
}

void AttributeController::ResetForMode10h() {
  registers_ = AttributeRegisters{};
  registers_.palette = kMode10hPalette;
  expecting_data_ = false;
  index_ = 0;
  // Decoding after the palette is loaded keeps rgb_palette in step with it.
  Decode();
}

void AttributeController::Decode() {
  for (std::size_t value = 0; value < 16; ++value) {
    rgb_palette_[value] = RgbOfEgaColor(registers_.palette[value]);
  }
}

}  // namespace host::ega
