// The current worksheet size as the rest of the editor reads it: the sheet's
// extent in world units and the drawing dimensions of its column of the
// sheet-size table. Selecting a worksheet size (editing/worksheet_size.h)
// writes it; the viewport, hit testing and drawing read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace worksheet {

// Rows of the current dimensions.
inline constexpr std::size_t kRowUnitLength = 2;  // k: ten times one world unit in mils
inline constexpr std::size_t kRowLabelFactor = 19;
inline constexpr std::size_t kRowTextFactor = 20;
inline constexpr std::size_t kRowTitleBlockText = 21;
inline constexpr std::size_t kFirstCurrentRow = 2;
inline constexpr std::size_t kLastCurrentRow = 21;

struct SheetGeometry {
  std::uint16_t MaxX = 0;  // highest world x of the sheet
  std::uint16_t MaxY = 0;
  // Rows 2 to 21 of the current size's column (rows 0 and 1 unused).
  std::array<std::uint16_t, kLastCurrentRow + 1> Dimensions{};

  std::uint16_t UnitLength() const { return Dimensions[kRowUnitLength]; }
};

SheetGeometry& CurrentSheet();

}  // namespace worksheet
