/*
 * Carries out the Block submenu on the worksheet's object list, marking records with flag bits in
 * their first byte rather than copying them out. A command first marks records with kInBlock
 * (Save, Move, Drag) or finds lines ending at the cursor (Fixup). It then runs a key loop that
 * keeps a highlight-mode ghost under the cursor until "P", "D"/"E" or Esc, and only after that
 * rewrites coordinates. Deletions during a walk only set kPurgeMark, and PurgeMarked runs after
 * the walk. Blocks() holds the last saved rectangle and the off-sheet answer, which Move, Drag and
 * each Get placement reset.
 */
#include "changing/block_command.h"

#include <span>
#include <string>
#include <vector>

#include "bytes/little_endian.h"
#include "changing/block_ghost.h"
#include "changing/record_walk.h"
#include "editing/edit_options.h"
#include "editing/editing_context.h"
#include "editing/object_edits.h"
#include "editing/part_drawing.h"
#include "editing/worksheet_drawing.h"
#include "sheets/sheet_files.h"
#include "ui/key_input.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"
#include "view/viewport.h"
#include "worksheet/hit_test.h"
#include "worksheet/object_records.h"
#include "worksheet/sheet_geometry.h"

namespace changing {
namespace {

using worksheet::ObjectKind;
using worksheet::Position;

// Menus shown on the prompt line; MenuKey offers the same words as a submenu when Enter is
// pressed.
constexpr std::string_view kPlaceMenu = "Place Find Jump Zoom escape";
constexpr std::string_view kPickMenu = "Pick Find Jump Zoom escape";
constexpr std::string_view kDropMenu = "Drop End Find Jump Zoom escape";
// Value put into ui::Input().CursorRepeat while a GhostRepeat lives; the previous value comes back
// when it ends.
constexpr std::uint16_t kGhostCursorRepeat = 200;

constexpr std::uint8_t Kind(ObjectKind kind) { return static_cast<std::uint8_t>(kind); }

// --- lines -------------------------------------------------------------------

struct LineEnds {
  BlockPoint a;  // end point 1
  BlockPoint b;  // end point 2
};

// Reads a line record's two signed end points from its first eight bytes; a shorter record gives
// default-constructed ends.
LineEnds EndsOf(Position p) {
  const std::span<const std::uint8_t> d = worksheet::RecordData(p);
  if (d.size() < 8) return {};
  return {{bytes::ReadSignedWord(d, 0), bytes::ReadSignedWord(d, 2)},
          {bytes::ReadSignedWord(d, 4), bytes::ReadSignedWord(d, 6)}};
}

// Writes both ends back, each cut to 16 bits; a record shorter than eight bytes is left unchanged.
void SetEnds(Position p, const LineEnds& ends) {
  const std::span<std::uint8_t> d = worksheet::RecordData(p);
  if (d.size() < 8) return;
  bytes::WriteSignedWord(d, 0, static_cast<std::int16_t>(ends.a.x));
  bytes::WriteSignedWord(d, 2, static_cast<std::int16_t>(ends.a.y));
  bytes::WriteSignedWord(d, 4, static_cast<std::int16_t>(ends.b.x));
  bytes::WriteSignedWord(d, 6, static_cast<std::int16_t>(ends.b.y));
}

// Swaps the ends in place so that a chosen end becomes `a`: Drag adds the displacement only to
// `a`, and DrawStretchedLines offsets only the first point.
void ExchangeEnds(Position p) {
  const LineEnds ends = EndsOf(p);
  SetEnds(p, {ends.b, ends.a});
}

bool DragBuses() { return editing::EditingState().options.DragBuses; }

// Wires, and buses when they follow a Drag like wires.
bool Stretchable(std::uint8_t kind) {
  return kind == Kind(ObjectKind::kWire) || (kind == Kind(ObjectKind::kBus) && DragBuses());
}

// Inclusive on all four sides, so a point on the rectangle's edge counts as inside.
bool Inside(const worksheet::HitRectangle& r, BlockPoint p) {
  return p.x >= r.xmin && p.x <= r.xmax && p.y >= r.ymin && p.y <= r.ymax;
}

// The list area could not grow: the command is abandoned.
Position AddOrAbandon(std::uint8_t first_byte, std::span<const std::uint8_t> data) {
  // The bytes are copied before the add, so the add works on its own vector even when `data` spans
  // a record's bytes, as in Fixup. The full first byte, flags included, is set afterwards, which
  // is how Fixup's hidden copies keep kInBlock and kRetained.
  const std::vector<std::uint8_t> copy(data.begin(), data.end());
  const Position p = editing::AddObjectOrAbandon(static_cast<ObjectKind>(worksheet::KindOf(first_byte)), copy);
  worksheet::SetFirstByte(p, first_byte);
  return p;
}

// --- the positioning loop ---------------------------------------------------

// Keeps the raised cursor repeat for the life of a ghost, whatever ends it.
class GhostRepeat {
 public:
  // Saves the current repeat in the constructor and puts it back in the destructor, so a break, a
  // return or an exception out of a loop restores it.
  GhostRepeat() : saved_(ui::Input().CursorRepeat) { ui::Input().CursorRepeat = kGhostCursorRepeat; }
  ~GhostRepeat() { ui::Input().CursorRepeat = saved_; }
  GhostRepeat(const GhostRepeat&) = delete;
  GhostRepeat& operator=(const GhostRepeat&) = delete;

