// What Place remembers from one use of a sub-command to the next while the
// program runs (never stored in a file).
#pragma once

#include <cstdint>
#include <string>

#include "ui/prompt_line.h"

namespace placing {

struct PlacingContext {
  std::uint8_t EntryStyle = 0;  // "/" wire entry
  std::int16_t LabelSize = 1;
  std::int16_t TextSize = 1;
  std::uint8_t PowerStyle = 0;  // Circle; the side is reset at every start
  std::string PowerValue = "VCC";
  std::string LastSheetName;    // no generated name is empty
  std::uint16_t LastSheetYear = 0;  // 0: none generated yet
  std::uint32_t LastSheetHundredths = 0;
  ui::TextBuffer Text;          // the label or text being placed
};

PlacingContext& Placing();
// Forgets every remembered attribute (start, tests).
void ResetPlacingContext();

}  // namespace placing
