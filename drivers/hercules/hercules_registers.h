// The Hercules Graphics Card as the driver programs it: its ports, the
// values written to them, the two tables for the 6845 CRT controller, and
// the screen's geometry with its RowOffsetTable.
#pragma once

#include <array>
#include <cstdint>

#include "drivers/hercules/banked_layout.h"

namespace drivers::hercules {

inline constexpr std::uint16_t kCrtcIndexPort = 0x3B4;
inline constexpr std::uint16_t kCrtcDataPort = 0x3B5;
inline constexpr std::uint16_t kModeControlPort = 0x3B8;
inline constexpr std::uint16_t kAfterTextPort = 0x3B9;
inline constexpr std::uint16_t kConfigurationPort = 0x3BF;

// Display mode control values.
inline constexpr std::uint8_t kGraphicsVideoOff = 0x02;
inline constexpr std::uint8_t kGraphicsVideoOn = 0x0A;  // page 0
inline constexpr std::uint8_t kTextVideoOff = 0x01;
inline constexpr std::uint8_t kTextVideoOn = 0x29;  // blinking enabled
// Configuration switch: graphics allowed, the second page not mapped.
inline constexpr std::uint8_t kAllowGraphics = 0x01;

// CRT controller registers 0-11 for 720 x 348 graphics, and 0-12 for
// 80 x 25 text.
inline constexpr std::array<std::uint8_t, 12> kGraphicsCrtcValues = {
    0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
inline constexpr std::array<std::uint8_t, 13> kTextCrtcValues = {
    0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C, 0x00};

// The monochrome text mode of the video BIOS; a card found in it needs no
// text restored by hand.
inline constexpr std::uint8_t kMonochromeTextMode = 7;
// Page 0 is 16384 words; text restored by hand fills its first 2048 with
// blank cells (character 20h, attribute 07h).
inline constexpr std::uint16_t kPageBytes = 0x8000;
inline constexpr std::uint16_t kTextCells = 2048;
inline constexpr std::uint8_t kBlankCharacter = 0x20;
inline constexpr std::uint8_t kBlankAttribute = 0x07;

inline constexpr int kMaxX = 719;
inline constexpr int kMaxY = 347;
inline constexpr int kBytesPerRow = 90;

inline constexpr auto kRowOffsetTable = MakeRowOffsetTable<kMaxY + 1, kBytesPerRow>();

inline constexpr BankedLayout kHerculesLayout = {kMaxX,
                                                 kMaxY,
                                                 kBytesPerRow,
                                                 DownWrap(kBytesPerRow),
                                                 UpWrap(kBytesPerRow),
                                                 kRowOffsetTable.data()};

static_assert(DownWrap(kBytesPerRow) == 0x805A && UpWrap(kBytesPerRow) == 0x7FA6);
static_assert(kRowOffsetTable[kMaxY] + kMaxX / 8 == 0x7E95);

}  // namespace drivers::hercules