 private:
  std::uint16_t saved_;
};

// What a positioning loop draws: `moved` objects follow the cursor whole, `stretched` lines move
// only their `a` end, and `box` is the rectangle drawn around them.
struct Ghost {
  std::span<const Position> moved;
  std::span<const Position> stretched;  // Drag only
  BlockCorners box;
};

// Draws stretched lines, moved objects and the shifted box in that order; the loops call it a
// second time with the same displacement to remove what the first call drew.
void DrawFullGhost(const Ghost& g, BlockPoint d) {
  view::CursorOff();
  if (!g.stretched.empty()) DrawStretchedLines(g.stretched, d.x, d.y);
  DrawBlockGhost(g.moved, d.x, d.y);
  DrawBlockBox(g.box.x1 + d.x, g.box.y1 + d.y, g.box.x2 + d.x, g.box.y2 + d.y, true);
}

// The box's corner 2 follows the cursor: with x2 = 100, y2 = 50 and the cursor at (130, 40) the
// displacement is (30, -10).
BlockPoint Displacement(const BlockCorners& box) {
  const view::Viewport& v = view::View();
  return {v.CursorX - box.x2, v.CursorY - box.y2};
}

// Enter opens the menu as a submenu, and the key chosen there is handled as if typed.
ui::KeyCode MenuKey(std::string_view menu) {
  const ui::KeyCode key = ui::GetKey();
  return key == ui::kKeyEnter ? ui::SubCommandMenu(menu) : key;
}

// The ghost follows the cursor until "P" or Esc. Each "P" calls `place`
// with the displacement, the ghost removed; while it returns true the loop
// goes on (Get places copy after copy). False when left with Esc before
// any "P".
template <typename Place>
bool PositionBlock(const Ghost& g, Place place) {
  const GhostRepeat repeat;
  BlockPoint d = Displacement(g.box);
  DrawFullGhost(g, d);
  ui::ShowPrompt(kPlaceMenu);
  bool placed = false;
  for (;;) {
    const ui::KeyCode key = MenuKey(kPlaceMenu);
    const ui::CommandKeyResult result = ui::CommandKeys(key, kPlaceMenu);
    // When a command key moved the cursor or view without redrawing the worksheet, the old ghost
    // is still shown and is drawn once more to remove it; after a redraw it is already gone.
    if (result.handled) {
      if (!result.redrawn) DrawFullGhost(g, d);
      d = Displacement(g.box);
      DrawFullGhost(g, d);
      continue;
    }
    // The ghost is removed before `place` changes records; `placed` stays true even if a later Esc
    // ends the loop.
    if (key == 'P') {
      DrawFullGhost(g, d);
      placed = true;
      if (!place(d)) break;
      d = Displacement(g.box);
      DrawFullGhost(g, d);
      ui::ShowPrompt(kPlaceMenu);
      continue;
    }
    if (key == ui::kKeyEsc) {
      DrawFullGhost(g, d);
      break;
    }
    // Key code 0 is ignored as no key; any other unknown key rings the bell.
    if (key != 0) ui::ErrorBell(ui::BellPause::kNone);
  }
  ui::ClearPrompt();
  return placed;
}

// Offsets an object and settles it when it left the sheet; false when it
// is to be removed.
bool Place(Position p, BlockPoint d) {
  // Callers ignore the result; what counts is the PurgeMark OffSheetCheck may set, which their
  // following PurgeMarked acts on.
  if (OffsetObject(p, d.x, d.y)) return true;
  return OffSheetCheck(p);
}

// --- Move and Drag ---------------------------------------------------------

// Every record leaves the block buffer; hidden copies kept only for it are
// removed.
void EmptyBlockBuffer() {
  // Hidden copies are only marked in the walk and purged once after it; other members only lose
  // kInBlock.
  bool marked = false;
  ForEachRecord([&](Position p) {
    const std::uint8_t first = worksheet::FirstByte(p);
    if ((first & worksheet::kInBlock) == 0) return;
    if (first & worksheet::kRetained) {
      worksheet::SetFirstByte(p, worksheet::kPurgeMark);
      marked = true;
    } else {
      worksheet::SetFirstByte(p, first & static_cast<std::uint8_t>(~worksheet::kInBlock));
    }
  });
  if (marked) worksheet::PurgeMarked();
}

struct DragLists {
  std::vector<Position> moved;
  std::vector<Position> stretched;
  std::vector<BlockPoint> points;
};

// Adds to a list of the block's capacity; false when it is full.
template <typename T>
bool Append(std::vector<T>& list, const T& value) {
  if (list.size() >= kBlockListCapacity) return false;
  list.push_back(value);
  return true;
}

// Marks and classifies what touches the rectangle; false when a list
// overflowed during a Drag.
bool SelectBlock(const worksheet::HitRectangle& r, bool drag, DragLists& lists) {
  // Once a Drag's list fills, `fits` turns false and the remaining records are skipped unmarked.
  bool fits = true;
  ForEachRecord([&](Position p) {
    if (!fits) return;
    const std::uint8_t first = worksheet::FirstByte(p);
    const std::uint8_t kind = worksheet::KindOf(first);
    // Kind 0, hidden and untouched records stay out of the block.
    if (kind == 0 || !worksheet::IsVisible(first) || !worksheet::HitTest(p, r)) return;
    worksheet::SetFirstByte(p, first | worksheet::kInBlock);
    // For a Drag, wires (and buses with DragBuses) are sorted by their ends. Both inside move
    // whole, one inside stretches with that end swapped into `a`, and a line that only crosses the
    // rectangle is marked but listed nowhere, so it stays put.
    if (drag && Stretchable(kind)) {
      const LineEnds ends = EndsOf(p);
      const bool in_a = Inside(r, ends.a), in_b = Inside(r, ends.b);
      if (in_a && in_b) {
        fits = Append(lists.moved, p);
      } else if (in_a || in_b) {
        if (in_b) ExchangeEnds(p);
        fits = Append(lists.stretched, p);
      }
      return;
    }
    // A Move with more objects than the list holds goes on: it places by the kInBlock mark, and
    // only its ghost uses the list.
    if (!Append(lists.moved, p) && drag) fits = false;
  });
  return fits;
}

// The points where the block's objects connect to the outside.
std::vector<BlockPoint> ConnectionPoints(Position p) {
  const std::span<const std::uint8_t> d = worksheet::RecordData(p);
  const std::uint8_t kind = worksheet::KindOf(worksheet::FirstByte(p));
  std::vector<BlockPoint> points;
  // Every kind reads its anchor from the first four bytes; a shorter record has no points.
  if (d.size() < 4) return points;
  const std::int32_t x = bytes::ReadSignedWord(d, 0), y = bytes::ReadSignedWord(d, 2);
  switch (static_cast<ObjectKind>(kind)) {
    case ObjectKind::kPart:
      for (const editing::PinEnd& end : editing::PinEnds(d)) points.push_back({end.x, end.y});
      break;
    case ObjectKind::kModulePort: {
      if (d.size() < worksheet::port::kName) break;
      // A port connects at its anchor and its far end: the shape's length plus 10 for each of the
      // output and input flags. For example, length 40 with both flags gives e = 60 and points (x
      // + 60, y) and (x, y).
      const std::uint16_t shape = bytes::ReadWord(d, worksheet::port::kShape);
      std::int32_t e = shape & worksheet::port::kLengthMask;
      if (shape & worksheet::port::kOutput) e += 10;
      if (shape & worksheet::port::kInput) e += 10;
      points.push_back({x + e, y});
      points.push_back({x, y});
      break;
    }
    case ObjectKind::kBusEntry: {
      // Bus entries connect at the anchor and at a step of 10 in x and 10 in y; a record without
      // byte 4 takes y + 10.
      const bool backslash = d.size() > 4 && (d[4] & worksheet::entry::kBackslash) != 0;
      points.push_back({x, y});
      points.push_back({x - 10, backslash ? y - 10 : y + 10});
      break;
    }
    case ObjectKind::kSheet: {
      const auto sheet = worksheet::FieldsOf<worksheet::SheetFields>(d);
      if (!sheet) break;
      const worksheet::CountedText file = worksheet::CountedTextAt(d, worksheet::sheet::kFileName);
      if (!file.present) break;
      const worksheet::CountedText name = worksheet::CountedTextAt(d, file.next);
      if (!name.present) break;
      std::size_t at = name.next;
      // Net records follow the sheet's file and name texts, each ending where its counted name
      // ends. A net with negative text dx sits at x + Width, otherwise at x, with y + dy − 4; a
      // truncated record stops the scan.
      for (std::uint8_t n = 0; n < sheet->NetCount; ++n) {
        if (at + worksheet::sheet::kNetName > d.size()) break;
        const std::int32_t dx = bytes::ReadSignedWord(d, at + worksheet::sheet::kNetTextDx);
        const std::int32_t dy = bytes::ReadSignedWord(d, at + worksheet::sheet::kNetTextDy);
        points.push_back({dx < 0 ? x + sheet->Width.Signed() : x, y + dy - 4});
        const worksheet::CountedText net = worksheet::CountedTextAt(d, at + worksheet::sheet::kNetName);
        if (!net.present) break;
        at = net.next;
      }
      break;
    }
    default:
      break;
  }
  return points;
}

// The outside wires that end on a collected point follow the block.
bool CollectConnections(const worksheet::HitRectangle& r, DragLists& lists) {
  for (const Position p : lists.moved) {
    const std::uint8_t kind = worksheet::KindOf(worksheet::FirstByte(p));
    for (const BlockPoint point : ConnectionPoints(p)) {
      // A module port's ends count when they lie left or right of the block.
      const bool outside = kind == Kind(ObjectKind::kModulePort)
                               ? point.x < r.xmin || point.x > r.xmax
                               : !Inside(r, point);
      // Only points outside the rectangle are kept; a full point list fails the Drag.
      if (outside && !Append(lists.points, point)) return false;
    }
  }
  if (lists.points.empty()) return true;
  bool fits = true;
  ForEachRecord([&](Position p) {
    const std::uint8_t first = worksheet::FirstByte(p);
    // Only records whose first byte has no flag bits take part, so lines already marked kInBlock
    // are not listed twice; the byte then equals the kind.
    if (!fits || first != worksheet::KindOf(first) || !Stretchable(first)) return;
    const LineEnds ends = EndsOf(p);
    bool a = false, b = false;
    for (const BlockPoint point : lists.points) {
      a = a || ends.a == point;
      b = b || ends.b == point;
    }
    if (!a && !b) return;
    // Both ends on the block: it moves whole, like a wire inside it.
    if (a && b) {
      fits = Append(lists.moved, p);
      return;
    }
    // One end on a point: that end is swapped into `a` so it moves with the block while the other
    // stays.
    if (b) ExchangeEnds(p);
    fits = Append(lists.stretched, p);
  });
  return fits;
}

void MoveOrDrag(bool drag) {
  BlockCorners corners;
  if (!SelectBlockRectangle(corners)) return;
  ui::ShowWorking();
  // Splitting comes first, so the records walked below already have wire ends at junctions and bus
  // entries.
  if (drag) SplitWiresAtConnections();
  const worksheet::HitRectangle r = Sorted(corners);
  // Move and Drag reuse the kInBlock mark, so a previous Save's buffer is emptied first;
  // BlockBufferFilled is cleared at the end, so Get then reports nothing.
  EmptyBlockBuffer();
  DragLists lists;
  if (!SelectBlock(r, drag, lists)) {
    ui::ShowError(kTooLargeToDrag);
    view::CursorOn();
    return;
  }
  if (lists.moved.empty() && lists.stretched.empty()) {
    ui::ShowError(kNothingToMove);
    view::CursorOn();
    return;
  }
  if (drag && !CollectConnections(r, lists)) {
    ui::ShowError(kTooLargeToDrag);
    view::CursorOn();
    return;
  }
  ui::HideWorking();
  BlockPoint displacement;
  const Ghost ghost{lists.moved, lists.stretched, corners};
  // `place` returns false, so the loop ends at the first "P" and only the displacement is kept;
  // the records change after the loop.
  const bool placed = PositionBlock(ghost, [&](BlockPoint d) {
    displacement = d;
    return false;
  });
  // Esc before any "P" returns with no object moved.
  if (!placed) {
    view::CursorOn();
    return;
  }

  ui::ShowWorking();
  worksheet::ListFlags().WorksheetModified = true;
  // Clears the off-sheet answer so this placement asks afresh.
  Blocks().OffSheetAsked = false;
  const BlockPoint d = displacement;
  if (drag) {
    for (const Position p : lists.moved) Place(p, d);
    for (const Position p : lists.stretched) {
      LineEnds ends = EndsOf(p);
      // Only the inside end moves. For a wire from a = (100, 50) to b = (130, 50) and d = (30, 0),
      // a becomes (130, 50) = b, so the line is purged; a kept line gets its plain kind back,
      // losing kInBlock.
      ends.a = {ends.a.x + d.x, ends.a.y + d.y};
      SetEnds(p, ends);
      const std::uint8_t first = worksheet::FirstByte(p);
      worksheet::SetFirstByte(p, ends.a == ends.b ? worksheet::kPurgeMark : worksheet::KindOf(first));
    }
  } else {
    // A Move places every record whose first byte is its kind plus kInBlock and nothing else,
    // whether or not it fit the list.
    ForEachRecord([&](Position p) {
      const std::uint8_t first = worksheet::FirstByte(p);
      if (first == (worksheet::KindOf(first) | worksheet::kInBlock)) Place(p, d);
    });
  }
  worksheet::PurgeMarked();
  worksheet::ListFlags().LastPlacedObject.reset();
  ui::HideWorking();
  view::RedrawWorksheet();
  worksheet::ListFlags().BlockBufferFilled = false;
}

// --- Save and Get -----------------------------------------------------------

void SaveBlock() {
  BlockCorners corners;
  if (!SelectBlockRectangle(corners)) return;
  ui::ShowWorking();
  // The rectangle is kept as selected, unsorted, so Get's ghost box and displacement use the same
  // corner 2.
  Blocks().BlockRectangle = corners;
  worksheet::ListState& flags = worksheet::ListFlags();
  flags.BlockBufferFilled = false;
  EmptyBlockBuffer();
  const worksheet::HitRectangle r = Sorted(corners);
  ForEachRecord([&](Position p) {
    const std::uint8_t first = worksheet::FirstByte(p);
    // Only flagless records with a kind are taken; BlockBufferFilled becomes true only if one was
    // marked.
    if (first != worksheet::KindOf(first) || first == 0 || !worksheet::HitTest(p, r)) return;
    worksheet::SetFirstByte(p, first | worksheet::kInBlock);
    flags.BlockBufferFilled = true;
  });
  ui::HideWorking();
  view::CursorOn();
}

void GetBlock() {
  // BlockBufferFilled is set only by Save and cleared by Move and Drag, so Get needs a Save since
  // the last of those.
  if (!worksheet::ListFlags().BlockBufferFilled) {
    ui::ShowError(kNothingToGet);
    view::CursorOn();
    return;
  }
  ui::ShowWorking();
  std::vector<Position> moved;
  ForEachRecord([&](Position p) {
    // The list feeds only the ghost, capped at the block capacity; the copies themselves come from
    // the kInBlock walk below.
    if ((worksheet::FirstByte(p) & worksheet::kInBlock) != 0 && moved.size() < kBlockListCapacity) {
      moved.push_back(p);
    }
  });
  ui::HideWorking();
  const Ghost ghost{moved, {}, Blocks().BlockRectangle};
  PositionBlock(ghost, [&](BlockPoint d) {
    view::CursorOff();
    ui::ShowWorking();
    Blocks().OffSheetAsked = false;
    // The walk stops at the end taken before copying, which is where this "P"'s copies begin and
    // from where they are drawn below. Copies carry the plain kind without kInBlock, so the next
    // "P" copies only the originals.
    const Position end = worksheet::List().end;
    for (Position p = worksheet::NextObject(worksheet::kHeaderPosition); p != end;
         p = worksheet::NextObject(p)) {
      const std::uint8_t first = worksheet::FirstByte(p);
      if ((first & worksheet::kInBlock) == 0) continue;
      // With a saved x2 = 200 and the cursor at x = 260, d.x = 60, so each copy lies 60 right of
      // its original.
      const std::vector<std::uint8_t> data(worksheet::RecordData(p).begin(),
                                           worksheet::RecordData(p).end());
      Place(AddOrAbandon(worksheet::KindOf(first), data), d);
    }
    worksheet::PurgeMarked();
    ui::HideWorking();
    for (Position p = end; p != worksheet::List().end; p = worksheet::NextObject(p)) {
      editing::DrawObject(p);
    }
    view::ShowCursorAtPosition();
    // True keeps the loop going for another copy; only Esc ends Get.
    return true;
  });
  view::CursorOn();
}

// --- Fixup -----------------------------------------------------------------

bool IsLineKind(std::uint8_t kind) {
  return kind == Kind(ObjectKind::kWire) || kind == Kind(ObjectKind::kBus) ||
         kind == Kind(ObjectKind::kDashedLine);
}

// "Drag all" keeps every candidate; "Pick one" walks them with one shown
// highlighted. False when the user went back to the pick prompt.
bool ChooseCandidates(std::vector<Position>& candidates, std::vector<BlockPoint>& fixed) {
  // PopupList answers 1 for Drag all and 2 for Pick one; 0 goes back.
  const std::uint16_t how =
      ui::PopupList({"Drag all", "Pick one"}, ui::LetterSelect::kOn, "More than one object to Fixup -");
  if (how == 0) return false;
  if (how == 1) return true;
  std::size_t at = 0;
  // Draws the candidate dashed in highlight mode; calling it again for the same index removes the
  // highlight.
  const auto highlight = [&](std::size_t i) {
    const LineEnds ends = EndsOf(candidates[i]);
    const ui::Painter painter = ui::CurrentPainter();
    view::CursorOff();
    painter.SetHighlightMode();
    painter.DrawDashedLine(static_cast<std::int16_t>(ends.a.x), static_cast<std::int16_t>(ends.a.y),
                           static_cast<std::int16_t>(ends.b.x), static_cast<std::int16_t>(ends.b.y));
    painter.SetNormalMode();
  };
  highlight(at);
  for (;;) {
    const std::uint16_t answer = ui::PopupList({"Next", "Previous", "This"}, ui::LetterSelect::kOn, "Pick?");
    // The shown highlight is removed before an answer is acted on, and a new one is drawn after
    // moving. Previous wraps, e.g. from index 0 of 3 to (0 + 3 − 1) % 3 = 2.
    highlight(at);
    if (answer == 0) return false;
    if (answer == 3) break;
    at = answer == 1 ? (at + 1) % candidates.size() : (at + candidates.size() - 1) % candidates.size();
    highlight(at);
  }
  // Both lists are cut to the chosen index, so the lists still pair each line with its fixed end.
  candidates = {candidates[at]};
  fixed = {fixed[at]};
  return true;
}

// The loose ends follow the cursor; "D" leaves a segment and goes on from
// the cursor, "E" drops and ends. False for Esc.
bool DropEnds(std::span<const Position> candidates, std::vector<BlockPoint> points) {
  const view::Viewport& v = view::View();
  const std::uint8_t line_kind = worksheet::KindOf(worksheet::FirstByte(candidates.front()));
  // The cursor is appended as the drop point, the last entry. DrawRubberBands draws it solid and
  // the fixed ends dashed, and skips any point at the cursor, so at first only the dashed bands
  // show.
  points.push_back({v.CursorX, v.CursorY});
  BlockPoint at{v.CursorX, v.CursorY};
  DrawRubberBands(points, at.x, at.y);
  view::CursorOn();
  ui::ShowPrompt(kDropMenu);
  const GhostRepeat repeat;
  for (;;) {
    const ui::KeyCode key = MenuKey(kDropMenu);
    const ui::CommandKeyResult result = ui::CommandKeys(key, kDropMenu);
    if (result.handled) {
      if (!result.redrawn) DrawRubberBands(points, at.x, at.y);
      at = {v.CursorX, v.CursorY};
      DrawRubberBands(points, at.x, at.y);
      view::CursorOn();
      continue;
    }
    // Each "D" or "E" away from the drop point adds a line of the first candidate's kind from the
    // cursor to the drop point, then moves the drop point to the cursor, leaving a chain of
    // segments. The candidates' own ends are moved by the caller after "E".
    if (key == 'D' || key == 'E') {
      BlockPoint& drop = points.back();
      if (!(at == drop)) {
        DrawRubberBands(points, at.x, at.y);
        std::vector<std::uint8_t> data(8);
        bytes::WriteSignedWord(data, 0, static_cast<std::int16_t>(at.x));
        bytes::WriteSignedWord(data, 2, static_cast<std::int16_t>(at.y));
        bytes::WriteSignedWord(data, 4, static_cast<std::int16_t>(drop.x));
        bytes::WriteSignedWord(data, 6, static_cast<std::int16_t>(drop.y));
        editing::DrawObject(AddOrAbandon(line_kind, data));
        drop = at;
        DrawRubberBands(points, at.x, at.y);
      }
      view::CursorOn();
      if (key == 'E') {
        DrawRubberBands(points, at.x, at.y);
        return true;
      }
      continue;
    }
    // Esc removes the bands; segments left by earlier presses stay in the list.
    if (key == ui::kKeyEsc) {
      DrawRubberBands(points, at.x, at.y);
      return false;
    }
    if (key != 0) ui::ErrorBell(ui::BellPause::kNone);
  }
}

void Fixup() {
  const view::Viewport& v = view::View();
  // Each pass picks one point with "P" and fixes up the lines ending there; only Esc at the pick
  // prompt, or a pick with nothing there, ends the command.
  for (;;) {
    ui::ShowPrompt(kPickMenu);
    ui::KeyCode key = 0;
    for (;;) {
      key = MenuKey(kPickMenu);
      if (ui::CommandKeys(key, kPickMenu).handled) continue;
      if (key == ui::kKeyEsc || key == 'P') break;
      if (key != 0) ui::ErrorBell(ui::BellPause::kNone);
    }
    if (key == ui::kKeyEsc) {
      ui::ClearPrompt();
      view::CursorOn();
      return;
    }
    const BlockPoint cursor{v.CursorX, v.CursorY};
    std::vector<Position> candidates;
    std::vector<BlockPoint> fixed;
    ForEachRecord([&](Position p) {
      const std::uint8_t first = worksheet::FirstByte(p);
      const std::uint8_t kind = worksheet::KindOf(first);
      // Candidates are visible wires, buses and dashed lines with an end exactly on the cursor, up
      // to the block capacity. For example, a wire from (10, 20) to (50, 20) with the cursor at
      // (50, 20) keeps (10, 20) as its fixed end.
      if (!IsLineKind(kind) || !worksheet::IsVisible(first) || candidates.size() >= kBlockListCapacity) {
        return;
      }
      const LineEnds ends = EndsOf(p);
      if (!(ends.a == cursor) && !(ends.b == cursor)) return;
      if (first & worksheet::kInBlock) {
        // The block buffer keeps the old shape in a hidden copy.
        AddOrAbandon(static_cast<std::uint8_t>(kind | worksheet::kInBlock | worksheet::kRetained),
                     worksheet::RecordData(p));
        // The original leaves the block buffer and can be reshaped, while the hidden copy stays
        // for Get until EmptyBlockBuffer purges it.
        worksheet::SetFirstByte(p, kind);
      }
      candidates.push_back(p);
      fixed.push_back(ends.a == cursor ? ends.b : ends.a);
    });
    if (candidates.empty()) {
      ui::ShowError(kNothingToFixup);
      view::CursorOn();
      return;
    }
    // A declined choice, or an Esc while dropping, returns to the pick prompt.
    if (candidates.size() > 1 && !ChooseCandidates(candidates, fixed)) continue;
    if (!DropEnds(candidates, fixed)) continue;
    ui::ShowWorking();
    worksheet::ListFlags().WorksheetModified = true;
    const BlockPoint end{v.CursorX, v.CursorY};
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      // Each moving end goes to the final cursor; a line whose fixed end is that point has length
      // zero and is purged.
      SetEnds(candidates[i], {end, fixed[i]});
      if (fixed[i] == end) worksheet::SetFirstByte(candidates[i], worksheet::kPurgeMark);
    }
    worksheet::PurgeMarked();
    worksheet::ListFlags().LastPlacedObject.reset();
    ui::HideWorking();
    view::RedrawWorksheet();
  }
}

// --- Import and Export ------------------------------------------------------

void ImportBlock() {
  ui::TextBuffer name;
  ui::AskText("File to Import?", name);
  // An empty name cancels; after it "P" imports the file at the cursor, and Esc cancels.
  if (name.Length() == 0) return;
  const std::string file(name.Text());
  ui::ShowPrompt(kPlaceMenu);
  for (;;) {
    const ui::KeyCode key = MenuKey(kPlaceMenu);
    if (ui::CommandKeys(key, kPlaceMenu).handled) continue;
    if (key == ui::kKeyEsc) {
      ui::ClearPrompt();
      return;
    }
    if (key == 'P') break;
    if (key != 0) ui::ErrorBell(ui::BellPause::kNone);
  }
  const view::Viewport& v = view::View();
  sheets::ImportWorksheetFile(file, v.CursorX, v.CursorY);
}

void ExportBlock() {
  BlockCorners corners;
  if (!SelectBlockRectangle(corners)) return;
  view::CursorOn();
  ui::TextBuffer name;
  ui::AskText("Export Filename?", name);
  if (name.Length() == 0) return;
  // The sorted rectangle bounds what is written; corner 2 as selected is passed too, the corner
  // that Move, Drag and Get ghosts follow.
  sheets::ExportBlock(name.Text(), Sorted(corners), corners.x2, corners.y2);
}

}  // namespace

