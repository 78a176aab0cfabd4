/*
 * Holds the Library menu and its five subcommands. Update stores the current part after checking
 * that its sheet paths fit the library's pool. List Directory sends the library's listing to the
 * screen, printer or a file. Browse shows stored parts one at a time, either stepping through all
 * entries or by asked name. Delete removes one name and compacts the library's spaces. Prefix runs
 * its own key loop over the paired prefix and shorthand tables, whose rows are fixed-size slots
 * each holding a length byte and its text. It saves the editor's zoom and cursor before taking
 * over the screen and restores them on quit.
 */
#include "parsmith/library_commands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "library_command/library_command.h"
#include "parsmith/library_editor.h"
#include "parsmith/library_operations.h"
#include "parsmith/part_display.h"
#include "partlib/library_format.h"
#include "partlib/part_library.h"
#include "partlib/space_compaction.h"
#include "ui/colour_role.h"
#include "ui/key_input.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"

namespace parsmith {
namespace {

constexpr std::uint8_t kYes = 2;  // AskNo's "Yes"
constexpr std::uint16_t kListingWidth = 79;
constexpr std::size_t kSlotBytes = partlib::kPrefixSlotBytes;
constexpr std::string_view kSheetPathSpaceFull = "<<<SHEET PATH memory limit>>>";

// The text is cut to `limit` before it is raised to upper case. The char passes through unsigned
// char because std::toupper is undefined for negative values.
std::string Upper(std::string_view text, std::size_t limit = std::string::npos) {
  std::string upper(text.substr(0, limit));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// --- List Directory ---------------------------------------------------------

void ListDirectoryCommand() {
  // The popup's answer is 1-based; 0 or a value above 3 means nothing was chosen.
  const std::uint16_t chosen = ui::PopupList({"Screen ", "Printer", "File   "},
                                             ui::LetterSelect::kOn, "List Directory To?");
  ui::ClearPrompt();
  if (chosen == 0 || chosen > 3) return;
  constexpr std::array<library_command::ListingTarget, 3> kTargets = {
      library_command::ListingTarget::kScreen, library_command::ListingTarget::kPrinter,
      library_command::ListingTarget::kFile};
  const partlib::PartLibrary& library = Editor().library;
  library_command::ListLibrary(partlib::ViewOf(library), library.name, kTargets[chosen - 1u],
                               kListingWidth);
}

// --- Browse -----------------------------------------------------------------

void PlaceCursor(std::int16_t x, std::int16_t y) {
  // The coordinate origin moves with the cursor, and LastShownX returns to its starting value in
  // LibraryEditor.
  LibraryEditor& editor = Editor();
  editor.CursorX = editor.OriginX = x;
  editor.CursorY = editor.OriginY = y;
  editor.LastShownX = -32768;
}

void ShowEntry(std::uint16_t entry) {
  PlaceCursor(0, 0);
  Editor().zoom = 1;
  LoadLibraryPart(entry);
  Redraw(true, true);
}

// Entries 1 through count - 1 are browsed, so a count of 0 or 1 shows the empty field. Both
// directions wrap: with count 4, Forward from 3 goes to 1 and Backward from 1 goes to 3.
void BrowseAll() {
  const std::uint16_t count = Editor().library.entry_count;
  if (count <= 1) {
    // No part to show: the empty field.
    PlaceCursor(0, 0);
    ClearPart(Editor().part);
    Redraw(true, true);
    return;
  }
  std::uint16_t entry = 1;
  for (;;) {
    ShowEntry(entry);
    const std::uint16_t chosen =
        ui::PopupList({"Forward ", "Backward", "Quit    "}, ui::LetterSelect::kOn, "");
    if (chosen == 1) {
      entry = entry + 1u < count ? static_cast<std::uint16_t>(entry + 1) : 1;
    } else if (chosen == 2) {
      entry = entry > 1 ? static_cast<std::uint16_t>(entry - 1)
                        : static_cast<std::uint16_t>(count - 1);
    } else {
      return;
    }
  }
}

// The loop asks for names until the prompt is cancelled. A name that is not found leaves the
// previously shown part on screen.
void BrowseSpecific() {
  PlaceCursor(0, 0);
  Editor().zoom = 1;
  ClearPart(Editor().part);
  RebuildBitmaps(Rebuild::kForce);
  Redraw(true, true);
  for (;;) {
    const std::optional<std::string> name = AskLibraryName("Part?", "Browse Specific Part");
    if (!name) return;
    if (FetchLibraryPart(*name)) {
      Redraw(true, true);
    } else {
      ui::ShowError(*name + " was not found");
      ui::InfoPause();
    }
  }
}

void BrowseCommand() {
  if (Editor().part.changed && ui::AskNo("Abandon Changes to Current Part?") != kYes) return;
  const std::uint16_t chosen =
      ui::PopupList({"All parts     ", "Specific parts"}, ui::LetterSelect::kOn, "Browse");
  ui::ClearPrompt();
  if (chosen == 1) {
    BrowseAll();
  } else if (chosen == 2) {
    BrowseSpecific();
  } else {
    return;
  }
  // After either browse, the cursor and the coordinate origin return to the normal body's origin.
  ui::ClearPrompt();
  PlaceCursor(kBodyLeft, kBodyTop);
  Redraw(true, true);
}

// --- Delete Part --------------------------------------------------------------

void DeletePartCommand() {
  const std::optional<std::string> name =
      AskLibraryName("Delete Library Part?", "Delete Part from Library");
  ui::ClearPrompt();
  if (!name) return;
  partlib::PartLibrary& library = Editor().library;
  if (partlib::DeleteName(library, *name)) {
    library.changed = true;
    CompactLibrarySpaces();
  } else {
    ui::ShowError("<<<" + *name + " - NOT FOUND>>>");
    ui::InfoPause();
  }
}

// --- Prefix -------------------------------------------------------------------

std::string SlotText(const std::array<std::uint8_t, partlib::kPrefixTableBytes>& table,
                     std::size_t slot) {
  // A slot is a length byte followed by its text. The length is clamped to the slot's text room so
  // that a bad length byte cannot read into the next slot.
  const std::uint8_t* bytes = table.data() + slot * kSlotBytes;
  return std::string(reinterpret_cast<const char*>(bytes + 1),
                     std::min<std::size_t>(bytes[0], kSlotBytes - 1));
}

void SetSlot(std::array<std::uint8_t, partlib::kPrefixTableBytes>& table, std::size_t slot,
             std::string_view text) {
  std::uint8_t* bytes = table.data() + slot * kSlotBytes;
  // The slot is zero-filled first, so a shorter text leaves no trailing bytes from the old one.
  // Callers pass texts cut to kPrefixTextLimit.
  std::fill(bytes, bytes + kSlotBytes, std::uint8_t{0});
  bytes[0] = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), bytes + 1);
}

// Moves the slots from `row` on down by one (the last falls off) or up by
// one over `row` (the last becomes empty), in both tables.
void ShiftSlots(partlib::PartLibrary& library, std::size_t row, bool down) {
  // Both tables shift together so that a prefix and its shorthand stay on the same row. Shifting
  // down leaves the row's old text in place for the caller to overwrite. Shifting up clears the
  // last slot.
  for (auto* table : {&library.prefix_table, &library.shorthand_table}) {
    std::uint8_t* at = table->data() + row * kSlotBytes;
    const std::size_t after = (partlib::kPrefixSlots - row - 1) * kSlotBytes;
    if (down) {
      std::memmove(at + kSlotBytes, at, after);
    } else {
      std::memmove(at, at + kSlotBytes, after);
      SetSlot(*table, partlib::kPrefixSlots - 1u, {});
    }
  }
}

struct PrefixBar {
  // The column value is also the x position at which that column's text is drawn.
  std::int16_t column = 100;  // 100 prefix, 200 shorthand
  std::uint16_t row = 0;
};

void DrawPrefixScreen(const PrefixBar& bar) {
  if (!ui::ScreenOutputVisible()) return;
  const partlib::PartLibrary& library = Editor().library;
  const ui::Painter painter = ui::CurrentPainter();
  CursorOff();
  PrepareDrawing();
  painter.ClearRect(0, 0, 0x3FFF, 0x3FFF);
  painter.SetColour(ui::ColourRole::kPrompt);
  // Headings sit at y 10 and row i at y 10 * i + 23. The bar for row 2 therefore spans y 35 to 45,
  // around text drawn at y 43, and x runs from column - 2 to column + 58.
  painter.DrawText("PREFIX", 100, 10);
  painter.DrawText("SHORTHAND", 200, 10);
  const std::uint8_t defined = partlib::CountDefinedPrefixes(library);
  for (std::uint8_t i = 0; i < defined; ++i) {
    const auto y = static_cast<std::int16_t>(10 * i + 23);
    painter.DrawText(SlotText(library.prefix_table, i), 100, y);
    painter.DrawText(SlotText(library.shorthand_table, i), 200, y);
  }
  const auto y = static_cast<std::int16_t>(10 * bar.row);
  painter.InvertRect(static_cast<std::int16_t>(bar.column - 2), static_cast<std::int16_t>(y + 15),
                     static_cast<std::int16_t>(bar.column + 58), static_cast<std::int16_t>(y + 25));
}

void PrefixAdd(const PrefixBar& bar) {
  partlib::PartLibrary& library = Editor().library;
  // When every slot is defined, an insert would push the last row off, so it is refused.
  if (partlib::CountDefinedPrefixes(library) >= partlib::kPrefixSlots) {
    ui::ShowError("<<<PREFIX limit is 16>>>");
    ui::InfoPause();
    return;
  }
  ui::TextBuffer answer;
  ui::AskText("Prefix?", answer);
  // An empty prefix cancels the add. The shorthand cancels only on escape, so an empty shorthand
  // is stored.
  if (answer.Length() == 0) return;
  const std::string prefix = Upper(answer.Text(), kPrefixTextLimit);
  ui::AskText("Shorthand Prefix?", answer);
  if (answer.Escaped()) return;
  const std::string shorthand = Upper(answer.Text(), kPrefixTextLimit);
  // The new pair goes in at the bar's row, and the rows from there on move down one.
  ShiftSlots(library, bar.row, true);
  SetSlot(library.prefix_table, bar.row, prefix);
  SetSlot(library.shorthand_table, bar.row, shorthand);
  library.changed = true;
}

void PrefixEdit(const PrefixBar& bar) {
  partlib::PartLibrary& library = Editor().library;
  ui::TextBuffer answer;
  // The bar's column chooses which table the edit changes. Only the prefix edit treats an empty
  // answer as a cancel.
  if (bar.column == 100) {
    answer.Assign(SlotText(library.prefix_table, bar.row));
    ui::EditText("Prefix?", answer);
    if (answer.Length() == 0) return;
    SetSlot(library.prefix_table, bar.row, Upper(answer.Text(), kPrefixTextLimit));
  } else {
    answer.Assign(SlotText(library.shorthand_table, bar.row));
    ui::EditText("Shorthand Prefix?", answer);
    if (answer.Escaped()) return;
    SetSlot(library.shorthand_table, bar.row, Upper(answer.Text(), kPrefixTextLimit));
  }
  library.changed = true;
}

void PrefixCommand() {
  LibraryEditor& editor = Editor();
  // The prefix screen clears the whole display, so the view state is saved here and restored, with
  // a forced rebuild, on quit.
  const std::uint16_t zoom = editor.zoom;
  const std::int16_t cursor_x = editor.CursorX;
  const std::int16_t cursor_y = editor.CursorY;
  constexpr std::string_view kMenu = "Add Delete Edit Quit";
  PrefixBar bar;
  DrawPrefixScreen(bar);
  for (bool quit = false; !quit;) {
    ui::ShowPrompt(kMenu);
    ui::KeyCode key = ui::GetKey();
    // Enter picks a key from the menu. Keys below 0x100 are raised to upper case so lower-case
    // letters also work; cursor keys lie above that range.
    if (key == ui::kKeyEnter) key = ui::SubCommandMenu(kMenu);
    if (key < 0x100) key = static_cast<ui::KeyCode>(std::toupper(static_cast<int>(key)));
    const std::uint8_t defined = partlib::CountDefinedPrefixes(editor.library);
    switch (key) {
      case ui::kKeyCursorUp:
        if (bar.row > 0) --bar.row;
        break;
      case ui::kKeyCursorDown:
        // The bar may rest one row past the last defined row, where Add appends, but never past
        // the last slot.
        if (bar.row < defined && bar.row + 1u < partlib::kPrefixSlots) ++bar.row;
        break;
      case ui::kKeyCursorLeft:
        bar.column = 100;
        break;
      case ui::kKeyCursorRight:
        bar.column = 200;
        break;
      case 'A':
        PrefixAdd(bar);
        break;
      case 'D':
        ShiftSlots(editor.library, bar.row, false);
        editor.library.changed = true;
        break;
      case 'E':
        PrefixEdit(bar);
        break;
      case 'Q':
        quit = true;
        continue;
      // Unknown keys skip the redraw; Quit skips it too and ends the loop.
      default:
        continue;
    }
    DrawPrefixScreen(bar);
  }
  ui::ClearPrompt();
  editor.zoom = zoom;
  editor.CursorX = cursor_x;
  editor.CursorY = cursor_y;
  RebuildBitmaps(Rebuild::kForce);
  Redraw(true, true);
}

// Whether the sheet-path pool holds the part's sheet paths once the
// library's versions of its names are gone.
bool SheetPathsFit(const partlib::PartLibrary& library, const CurrentPart& part) {
  // The pool length is worked out as if the store had already happened. The sheet path of each
  // found library entry (its length byte plus its text) is taken off, and each new path is added.
  // For example, with a pool of 100, removing "AB" (3) and adding "ABC" (4) gives 101. The min
  // keeps the count from wrapping below zero.
  std::size_t length = library.sheet_path_pool_length;
  for (const partlib::PartName& name : part.names) {
    const partlib::NameLookup lookup = partlib::LookUpName(library, name.name);
    if (!lookup.found) continue;
    const std::uint16_t offset = partlib::SheetPathWord(library, lookup.entry);
    // An offset at or beyond the pool's length has no stored path to give back.
    if (offset < library.sheet_path_pool_length) {
      length -= std::min<std::size_t>(length, 1u + library.sheet_path_pool[offset]);
    }
  }
  for (const partlib::PartName& name : part.names) {
    if (name.sheet_path) length += 1 + name.sheet_path->size();
  }
  return length <= partlib::kSheetPathPoolCapacity;
}

}  // namespace

