/*
 * Routes data-port accesses to the register named by the index's low three bits. After every write
 * or reset it recomputes the plane-enable word, so CPU writes never decode the map mask
 * themselves.
 */
#include "host/ega/sequencer.h"

namespace host::ega {

void Sequencer::WriteData(std::uint8_t value) {
  switch (index_ & 0x07) {
    case 0:
      registers_.reset = value;
      break;
    case 1:
      registers_.clocking_mode = value;
      break;
    case 2:
      // Only the four plane bits are kept: writing FFh reads back as 0Fh and enables all four
      // planes.
      registers_.map_mask = value & 0x0F;
      break;
    case 3:
      registers_.character_map_select = value;
      break;
    case 4:
      registers_.memory_mode = value;
      break;
    default:
      break;  // no register behind this index
  }
  Decode();
}

std::uint8_t Sequencer::ReadData() const {
  switch (index_ & 0x07) {
    case 0:
      return registers_.reset;
    case 1:
      return registers_.clocking_mode;
    case 2:
      return registers_.map_mask;
    case 3:
      return registers_.character_map_select;
    case 4:
      return registers_.memory_mode;
    default:
      return 0xFF;
  }
}

void Sequencer::ResetForMode10h() {
  registers_ = SequencerRegisters{};
  index_ = 0;
  Decode();
}

void Sequencer::Decode() { plane_enable_ = ExpandPlaneBits(registers_.map_mask); }

}  // namespace host::ega
