// The AT&T 6300 screen as the driver draws on it: 640 x 400 on one bit
// plane in four banks at B800h, 80 bytes a row, with its RowOffsetTable;
// and mode 40h, through which the video BIOS switches it on.
#pragma once

#include <cstdint>

#include "drivers/hercules/banked_layout.h"

namespace drivers::att6300 {

inline constexpr std::uint8_t kGraphicsMode = 0x40;  // 640 x 400, two colours

inline constexpr int kMaxX = 639;
inline constexpr int kMaxY = 399;
inline constexpr int kBytesPerRow = 80;

inline constexpr auto kRowOffsetTable = hercules::MakeRowOffsetTable<kMaxY + 1, kBytesPerRow>();

inline constexpr hercules::BankedLayout kAtt6300Layout = {kMaxX,
                                                          kMaxY,
                                                          kBytesPerRow,
                                                          hercules::DownWrap(kBytesPerRow),
                                                          hercules::UpWrap(kBytesPerRow),
                                                          kRowOffsetTable.data()};

static_assert(hercules::DownWrap(kBytesPerRow) == 0x8050 &&
              hercules::UpWrap(kBytesPerRow) == 0x7FB0);
static_assert(kRowOffsetTable[kMaxY] + kMaxX / 8 == 0x7F3F);

}  // namespace drivers::att6300
