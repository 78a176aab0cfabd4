// The EGA registers and memory layout the driver programs, and its palette
// of drawn colours to plane masks.
#pragma once

#include <array>
#include <cstdint>

namespace drivers::ega {

inline constexpr std::uint16_t kSequencerIndexPort = 0x3C4;
inline constexpr std::uint16_t kSequencerDataPort = 0x3C5;
inline constexpr std::uint8_t kMapMaskRegister = 2;

inline constexpr std::uint16_t kGraphicsIndexPort = 0x3CE;
inline constexpr std::uint16_t kGraphicsDataPort = 0x3CF;
inline constexpr std::uint8_t kFunctionSelectRegister = 3;  // data rotate / function select
inline constexpr std::uint8_t kReadMapSelectRegister = 4;
inline constexpr std::uint8_t kModeRegister = 5;

// Values of the function select register.
inline constexpr std::uint8_t kFunctionAnd = 0x08;
inline constexpr std::uint8_t kFunctionOr = 0x10;
inline constexpr std::uint8_t kFunctionXor = 0x18;

// Values of the mode register: write mode 0 combines CPU data with the
// latches, write mode 1 stores the latches (copies of all four planes).
inline constexpr std::uint8_t kWriteMode0 = 0;
inline constexpr std::uint8_t kWriteMode1 = 1;

inline constexpr std::uint8_t kAllPlanes = 0x0F;
inline constexpr std::uint8_t kGraphicsMode = 0x10;  // 640 x 350, 16 colours

inline constexpr int kBytesPerRow = 80;
inline constexpr int kMaxX = 639;
inline constexpr int kMaxY = 349;
// Beyond the 28000 displayed bytes of every plane: the cursor background
// (up to 2 bytes x 15 rows) and then the saved screen region.
inline constexpr std::uint16_t kCursorSaveOffset = 0x6D60;
inline constexpr std::uint16_t kRegionSaveOffset = 0x6D80;

// Drawn colour to plane mask: the default palette of mode 10h shows plane
// mask 7 as light grey and 8 as dark grey, so the driver swaps them and
// drawn colour 7 shows dark grey, 8 light grey.
inline constexpr std::array<std::uint8_t, 16> kPlaneMaskOfColor = {0, 1, 2,  3,  4,  5,  6,  8,
                                                                   7, 9, 10, 11, 12, 13, 14, 15};

inline constexpr std::uint16_t RowOffset(int y) {
  return static_cast<std::uint16_t>(y * kBytesPerRow);
}

}  // namespace drivers::ega
