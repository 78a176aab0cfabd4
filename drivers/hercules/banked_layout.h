// The screen layout the two monochrome adapters share: one bit a pixel,
// bit 7 leftmost, 1 lit, and the rows spread over four 8 KiB banks so that
// row y lies in bank y mod 4, one row of bytes after another within a bank.
//
// Every routine that starts at a pixel takes the row's offset from the
// `RowOffsetTable`, which is built when the driver is compiled; routines
// that walk from row to row step from the offset they have, down or up,
// with the wrap-around between the last bank and the first.
#pragma once

#include <array>
#include <cstdint>

namespace drivers::hercules {

inline constexpr std::uint16_t kBankBytes = 0x2000;
inline constexpr int kBanks = 4;
// The offset a step down reaches when it leaves the last bank.
inline constexpr std::uint16_t kPastLastBank = kBankBytes * kBanks;

// Row y begins at 2000h * (y mod 4) + bytes_per_row * floor(y / 4).
template <int kRows, int kBytesPerRow>
constexpr std::array<std::uint16_t, kRows> MakeRowOffsetTable() {
  std::array<std::uint16_t, kRows> table{};
  for (int y = 0; y < kRows; ++y) {
    table[static_cast<std::size_t>(y)] =
        static_cast<std::uint16_t>(kBankBytes * (y % kBanks) + kBytesPerRow * (y / kBanks));
  }
  return table;
}

struct BankedLayout {
  int max_x = 0;  // highest pixel column
  int max_y = 0;  // highest pixel row
  int bytes_per_row = 0;
  // Added after a step down that reached 8000h or more: back to the first
  // bank and one row of bytes further (805Ah for 90-byte rows, 8050h for
  // 80-byte rows, in 16-bit arithmetic).
  std::uint16_t down_wrap = 0;
  // Added after a step up that borrowed out of the first bank: to the last
  // bank and one row of bytes back (7FA6h, 7FB0h).
  std::uint16_t up_wrap = 0;
  const std::uint16_t* row_offsets = nullptr;  // the RowOffsetTable, max_y + 1 entries
};

// The wrap constants for a row width: a step down from the last bank adds
// 2000h, then 10000h - 8000h + bytes_per_row more; a step up subtracts
// 2000h, then adds 8000h - bytes_per_row.
constexpr std::uint16_t DownWrap(int bytes_per_row) {
  return static_cast<std::uint16_t>(0x10000 - kPastLastBank + bytes_per_row);
}
constexpr std::uint16_t UpWrap(int bytes_per_row) {
  return static_cast<std::uint16_t>(kPastLastBank - bytes_per_row);
}

// The offset of the row below the one at `offset`.
constexpr std::uint16_t RowDown(const BankedLayout& layout, std::uint16_t offset) {
  auto next = static_cast<std::uint16_t>(offset + kBankBytes);
  if (next >= kPastLastBank) next = static_cast<std::uint16_t>(next + layout.down_wrap);
  return next;
}

// The offset of the row above the one at `offset`.
constexpr std::uint16_t RowUp(const BankedLayout& layout, std::uint16_t offset) {
  if (offset < kBankBytes) {
    return static_cast<std::uint16_t>(offset - kBankBytes + layout.up_wrap);
  }
  return static_cast<std::uint16_t>(offset - kBankBytes);
}

}  // namespace drivers::hercules
