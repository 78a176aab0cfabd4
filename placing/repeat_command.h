// The Repeat command: one more copy of the object placed last, displaced
// by the repeat step, with a label's or module port's trailing number
// counted on.
#pragma once

namespace placing {

inline constexpr const char* kNothingToRepeat = "<<<There is nothing to REPEAT>>>";
inline constexpr const char* kRepeatAtBoundary = "<<<REPEAT is at the sheet boundary>>>";

void RepeatCommand();

}  // namespace placing