BlockState& Blocks() {
  // Created on first use and kept for the program's life, so the saved rectangle outlives each
  // command.
  static BlockState state;
  return state;
}

bool OffsetObject(Position position, std::int32_t dx, std::int32_t dy) {
  const std::uint8_t kind = worksheet::KindOf(worksheet::FirstByte(position));
  // Kinds 0 and above kText are neither moved nor checked, and they count as on the sheet.
  if (kind == 0 || kind > Kind(ObjectKind::kText)) return true;
  OffsetData(kind, worksheet::RecordData(position), dx, dy);
  const worksheet::SheetGeometry& sheet = worksheet::CurrentSheet();
  // Still on the sheet when the moved object touches the rectangle from (0, 0) to (MaxX, MaxY).
  return worksheet::HitTest(position, {0, 0, sheet.MaxX, sheet.MaxY});
}

bool OffSheetCheck(Position position) {
  BlockState& state = Blocks();
  // AskNo's answer 2 deletes and 1 keeps, and either is remembered for the rest of the placement.
  // Any other answer is not remembered, so this object stays and the next off-sheet object asks
  // again.
  if (!state.OffSheetAsked) {
    const std::uint8_t answer = ui::AskNo(kOffSheetQuestion);
    if (answer == 2) {
      state.OffSheetAsked = true;
      state.OffSheetDelete = true;
    } else if (answer == 1) {
      state.OffSheetAsked = true;
      state.OffSheetDelete = false;
    }
  }
  if (!state.OffSheetDelete || !state.OffSheetAsked) return true;
  worksheet::SetFirstByte(position, worksheet::kPurgeMark);
  return false;
}

