// Worksheet sizes A to E and the date kept in the worksheet header.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/clock.h"

namespace editing {

inline constexpr std::size_t kSizeCount = 5;
inline constexpr std::size_t kDimensionRows = 22;  // rows 0-21; rows 2-21 are used

// The derived sheet-size tables of the configuration: the extent of every
// size in world units and its column of drawing dimensions (row 2 = k).
struct SizeTables {
  struct Extent {
    std::uint16_t MaxX = 0;
    std::uint16_t MaxY = 0;
  };
  std::array<Extent, kSizeCount> Extents{};
  std::array<std::array<std::uint16_t, kSizeCount>, kDimensionRows> Dimensions{};
};

SizeTables& Sizes();

// Makes a size current: the header's size byte (with the title block bit
// from the "Title Block" option), the current dimensions and extent, the
// date when asked, and a view recentred on the cursor. Any letter but "A"
// to "E" does nothing.
void SelectWorksheetSize(char letter, bool refresh_date);

// Writes today's date into the header when it differs from the one last
// written; always marks the worksheet modified.
void RefreshDate();

// The 18-character date: month right-aligned in 9, a blank, the day in 2,
// a comma, a blank and the year.
std::string DateText(const host::DosDate& date);

// The current size as its letter "A"-"E".
char CurrentSizeLetter();

// Forgets the date last written (tests).
void ForgetDateCache();

}  // namespace editing
