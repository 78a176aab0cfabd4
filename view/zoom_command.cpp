/*
 * Shows the Zoom menu with the present, next smaller and next larger scales, and for Select a list
 * of all scales. Any choice but Esc or a cancelled Select ends in RecomputeView on both axes, so
 * Center recentres the window on the cursor at the same scale. ScaleIn and ScaleOut step along
 * kScales and stop at its ends.
 */
#include "view/zoom_command.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ui/popup_list.h"
#include "view/viewport.h"

namespace view {
namespace {

// A scale not in kScales counts as the first one, 1, so ScaleIn gives 1 and ScaleOut gives 2.
std::size_t ScaleIndex(std::uint16_t scale) {
  const auto found = std::find(kScales.begin(), kScales.end(), scale);
  return found == kScales.end() ? 0 : static_cast<std::size_t>(found - kScales.begin());
}

}  // namespace

std::uint16_t ScaleIn(std::uint16_t scale) {
  const std::size_t i = ScaleIndex(scale);
  return kScales[i == 0 ? 0 : i - 1];
}

std::uint16_t ScaleOut(std::uint16_t scale) {
  const std::size_t i = ScaleIndex(scale);
  return kScales[std::min(i + 1, kScales.size() - 1)];
}

std::string TwoCharacterScale(std::uint16_t scale) {
  std::string text = std::to_string(scale);
  // Only one blank is added; a scale of two or more digits is returned unchanged.
  if (text.size() < 2) text.insert(0, 1, ' ');
  return text;
}

void ZoomCommand() {
  Viewport& view = View();
  const std::string present = TwoCharacterScale(view.Scale);
  const std::string title = "Zoom  (present scale=" + present + ")";
  const std::string center = "Center (" + present + ")";
  const std::string in = "In     (" + TwoCharacterScale(ScaleIn(view.Scale)) + ")";
  const std::string out = "Out    (" + TwoCharacterScale(ScaleOut(view.Scale)) + ")";
  const std::array<std::string_view, 4> items = {center, in, out, "Select     "};

  // The menu gives 1 to 4 for the items in order; any other result ends the command without a
  // redraw.
  switch (ui::PopupList(items, ui::LetterSelect::kOn, title)) {
    case 1:
      break;
    case 2:
      view.Scale = ScaleIn(view.Scale);
      break;
    case 3:
      view.Scale = ScaleOut(view.Scale);
      break;
    case 4: {
      static constexpr std::array<std::string_view, 5> kScaleItems = {"1", "2", "5", "10", "20"};
      const std::uint16_t choice =
          ui::PopupList(kScaleItems, ui::LetterSelect::kOn,
                        "Zoom - Select Scale  (present scale=" + present + ")");
      // A result of 0 or past the list ends the command with the scale unchanged; choice 4 gives
      // kScales[3], which is 10.
      if (choice == 0 || choice > kScales.size()) return;
      view.Scale = kScales[choice - 1];
      break;
    }
    default:
      return;  // Esc
  }
  RecomputeView(true, true);
}

}  // namespace view
