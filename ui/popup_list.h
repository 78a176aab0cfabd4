// Pop-up lists drawn over the screen below the prompt line: pick lists,
// sub-command menus, yes/no questions, and the "Working" box; and the keys
// every command accepts besides its own letters.
//
// Like the prompt line, nothing is drawn while a macro plays with screen
// output off; the lists still read their keys and give the same results.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "ui/key_names.h"

namespace ui {

enum class LetterSelect : std::uint8_t { kOff, kOn };

inline constexpr std::uint16_t kScrollingListThreshold = 16;  // more items: 10 rows
inline constexpr std::uint16_t kScrollingListRows = 10;

// A list object: an array of 8-byte entries (the address given is that of
// entry 1) whose word 1 is the offset, in the pool, of the item's counted
// string; and the item count.
struct ListObject {
  const std::uint8_t* entries = nullptr;
  const std::uint8_t* pool = nullptr;
  std::uint16_t count = 0;
};

// Shows the items and returns the chosen item's number (from 1), or 0 for
// Esc. Enter takes the highlighted item, Up and Down move the highlight
// (scrolling the list when it shows fewer rows than items), and with letter
// selection a printable character takes the first item starting with it.
// `items` is a run of `count` consecutive counted strings, `width` the
// widest. A title goes on the prompt line for the life of the list.
std::uint16_t PopupList(std::uint16_t count, std::uint16_t width, const std::uint8_t* items,
                        LetterSelect letters, std::string_view title = {});
// The same over a list object; one with no items returns 0 at once, and one
// with more than 16 shows 10 rows at a time.
std::uint16_t PopupList(const ListObject& list, LetterSelect letters, std::string_view title = {});
// The same over texts of the program.
std::uint16_t PopupList(std::span<const std::string_view> items, LetterSelect letters,
                        std::string_view title = {});
std::uint16_t PopupList(std::initializer_list<std::string_view> items, LetterSelect letters,
                        std::string_view title = {});

// The pop-up form of a menu string ("Place Find Jump Zoom escape"): the
// chosen word's first character, 27 for "escape", 0 when left with Esc.
// The menu string is shown on the prompt line again afterwards.
std::uint8_t SubCommandMenu(std::string_view menu);

// Two-item questions titled with the question; the first item is
// highlighted first. The result is the item number, 0 for Esc.
inline constexpr std::uint8_t kAnswerEsc = 0;
std::uint8_t AskNo(std::string_view question);   // 1 "No", 2 "Yes"
std::uint8_t AskYes(std::string_view question);  // 1 "Yes", 2 "No"

void ShowWorking();
void HideWorking();
bool BoxShown();
bool WorkingShown();
// After an abort: the screen under a box left open put back.
void CloseBoxAfterAbort();

// The keys every command that shows a menu string accepts besides its own:
// the program's cursor and view keys, then its common commands by letter
// (the menu string shown again after one), then the coordinate display
// refreshed; all three through the program's services.
struct CommandKeyResult {
  bool handled = false;
  bool redrawn = false;  // the worksheet was redrawn meanwhile
};
CommandKeyResult CommandKeys(KeyCode key, std::string_view menu);

}  // namespace ui
