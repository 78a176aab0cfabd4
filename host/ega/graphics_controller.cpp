/*
 * Holds the graphics controller's registers behind an index/data port pair and keeps a decoded
 * WritePath in step with them. Video memory can then use the write mode, function, mask and read
 * plane without decoding anything per byte. Every data write and the mode 10h reset run Decode.
 */
#include "host/ega/graphics_controller.h"

namespace host::ega {

void GraphicsController::WriteData(std::uint8_t value) {
  // Only the low four bits pick the register, so index 18h reaches the bit mask just as 08h does.
  switch (index_ & 0x0F) {
    case 0:
      registers_.set_reset = value & 0x0F;
      break;
    case 1:
      registers_.enable_set_reset = value & 0x0F;
      break;
    case 2:
      registers_.color_compare = value & 0x0F;
      break;
    case 3:
      registers_.data_rotate = value & 0x1F;
      break;
    case 4:
      registers_.read_map_select = value & 0x03;
      break;
    case 5:
      registers_.mode = value;
      break;
    case 6:
      registers_.miscellaneous = value;
      break;
    case 7:
      registers_.color_dont_care = value & 0x0F;
      break;
    case 8:
      registers_.bit_mask = value;
      break;
    default:
      break;  // no register behind this index
  }
  // Decode runs after every data write, even to an index with no register, so path_ never lags the
  // registers.
  Decode();
}

std::uint8_t GraphicsController::ReadData() const {
  switch (index_ & 0x0F) {
    case 0:
      return registers_.set_reset;
    case 1:
      return registers_.enable_set_reset;
    case 2:
      return registers_.color_compare;
    case 3:
      return registers_.data_rotate;
    case 4:
      return registers_.read_map_select;
    case 5:
      return registers_.mode;
    case 6:
      return registers_.miscellaneous;
    case 7:
      return registers_.color_dont_care;
    case 8:
      return registers_.bit_mask;
    default:
      // Indexes 9 to 15 have no register behind them and read FFh.
      return 0xFF;
  }
}

void GraphicsController::ResetForMode10h() {
  registers_ = GraphicsRegisters{};
  index_ = 0;
  Decode();
}

void GraphicsController::Decode() {
  path_.write_mode = registers_.mode & 0x03;
  // Bits 3-4 of data rotate: a value of 18h gives 3, XOR.
  path_.function = static_cast<WriteFunction>((registers_.data_rotate >> 3) & 0x03);
  // The mask is repeated once in each byte, one for each plane: 0Fh becomes 0F0F0F0Fh.
  path_.bit_mask = registers_.bit_mask * 0x01010101u;
  // Eight bits for each plane number: read map select 2 gives a shift of 16.
  path_.read_plane_shift = 8 * (registers_.read_map_select & 0x03);
}

}  // namespace host::ega
