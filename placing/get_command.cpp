/*
 * Runs the Get command: the user names a part or picks one from the library and part choosers, a
 * prefix is settled, and a part record with no position is built. In the placing loop a picture of
 * the part follows the cursor, switching between outline and full after each quiet spell. The
 * orientation keys rewrite the record's placement flags through TurnPart, and each P adds a copy
 * at the cursor with a new sequence number. Esc ends the loop.
 */
#include "placing/get_command.h"

#include <string>
#include <vector>

#include "bytes/little_endian.h"
#include "editing/object_edits.h"
#include "editing/part_drawing.h"
#include "editing/part_symbol.h"
#include "editing/worksheet_drawing.h"
#include "host/memory_arena.h"
#include "library_command/library_choice.h"
#include "partlib/library_format.h"
#include "partlib/library_view.h"
#include "partlib/loaded_libraries.h"
#include "placing/placing_loop.h"
#include "placing/placing_rules.h"
#include "placing/record_bytes.h"
#include "ui/key_input.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"
#include "view/viewport.h"

namespace placing {
namespace {

namespace part = worksheet::part;

// The Convert item is offered only for parts with a convert body; the same menu feeds the prompt,
// the submenu and CommandKeys.
constexpr std::string_view kMenuWithConvert =
    "Place Rotate Convert Normal Up Over Down Mirror Find Jump Zoom escape";
constexpr std::string_view kMenu = "Place Rotate Normal Up Over Down Mirror Find Jump Zoom escape";
// If no key arrives within this many ticks, the picture switches between outline and full.
constexpr std::uint16_t kBlinkTicks = 25;
// Raised while placing and restored when the loop ends.
constexpr std::uint16_t kPlacingCursorRepeat = 200;
constexpr std::uint16_t kRotationMask = 0x0060;
// N clears all of these bits: rotation, mirror and convert.
constexpr std::uint16_t kOrientationMask = kRotationMask | part::kMirrored | part::kConvertShown;

// `library` is a 0-based slot; `prefix` stays kNoPrefix until one is settled.
struct FetchedPart {
  std::uint8_t library = 0;
  std::uint16_t entry = 0;
  std::uint8_t prefix = partlib::kNoPrefix;
};

// The prefix for a part fetched without one: none, the only allowed one,
// or the user's choice among the full names; false on Esc.
bool ChoosePrefix(FetchedPart& fetched) {
  const partlib::LibraryView view = partlib::LibraryViewAt(fetched.library);
  const std::uint16_t mask = partlib::EntryAt(view, fetched.entry).PrefixMask.Value();
  std::vector<std::uint8_t> slots;
  for (std::uint8_t slot = 0; slot < 16; ++slot) {
    if ((mask & (0x8000u >> slot)) != 0) slots.push_back(slot);
  }
  if (slots.empty()) return true;
  if (slots.size() == 1) {
    fetched.prefix = slots.front();
    return true;
  }
  std::vector<std::string> names;
  std::size_t width = 0;
  for (const std::uint8_t slot : slots) {
    names.push_back(partlib::PartDisplayName(fetched.library, fetched.entry, slot));
    width = std::max(width, names.back().size());
  }
  std::vector<std::string_view> items;
  for (std::string& name : names) {
    // Names are padded to one width; `items` views into `names`, which must outlive the popup.
    name.resize(width, ' ');
    items.push_back(name);
  }
  const std::uint16_t choice = ui::PopupList(items, ui::LetterSelect::kOn);
  if (choice == 0) return false;
  fetched.prefix = slots[choice - 1];
  return true;
}

// The part the user asks for; nothing when the command ends.
std::optional<FetchedPart> AskPart() {
  ui::TextBuffer answer;
  for (;;) {
    ui::AskText("Get?", answer);
    const std::string name = library_command::PartNameAnswer(answer.Text());
    if (!name.empty()) {
      partlib::PartLookupResult found;
      if (!partlib::LookUpPart(name, found)) {
        ui::ShowError(name + " was not found");
        return std::nullopt;
      }
      FetchedPart fetched{found.library, found.entry, found.prefix};
      // A name found with its prefix keeps it; otherwise the mask decides.
      if (fetched.prefix == partlib::kNoPrefix && !ChoosePrefix(fetched)) return std::nullopt;
      return fetched;
    }
    if (answer.Escaped()) return std::nullopt;
    for (;;) {
      const std::uint8_t library = library_command::ChooseLibrary();
      if (library == 0) break;
      const std::uint16_t entry = library_command::ChoosePart(static_cast<std::uint8_t>(library - 1));
      if (entry == 0) continue;
      FetchedPart fetched{static_cast<std::uint8_t>(library - 1), entry, partlib::kNoPrefix};
      if (!ChoosePrefix(fetched)) return std::nullopt;
      return fetched;
    }
  }
}

// The part record to place: no position, no sequence number yet.
std::optional<std::vector<std::uint8_t>> BuildRecord(const FetchedPart& fetched, bool& has_convert) {
  // When the symbol cannot be had, GetCommand returns without clearing the prompt.
  const std::optional<editing::PartSymbol> symbol = editing::SymbolOfEntry(fetched.library, fetched.entry);
  if (!symbol) return std::nullopt;
  const std::uint16_t flags = symbol->Flags();
  has_convert = partlib::HasConvert(flags);
  const std::uint8_t parts = partlib::PartsPerPackage(flags);
  const worksheet::CountedText prefix =
      worksheet::CountedTextAt(symbol->record, partlib::SymbolHeaderBytes(flags));
  // The display name is used as the value only when a provisional reference was made.
  const std::string reference = ProvisionalReference(prefix.present ? prefix.text : "", parts);
  const std::string value =
      reference.empty() ? std::string() : partlib::PartDisplayName(fetched.library, fetched.entry, fetched.prefix);

  const partlib::LoadedLibrary& library = partlib::Libraries().slots[fetched.library];
  // The record's offset within the library's symbol space segment, which is stored beside the
  // segment.
  const auto offset = static_cast<std::uint16_t>(
      symbol->record.data() - host::ArenaAddress(library.symbol_space_segment));
  RecordBytes record;
  record.Word(0).Word(0).Word(0).Word(0).Word(0).Word(0);
  // Bit kDeviceLettered is added when the package has more than one part.
  record.Word(1 | (parts > 1 ? part::kDeviceLettered : 0));
  record.Byte(fetched.library).Byte(fetched.prefix).Word(fetched.entry);
  record.Word(offset).Word(library.symbol_space_segment).Word(0);
  record.Text(reference).Text(value);
  return record.data;
}

std::uint16_t Rotation(std::uint16_t flags) { return (flags & kRotationMask) >> part::kRotationShift; }

// Masking with 3 wraps the count, so 3 + 1 becomes 0.
std::uint16_t WithRotation(std::uint16_t flags, std::uint16_t rotation) {
  return static_cast<std::uint16_t>((flags & ~kRotationMask) | ((rotation & 3) << part::kRotationShift));
}

// The placing loop's picture of the part: its outline, or after a quiet
// spell the full part in highlight mode within a frame.
struct PartGhost {
  std::vector<std::uint8_t>* data = nullptr;
  bool full = false;
};

// Writes the point into the record before drawing. hide draws the same picture at the same point
// again to take it off, so `full` and `at` must not change between a show and its hide.
void DrawPicture(const PartGhost& ghost, Point at) {
  std::span<std::uint8_t> data(*ghost.data);
  bytes::WriteSignedWord(data, part::kX, at.x);
  bytes::WriteSignedWord(data, part::kY, at.y);
  if (ghost.full) {
    editing::DrawFramedPart(data);
  } else {
    editing::DrawPartGhost(data);
  }
}

void PlaceParts(std::vector<std::uint8_t>& data, bool has_convert) {
  const std::string_view menu = has_convert ? kMenuWithConvert : kMenu;
  view::Viewport& view = view::View();
  ui::InputState& input = ui::Input();
  const std::uint16_t saved_repeat = input.CursorRepeat;
  input.CursorRepeat = kPlacingCursorRepeat;
  const HiddenCursor hidden;
  ui::ShowPrompt(menu);
  PartGhost picture{&data, false};
  bool shown = false;
  Point at;
  // Keeps the point the picture was drawn at, because the cursor may have moved by the time it is
  // hidden.
  const auto show = [&] {
    if (shown) return;
    at = CursorPoint();
    DrawPicture(picture, at);
    shown = true;
  };
  const auto hide = [&] {
    if (!shown) return;
    DrawPicture(picture, at);
    shown = false;
  };
  const ui::Painter painter = ui::CurrentPainter();
  for (;;) {
    show();
    painter.SetTimer(kBlinkTicks);
    input.TimedWait = true;
    ui::KeyCode key = ui::GetKey();
    input.TimedWait = false;
    // A timeout: the picture is hidden before `full` flips so that the erase uses the old mode.
    if (key == ui::kNoKey) {
      hide();
      picture.full = !picture.full;
      continue;
    }
    // Any key brings back the outline.
    if (picture.full) {
      hide();
      picture.full = false;
    }
    // Enter opens the submenu, and its answer is treated as the key.
    if (key == ui::kKeyEnter) key = ui::SubCommandMenu(menu);
    const Point before = CursorPoint();
    const ui::CommandKeyResult keys = ui::CommandKeys(key, menu);
    if (keys.handled) {
      // After a repaint the picture is already gone, so it is only marked hidden; calling hide
      // would draw it back. A cursor move hides it so the next show draws it at the new point.
      if (keys.redrawn) shown = false;
      if (!(CursorPoint() == before)) hide();
      continue;
    }
    if (key == 0) continue;
    if (key == ui::kKeyEsc) {
      hide();
      break;
    }
    std::uint16_t flags = bytes::ReadWord(data, part::kPlacementFlags);
    // The record stays in `data`, so each P adds another copy with its own sequence number and the
    // cursor's position.
    if (key == 'P') {
      hide();
      bytes::WriteWord(data, part::kSequence, worksheet::NextPartSequence());
      bytes::WriteSignedWord(data, part::kX, view.CursorX);
      bytes::WriteSignedWord(data, part::kY, view.CursorY);
      const worksheet::Position position =
          editing::AddObjectOrAbandon(worksheet::ObjectKind::kPart, data);
      worksheet::ListFlags().LastPlacedObject = position;
      editing::DrawObject(position);
      continue;
    }
    // Keys beyond one byte become 0, which TurnPart rejects with a bell.
    if (!TurnPart(static_cast<std::uint8_t>(key < 0x100 ? key : 0), has_convert, flags)) {
      ui::ErrorBell(ui::BellPause::kNone);
      continue;
    }
    // Redraws only when the orientation changed; the next show draws it in the new orientation.
    if (flags != bytes::ReadWord(data, part::kPlacementFlags)) {
      hide();
      bytes::WriteWord(data, part::kPlacementFlags, flags);
    }
  }
  // The loop ends only on Esc, so this restore always runs.
  input.CursorRepeat = saved_repeat;
  ui::ClearPrompt();
}

}  // namespace

// Returns false for any other key, and for C on a part without a convert body. U, O and D set an
// absolute rotation. R adds one, or three when mirrored, so with rotation 2 on a mirrored part it
// gives 5 & 3 = 1. M on an unmirrored part with an odd rotation first adds two (1 becomes 3), then
// sets the mirror bit; on a mirrored part it changes nothing. Only N clears the convert bit.
bool TurnPart(std::uint8_t key, bool has_convert, std::uint16_t& flags) {
  const bool mirrored = (flags & part::kMirrored) != 0;
  switch (key) {
    case 'N':
      flags &= static_cast<std::uint16_t>(~kOrientationMask);
      return true;
    case 'C':
      if (!has_convert) return false;
      flags |= part::kConvertShown;
      return true;
    case 'U':
      flags = WithRotation(flags, 1);
      return true;
    case 'O':
      flags = WithRotation(flags, 2);
      return true;
    case 'D':
      flags = WithRotation(flags, 3);
      return true;
    case 'R':
      flags = WithRotation(flags, mirrored ? Rotation(flags) + 3 : Rotation(flags) + 1);
      return true;
    case 'M':
      if (mirrored) return true;
      if (Rotation(flags) % 2 == 1) flags = WithRotation(flags, Rotation(flags) + 2);
      flags |= part::kMirrored;
      return true;
    default:
      return false;
  }
}

void GetCommand() {
  const std::optional<FetchedPart> fetched = AskPart();
  if (!fetched) {
    ui::ClearPrompt();
    return;
  }
  bool has_convert = false;
  std::optional<std::vector<std::uint8_t>> data = BuildRecord(*fetched, has_convert);
  if (!data) return;
  PlaceParts(*data, has_convert);
}

}  // namespace placing
