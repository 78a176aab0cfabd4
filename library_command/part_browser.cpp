/*
 * Shows library parts one at a time in a browse view of their own and restores the worksheet's
 * view afterwards. BrowseCommand creates a BrowseSession and runs either AllParts, which steps
 * through a chosen library with wrap-around, or SpecificParts, which looks up typed names or falls
 * back to pick lists. Each ShowPart switches to the browse view, saving the worksheet's viewport
 * in the session only the first time, and draws the part from a part record built here.
 * EndBrowsing puts the saved viewport back, so it must come after every ShowPart of the session.
 */
#include "library_command/part_browser.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

#include "dos/number_format.h"
#include "editing/part_drawing.h"
#include "editing/part_symbol.h"
#include "library_command/library_choice.h"
#include "partlib/loaded_libraries.h"
#include "ui/interaction.h"
#include "ui/key_input.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"
#include "view/viewport.h"

namespace library_command {
namespace {

using ui::Wrap16;

// Where the shown part lies in the browse view.
constexpr std::int16_t kPartX = 80;
constexpr std::int16_t kPartY = 55;
constexpr std::int16_t kConvertGap = 150;

void EnterBrowseView(BrowseSession& session) {
  view::Viewport& view = view::View();
  // Only the first call saves, so later calls cannot overwrite the worksheet's view with the
  // browse view.
  if (!session.saved_view) session.saved_view = view;
  view::CursorOff();
  view.Scale = 1;
  view.WindowXMin = 0;
  view.WindowYMin = 0;
  view.WindowXMax = Wrap16(ui::Ui().ScreenMaxX);
  // The top 10 pixel rows are kept out of the window, matching the viewport origin moved down by
  // 10 below.
  view.WindowYMax = Wrap16(ui::Ui().ScreenMaxY - 10);
  const ui::Painter painter = ui::CurrentPainter();
  painter.SetViewportOrigin(0, 10);
  painter.SetScale(1);
  painter.SetWindow(view.WindowXMin, view.WindowYMin, view.WindowXMax, view.WindowYMax);
  // Clears from the origin out to 0x3FFF in both directions, so nothing of the previously shown
  // part remains.
  painter.ClearRect(0, 0, 0x3FFF, 0x3FFF);
}

// A part record for drawing: device 1, the flags given, no fields.
std::vector<std::uint8_t> PartRecord(std::uint8_t library, std::uint16_t entry, std::int16_t x,
                                     std::int16_t y, std::uint16_t flags,
                                     std::string_view reference, std::string_view value) {
  std::vector<std::uint8_t> data;
  // Words are stored low byte first: 0x0150 becomes 50h, 01h.
  const auto word = [&](int v) {
    data.push_back(static_cast<std::uint8_t>(v & 0xFF));
    data.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  };
  const auto text = [&](std::string_view t) {
    // Strings carry a one-byte length, so longer text is cut to 255 bytes.
    t = t.substr(0, 255);
    data.push_back(static_cast<std::uint8_t>(t.size()));
    data.insert(data.end(), t.begin(), t.end());
  };
  // Layout: x, y, four zero words, flags, library byte, prefix byte, entry word, three zero words,
  // then the reference and value strings.
  word(x);
  word(y);
  word(0);
  word(0);
  word(0);
  word(0);
  word(flags);
  data.push_back(library);
  data.push_back(partlib::kNoPrefix);
  word(entry);
  word(0);
  word(0);
  word(0);
  text(reference);
  text(value);
  return data;
}

void Text(std::string_view text, std::int32_t x, std::int32_t y) {
  // Empty text is skipped, so a pin with no name or number string draws nothing in that column.
  if (text.empty()) return;
  ui::CurrentPainter().DrawStrokeText(text, Wrap16(x), Wrap16(y), 1);
}

// The power pins: one line each, the number for part A right-aligned in 3
// (a grid array's string) and the name 30 units further right.
void ListPowerPins(const editing::PartSymbol& symbol, std::int32_t x, std::int32_t y) {
  const std::uint16_t flags = symbol.Flags();
  const std::uint8_t parts = partlib::PartsPerPackage(flags);
  const bool grid = partlib::IsGridArray(flags);
  ui::CurrentPainter().SetColour(ui::ColourRole::kText);
  editing::PinWalk walk(symbol, false);
  editing::PinData pin;
  while (walk.Next(pin)) {
    if (pin.Type() != partlib::kPowerPinType) continue;
    // In a package of several parts, pins without a number for part A are left out of the list.
    if (parts > 1 && pin.NumberFor(1) == 0) continue;
    Text(editing::PinNumberText(pin, grid, 1), x, y);
    Text(pin.name, x + 30, y);
    // Each listed pin moves 10 units down; skipped pins take no line.
    y += 10;
  }
}

bool Continue(const std::string& name, std::uint16_t& entry, std::uint16_t entry_count) {
  const std::string title = name + " - Continue?";
  switch (ui::PopupList({"Forward", "Backward", "Quit"}, ui::LetterSelect::kOn, title)) {
    case 1:
      // The entry changes through the reference, so AllParts shows the new entry on its next pass.
      entry = NextEntry(entry, entry_count);
      return true;
    case 2:
      entry = PreviousEntry(entry, entry_count);
      return true;
    default:
      return false;
  }
}

void AllParts(BrowseSession& session) {
  const std::uint8_t chosen = ChooseLibrary();
  if (chosen == 0) return;
  const std::uint8_t library = static_cast<std::uint8_t>(chosen - 1);
  const std::uint16_t entry_count = partlib::LibraryViewAt(library).entry_count;
  if (entry_count <= 1) return;  // no parts: nothing to show
  std::uint16_t entry = 1;
  for (;;) {
    // For an entry without a symbol, the name is empty and the title reads " - Continue?".
    const std::string name = ShowPart(session, library, entry, partlib::kNoPrefix);
    if (!Continue(name, entry, entry_count)) break;
  }
}

void SpecificParts(BrowseSession& session) {
  for (;;) {
    ui::TextBuffer answer;
    ui::AskText("Part?", answer);
    // Only Esc leaves; a blank answer opens the pick lists instead.
    if (answer.Escaped()) return;
    const std::string name = PartNameAnswer(answer.Text());
    if (name.empty()) {
      // The pick lists: Esc among the parts goes back to the libraries,
      // Esc there back to "Part?".
      for (;;) {
        const std::uint8_t chosen = ChooseLibrary();
        if (chosen == 0) break;
        const std::uint16_t entry = ChoosePart(static_cast<std::uint8_t>(chosen - 1));
        if (entry == 0) continue;
        ShowPart(session, static_cast<std::uint8_t>(chosen - 1), entry, partlib::kNoPrefix);
        break;
      }
      // Whether a part was shown or the library list was left, the loop goes back to "Part?".
      continue;
    }
    partlib::PartLookupResult found;
    // The lookup supplies the library, the entry and the prefix the name was found with.
    if (partlib::LookUpPart(name, found)) {
      ShowPart(session, found.library, found.entry, found.prefix);
    } else {
      ui::ShowError(name + " was not found");
    }
  }
}

}  // namespace

std::uint16_t NextEntry(std::uint16_t entry, std::uint16_t entry_count) {
  // Example with entry_count 5 (entries 1 to 4): 4 wraps to 1, and 2 goes to 3.
  return entry + 1 >= entry_count ? 1 : static_cast<std::uint16_t>(entry + 1);
}

std::uint16_t PreviousEntry(std::uint16_t entry, std::uint16_t entry_count) {
  // With entry_count 5, entry 1 wraps back to 4.
  return entry <= 1 ? static_cast<std::uint16_t>(entry_count - 1)
                    : static_cast<std::uint16_t>(entry - 1);
}

std::string ShowPart(BrowseSession& session, std::uint8_t library, std::uint16_t entry,
                     std::uint8_t prefix) {
  const std::optional<editing::PartSymbol> symbol = editing::SymbolOfEntry(library, entry);
  // With no symbol, the browse view is not entered and nothing is drawn.
  if (!symbol) return {};
  EnterBrowseView(session);
  const std::string name = partlib::PartDisplayName(library, entry, prefix);
  editing::DrawPart(PartRecord(library, entry, kPartX, kPartY, 1, "ref", name));
  const bool convert = partlib::HasConvert(symbol->Flags());
  if (convert) {
    // Example: with an XExtent of 100, the convert body starts at 80 + 100 + 150 = 330.
    const std::int32_t x = kPartX + symbol->XExtent() + kConvertGap;
    // The convert copy uses the same entry with 0x100 added to its flags and "con" as its
    // reference.
    editing::DrawPart(PartRecord(library, entry, Wrap16(x), kPartY, 1 | 0x100, "con", name));
    // With a convert body to the right, the power pins go below the body at x 0; otherwise they go
    // to the right of the single body at y 54.
    ListPowerPins(*symbol, 0, symbol->YExtent() + 95);
  } else {
    ListPowerPins(*symbol, symbol->XExtent() + 115, 54);
  }
  const std::uint8_t parts = partlib::PartsPerPackage(symbol->Flags());
  if (parts > 1) {
    ui::CurrentPainter().SetColour(ui::ColourRole::kText);
    Text("Parts Per Package =", 100, 10);
    Text(std::to_string(parts), 260, 10);
  }
  return name;
}

void EndBrowsing(BrowseSession& session) {
  std::optional<view::Viewport>& saved = session.saved_view;
  // If no part was shown, the worksheet's view was never replaced and nothing is restored.
  if (!saved) return;
  view::View() = *saved;
  // Resetting makes a second EndBrowsing on the same session do nothing.
  saved.reset();
  if (!ui::MacroPlaying()) {
    view::RecomputeView(false, false);
    return;
  }
  // The macro's end redraws; meanwhile the driver draws in the worksheet's
  // view again.
  const view::Viewport& view = view::View();
  const ui::Painter painter = ui::CurrentPainter();
  painter.SetScale(view.Scale);
  if (view::Options().GridReferences) {
    painter.SetViewportOrigin(10, 20);
  } else {
    painter.SetViewportOrigin(0, 10);
  }
  painter.SetWindow(view.WindowXMin, view.WindowYMin, view.WindowXMax, view.WindowYMax);
}

void BrowseCommand() {
  BrowseSession session;
  switch (ui::PopupList({"All parts", "Specific parts"}, ui::LetterSelect::kOn, "Browse")) {
    case 1:
      AllParts(session);
      break;
    case 2:
      SpecificParts(session);
      break;
    default:
      // Leaving the menu returns at once; nothing was shown, so there is no view to restore.
      return;
  }
  EndBrowsing(session);
}

}  // namespace library_command
