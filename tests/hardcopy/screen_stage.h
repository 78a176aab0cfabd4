// The screen under a print or a hardcopy: one of the three real drivers on
// the emulated cards, selected as the screen driver; the texts drawn on it
// (the prompt line's messages) are recorded, and its timer has always run
// out so that messages do not wait.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hardcopy_test {

enum class Card { kEga, kHercules, kAtt6300 };

struct ScreenExtent {
  std::uint16_t max_x = 0;
  std::uint16_t max_y = 0;
};

// Installs the cards, opens the card's driver as the screen (replacing the
// driver slots) and returns its extent.
ScreenExtent StartScreen(Card card);
// Closes and forgets the screen's driver.
void StopScreen();

// Texts drawn on the screen since it started (or since ClearScreenTexts).
const std::vector<std::string>& ScreenTexts();
void ClearScreenTexts();
std::size_t TimesShown(std::string_view message);
// Texts holding a "<<<" message.
std::size_t MessagesShown();

}  // namespace hardcopy_test