void UpdateCurrentPart() {
  LibraryEditor& editor = Editor();
  CurrentPart& part = editor.part;
  partlib::PartLibrary& library = editor.library;
  if (part.names.empty()) {
    ui::ShowError("<<<Current Part has NO NAME>>>");
    return;
  }
  // Refused before anything changes: names stored without their sheet
  // paths would place differently in the schematic editor.
  if (!SheetPathsFit(library, part)) {
    ui::ShowError(kSheetPathSpaceFull);
    return;
  }
  // The part is stored from the zoom 1 rasters, and a graphic part's cursor is snapped to the grid
  // first.
  editor.zoom = 1;
  RebuildBitmaps(Rebuild::kForce);
  if (part.graphic) {
    editor.CursorX = static_cast<std::int16_t>(editor.CursorX / kGridStep * kGridStep);
    editor.CursorY = static_cast<std::int16_t>(editor.CursorY / kGridStep * kGridStep);
  }
  FinishStore(StoreCurrentPart(library, part));
  // The changed flag is cleared whatever FinishStore reported, then the bitmaps are rebuilt from
  // the stored part.
  part.changed = false;
  RebuildBitmaps(Rebuild::kForce);
  Redraw(false, false);
}

void LibraryCommand() {
  const partlib::PartLibrary& library = Editor().library;
  const std::string title =
      "Library " + (library.name.empty() ? std::string("<<<not named>>>") : library.name);
  const std::uint16_t chosen =
      ui::PopupList({"Update Current", "List Directory", "Browse        ", "Delete Part   ",
                     "Prefix        "},
                    ui::LetterSelect::kOn, title);
  ui::ClearPrompt();
  // An answer of 0 or one above 5 does nothing.
  switch (chosen) {
    case 1:
      UpdateCurrentPart();
      break;
    case 2:
      ListDirectoryCommand();
      break;
    case 3:
      BrowseCommand();
      break;
    case 4:
      DeletePartCommand();
      break;
    case 5:
      PrefixCommand();
      break;
    default:
      break;
  }
}

}  // namespace parsmith
