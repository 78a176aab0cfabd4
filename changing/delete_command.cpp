/*
 * Implements the Delete command's Object, Block and Undo choices, all of which walk the object
 * list with ForEachRecord and act through the state flags in each record's first byte. Object and
 * Block first call SettleDeletions, then set the Deleted flag on what they pick; Undo clears that
 * flag on every record still carrying it. Because Object settles only once, when it starts, every
 * object deleted during one Object session stays undoable until the next Object or Block.
 */
#include "changing/delete_command.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "changing/block_rectangle.h"
#include "changing/record_walk.h"
#include "editing/worksheet_drawing.h"
#include "ui/key_input.h"
#include "ui/messages.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"
#include "view/viewport.h"
#include "worksheet/hit_test.h"
#include "worksheet/object_list.h"

namespace changing {
namespace {

using worksheet::Position;

constexpr std::string_view kObjectMenu = "Delete Find Jump Zoom escape";
// Indexed by kind, so slot 0 is unused and ObjectsAt ignores kinds of 12 or more.
constexpr std::size_t kKindCount = 12;  // kinds 1 to 11 are objects

// The state bits of a first byte (bit 7 is the purge mark's).
constexpr std::uint8_t kStateBits = worksheet::kInBlock | worksheet::kDeleted |
                                    worksheet::kRetained | 0x80;

// For each kind, the first visible object of that kind the point hits.
std::array<std::optional<Position>, kKindCount> ObjectsAt(std::int16_t x, std::int16_t y) {
  std::array<std::optional<Position>, kKindCount> found{};
  const worksheet::HitRectangle point = worksheet::PointRectangle(x, y);
  ForEachRecord([&](Position p) {
    const std::uint8_t first = worksheet::FirstByte(p);
    const std::uint8_t kind = worksheet::KindOf(first);
    // A slot that is already filled is skipped, so each kind keeps its first hit in list order.
    if (kind == 0 || kind >= kKindCount || found[kind] || !worksheet::IsVisible(first)) return;
    if (worksheet::HitTest(p, point)) found[kind] = p;
  });
  return found;
}

// The object to delete at the cursor: the only one found, or the one chosen
// by kind in "Delete which Object?". Nothing when none was found (after the
// message) or the choice was left with Esc.
std::optional<Position> PickObject() {
  const view::Viewport& view = view::View();
  ui::ShowWorking();
  const auto found = ObjectsAt(view.CursorX, view.CursorY);
  ui::HideWorking();
  std::vector<std::string_view> names;
  std::vector<Position> choices;
  for (std::size_t kind = 1; kind < kKindCount; ++kind) {
    if (!found[kind]) continue;
    names.push_back(worksheet::kKindNames[kind]);
    choices.push_back(*found[kind]);
  }
  if (choices.empty()) {
    ui::ShowError(kNothingToDelete);
    return std::nullopt;
  }
  // A single hit is deleted without asking. PopupList returns a 1-based item, or 0 for Esc.
  if (choices.size() == 1) return choices.front();
  const std::uint16_t chosen =
      ui::PopupList(std::span<const std::string_view>(names), ui::LetterSelect::kOff,
                    "Delete which Object?");
  if (chosen == 0) return std::nullopt;
  // `names` and `choices` were filled together, so item n maps to choices[n - 1].
  return choices[chosen - 1];
}

void MarkDeleted(Position position) {
  worksheet::SetFirstByte(position, worksheet::FirstByte(position) | worksheet::kDeleted);
  worksheet::ListState& flags = worksheet::ListFlags();
  flags.WorksheetModified = true;
  flags.ListChanged = true;
  // Deleting drops the last-placed object, just as editing does.
  flags.LastPlacedObject.reset();
}

void DeleteObjects() {
  SettleDeletions();
  bool deleted = false;
  ui::ShowPrompt(kObjectMenu);
  for (;;) {
    ui::KeyCode key = ui::GetKey();
    if (key == ui::kKeyEnter) key = ui::SubCommandMenu(kObjectMenu);
    if (ui::CommandKeys(key, kObjectMenu).handled) continue;
    if (key == ui::kKeyEsc) break;
    if (key == 'D') {
      if (const std::optional<Position> picked = PickObject()) {
        // The object is erased from the screen using its record before the Deleted flag is set.
        editing::EraseObject(worksheet::FirstByte(*picked), worksheet::RecordData(*picked));
        MarkDeleted(*picked);
        view::ShowCursorAtPosition();
        deleted = true;
      }
      ui::ShowPrompt(kObjectMenu);
      continue;
    }
    if (key != 0) ui::ErrorBell(ui::BellPause::kNone);
  }
  ui::ClearPrompt();
  // The worksheet is redrawn once, at the end, and only when at least one object was deleted.
  if (deleted) view::RedrawWorksheet();
}

void DeleteBlock() {
  BlockCorners corners;
  if (!SelectBlockRectangle(corners)) {
    // SelectBlockRectangle leaves the cursor on after Esc; this call keeps it on.
    view::CursorOn();
    return;
  }
  // Settling happens only after a rectangle is accepted, so leaving with Esc keeps earlier
  // deletions undoable.
  SettleDeletions();
  ui::ShowWorking();
  const worksheet::HitRectangle rectangle = Sorted(corners);
  bool found = false;
  ForEachRecord([&](Position p) {
    const std::uint8_t first = worksheet::FirstByte(p);
    // Unlike Object, every visible object of every kind that touches the rectangle is marked;
    // invisible records are left alone.
    if (!worksheet::IsVisible(first) || worksheet::KindOf(first) == 0) return;
    if (!worksheet::HitTest(p, rectangle)) return;
    MarkDeleted(p);
    found = true;
  });
  ui::HideWorking();
  if (!found) {
    ui::ShowError(kNothingToDelete);
    // SelectBlockRectangle turned the cursor off after E, so it is shown again here. When objects
    // were marked, the redraw takes care of the screen instead.
    view::CursorOn();
    return;
  }
  view::RedrawWorksheet();
}

void Undo() {
  ui::ShowWorking();
  const bool found = UndoDeletions();
  ui::HideWorking();
  if (!found) {
    ui::ShowError(kNothingToUndo);
    return;
  }
  view::RedrawWorksheet();
}

}  // namespace

void SettleDeletions() {
  ui::ShowWorking();
  bool marked = false;
  ForEachRecord([&](Position p) {
    const std::uint8_t first = worksheet::FirstByte(p);
    // Only records with Deleted set count. A record already holding the purge mark is skipped so
    // it is not handled twice.
    if ((first & worksheet::kDeleted) == 0 || first == worksheet::kPurgeMark) return;
    if (first & worksheet::kInBlock) {
      // A deleted object still in the block buffer keeps only its kind, InBlock and Retained.
      // Deleted is dropped, so Undo can no longer bring it back.
      worksheet::SetFirstByte(p, static_cast<std::uint8_t>(worksheet::KindOf(first) |
                                                           worksheet::kInBlock |
                                                           worksheet::kRetained));
    } else {
      // Other deleted records only get the purge mark here. PurgeMarked then removes them all in
      // one pass, and only when at least one was marked.
      worksheet::SetFirstByte(p, worksheet::kPurgeMark);
      marked = true;
    }
  });
  if (marked) worksheet::PurgeMarked();
  ui::HideWorking();
}

bool UndoDeletions() {
  bool found = false;
  ForEachRecord([&](Position p) {
    const std::uint8_t first = worksheet::FirstByte(p);
    if ((first & worksheet::kDeleted) == 0 || first == worksheet::kPurgeMark) return;
    // The mask keeps the kind bits and InBlock and clears Deleted, Retained and bit 7. For
    // example, a deleted wire in the block buffer comes back as a visible wire that is still
    // InBlock.
    const std::uint8_t kept = first & static_cast<std::uint8_t>(~kStateBits | worksheet::kInBlock);
    worksheet::SetFirstByte(p, kept);
    found = true;
  });
  // Only WorksheetModified is set; ListChanged is left as it was.
  if (found) worksheet::ListFlags().WorksheetModified = true;
  return found;
}

void DeleteCommand() {
  // Items are 1-based. Esc returns 0, which falls to the default and does nothing.
  switch (ui::PopupList({"Object", "Block", "Undo"}, ui::LetterSelect::kOn, "Delete")) {
    case 1:
      DeleteObjects();
      break;
    case 2:
      DeleteBlock();
      break;
    case 3:
      Undo();
      break;
    default:
      break;
  }
}

}  // namespace changing