void SplitWiresAtConnections() {
  // Points are gathered in passes that stop once kPointsPerPass is reached; a bus entry adds two
  // at once, so a pass can hold kPointsPerPass + 1.
  constexpr std::size_t kPointsPerPass = 297;
  const auto visible_kind = [](Position p, std::uint8_t& kind) {
    const std::uint8_t first = worksheet::FirstByte(p);
    kind = worksheet::KindOf(first);
    return worksheet::IsVisible(first);
  };
  Position resume = worksheet::NextObject(worksheet::kHeaderPosition);
  for (;;) {
    std::vector<BlockPoint> points;
    Position p = resume;
    for (; p != worksheet::List().end && points.size() < kPointsPerPass; p = worksheet::NextObject(p)) {
      std::uint8_t kind = 0;
      if (!visible_kind(p, kind)) continue;
      const std::span<const std::uint8_t> d = worksheet::RecordData(p);
      if (d.size() < 4) continue;
      const BlockPoint at{bytes::ReadSignedWord(d, 0), bytes::ReadSignedWord(d, 2)};
      if (kind == Kind(ObjectKind::kJunction)) points.push_back(at);
      if (kind == Kind(ObjectKind::kBusEntry) && DragBuses() && d.size() > 4) {
        const bool backslash = (d[4] & worksheet::entry::kBackslash) != 0;
        points.push_back(at);
        points.push_back({at.x - 10, backslash ? at.y - 10 : at.y + 10});
      }
    }
    // `resume` is where the next pass starts; an empty pass means no connection points remain.
    resume = p;
    if (points.empty()) return;
    ForEachRecord([&](Position line) {
      std::uint8_t kind = 0;
      if (!visible_kind(line, kind) || !Stretchable(kind)) return;
      LineEnds ends = EndsOf(line);
      const bool horizontal = ends.a.y == ends.b.y, vertical = ends.a.x == ends.b.x;
      if (!horizontal && !vertical) return;
      // Orders the ends so `a` has the smaller coordinate, written back even when nothing splits.
      if (ends.a.x > ends.b.x || ends.a.y > ends.b.y) std::swap(ends.a, ends.b);
      SetEnds(line, ends);
      // The line keeps its start and is shortened to each point, while a copy with the same first
      // byte takes the part beyond it. A wire (0, 0)–(100, 0) with points at 70 then 30 becomes
      // (70, 0)–(100, 0), (30, 0)–(70, 0) and (0, 0)–(30, 0).
      for (const BlockPoint point : points) {
        const bool between = horizontal ? point.y == ends.a.y && point.x > ends.a.x && point.x < ends.b.x
                                        : point.x == ends.a.x && point.y > ends.a.y && point.y < ends.b.y;
        if (!between) continue;
        const std::uint8_t first = worksheet::FirstByte(line);
        std::vector<std::uint8_t> copy(worksheet::RecordData(line).begin(),
                                       worksheet::RecordData(line).end());
        const Position added = AddOrAbandon(first, copy);
        SetEnds(added, {point, ends.b});
        ends.b = point;
        SetEnds(line, ends);
      }
    });
    if (resume == worksheet::List().end) {
      // Points collected up to the end: one more pass finds none.
      return;
    }
  }
}

void BlockCommand() {
  // PopupList answers 1 to 7 for the items in order; any other answer does nothing.
  switch (ui::PopupList({"Move", "Drag", "Fixup", "Get", "Save", "Import", "Export"},
                        ui::LetterSelect::kOn, "Block")) {
    case 1:
      MoveOrDrag(false);
      break;
    case 2:
      MoveOrDrag(true);
      break;
    case 3:
      Fixup();
      break;
    case 4:
      GetBlock();
      break;
    case 5:
      SaveBlock();
      break;
    case 6:
      ImportBlock();
      break;
    case 7:
      ExportBlock();
      break;
    default:
      break;
  }
}

}  // namespace changing
