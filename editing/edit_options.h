// The Set options that drawing and the editing commands read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace editing {

// The texts that Visible Lettering shows or hides at zoom scale 2.
enum class Lettering : std::uint8_t {
  kPartField,
  kPinNumber,
  kPinName,
  kLabel,
  kText,
  kModulePort,
  kPowerValue,
  kSheetName,
  kSheetNet,
  kTitleBlock,
};
inline constexpr std::size_t kLetteringCount = 10;

struct EditOptions {
  bool TitleBlock = true;           // "Use Predefined Title Block?"
  bool ShowPins = true;             // "Show Pin Numbers?"
  bool Orthogonal = true;           // "Draw Wires and Buses Orthogonally?"
  bool DragBuses = false;           // "Rubberband Buses during BLOCK Drag?"
  bool AutoIncrementPlace = false;  // "Auto Increment Place?"
  std::int16_t XRepeatStep = 0;
  std::int16_t YRepeatStep = 1;
  std::int16_t LabelRepeatDelta = 1;
  std::array<bool, kLetteringCount> VisibleLettering = {true,  false, false, false, true,
                                                        false, true,  true,  false, true};

  bool Visible(Lettering item) const { return VisibleLettering[static_cast<std::size_t>(item)]; }
};

EditOptions& Options();

}  // namespace editing
