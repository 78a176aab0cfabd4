/*
 * Stores 6845 register writes masked to the bits each register keeps and serves reads only for R14
 * to R17. It refreshes the decoded geometry after construction and after every write.
 */
#include "host/hercules/crt_controller.h"

namespace host::hercules {
namespace {

// The bits each register keeps (R0-R17).
constexpr std::array<std::uint8_t, kCrtcRegisterCount> kRegisterBits = {
    0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x1F, 0x7F, 0x7F, 0x03,
    0x1F, 0x7F, 0x1F, 0x3F, 0xFF, 0x3F, 0xFF, 0x3F, 0xFF};

constexpr int kFirstReadable = 14;

}  // namespace

CrtController::CrtController() { Decode(); }

void CrtController::WriteData(std::uint8_t value) {
  if (index_ >= kCrtcRegisterCount) return;
  registers_[index_] = static_cast<std::uint8_t>(value & kRegisterBits[index_]);
  Decode();
}

std::uint8_t CrtController::ReadData() const {
  if (index_ < kFirstReadable || index_ >= kCrtcRegisterCount) return 0;
  return registers_[index_];
}

void CrtController::Decode() {
  geometry_.characters_across = registers_[1];
  geometry_.rows_down = registers_[6];
  geometry_.scan_lines_per_row = registers_[9] + 1;
  // R12 keeps six bits, so the start address spans 0 to 3FFFh; R12=01h with R13=20h gives 0120h.
  geometry_.start_address = static_cast<std::uint16_t>(registers_[12] << 8 | registers_[13]);
}

}  // namespace host::hercules
