/*
 * Runs the part editor's Body command, a menu of sub-commands acting on the active body (normal or
 * convert) of the current part in Editor(). The drawing sub-commands loop on CursorPrompt, take
 * the cursor relative to the body's origin, and add objects through Store. Store refuses when a
 * table is full; otherwise it marks the part changed, rebuilds the bitmaps and redraws. Most
 * drawing sub-commands first remove every fill. Size of Body and Kind of Part change the extents
 * and the part kind. SizeSession and BodySession put the editor's settings back however the
 * command ends.
 */
#include "parsmith/body_command.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "parsmith/cursor_prompt.h"
#include "parsmith/editor_commands.h"
#include "parsmith/library_editor.h"
#include "parsmith/part_display.h"
#include "partlib/body_rasterizer.h"
#include "partlib/library_format.h"
#include "ui/interaction.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"

namespace parsmith {
namespace {

using partlib::VectorType;

// ui::AskNo reports Yes as 2; anything else, Esc included, leaves the part unchanged.
constexpr std::uint8_t kYes = 2;  // AskNo's "Yes"
constexpr std::uint16_t kLargestTextSize = 255;
constexpr std::string_view kNothingToDelete = "<<<ERROR>>> Nothing found to Delete";

CurrentPart& Part() { return Editor().part; }
partlib::BodyVectors& Active() { return Part().Vectors(Editor().active_body); }

// The cursor relative to the active body's origin.
struct BodyPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
};
// For a cursor at (150, 80) and a body origin at (100, 50), this gives (50, 30), truncated to 16
// bits.
BodyPoint CursorInBody() {
  const LibraryEditor& editor = Editor();
  const WorldPoint origin = BodyOrigin(editor.active_body);
  return {static_cast<std::int16_t>(editor.CursorX - origin.x),
          static_cast<std::int16_t>(editor.CursorY - origin.y)};
}

// World point to screen pixel, as the display maps it.
std::int16_t Px(std::int32_t x) { return ui::Wrap16((x - Editor().WindowXMin) * Editor().zoom); }
// For y = 120, WindowYMin = 100 and zoom 4, this gives pixel 80.
std::int16_t Py(std::int32_t y) { return ui::Wrap16((y - Editor().WindowYMin) * Editor().zoom); }

// The bitmaps are rebuilt before the redraw, so the new object shows at once.
void Changed() {
  Part().changed = true;
  RebuildBitmaps(Rebuild::kForce);
  Redraw(false, false);
}

// Starting a drawing sub-command takes every fill of both bodies away.
void RemoveFills() {
  // Fills are removed from both bodies, not only the active one. The redraw happens only if a fill
  // was actually there.
  CurrentPart& part = Part();
  bool any = false;
  for (partlib::BodyVectors& body : part.bodies) {
    any = any || !body.fills.empty();
    body.fills.clear();
  }
  if (any) Changed();
}

// Adds an object to its table; a full table shows its message and refuses.
template <typename Item>
bool Store(std::vector<Item>& table, std::size_t capacity, VectorType type, Item item) {
  // On a full table the error is shown and the cursor is drawn again. Every caller ends its
  // sub-command when Store returns false.
  if (table.size() >= capacity) {
    ui::ShowError(TableFullMessage(type, Editor().active_body));
    ShowCursorAtPosition();
    return false;
  }
  table.push_back(std::move(item));
  Changed();
  return true;
}

// The radius is the larger of the two offsets: dx = 3, dy = -7 gives 7.
std::int16_t Radius(std::int32_t dx, std::int32_t dy) {
  return static_cast<std::int16_t>(std::max(std::abs(dx), std::abs(dy)));
}

// B picks a start point. Each further point ends a segment: B goes on from that point, N asks for
// a new start, E ends the command and Esc leaves.
void LineCommand() {
  RemoveFills();
  for (;;) {
    if (CursorPrompt("Begin Jump Origin Tag Zoom escape", "B") == ui::kKeyEsc) return;
    BodyPoint start = CursorInBody();
    for (bool segments = true; segments;) {
      const WorldPoint origin = BodyOrigin(Editor().active_body);
      const auto rubber = [&start, origin] {
        const LibraryEditor& editor = Editor();
        ui::CurrentPainter().DrawLine(Px(origin.x + start.x), Py(origin.y + start.y),
                                      Px(editor.CursorX), Py(editor.CursorY));
      };
      const ui::KeyCode key =
          CursorPrompt("Begin End New Jump Origin Tag Zoom escape", "BEN", rubber);
      if (key == ui::kKeyEsc) return;
      const BodyPoint end = CursorInBody();
      // A zero-length segment is not stored, but the chain still goes on from that point.
      if (end.x != start.x || end.y != start.y) {
        if (!Store(Active().lines, partlib::kLineCapacity, VectorType::kLine,
                   partlib::BodyLine{start.x, start.y, end.x, end.y})) {
          return;
        }
      }
      start = end;
      if (key == 'E') return;
      segments = key == 'B';
    }
  }
}

void CircleCommand() {
  RemoveFills();
  for (;;) {
    if (CursorPrompt("Center Jump Origin Tag Zoom escape", "C") == ui::kKeyEsc) return;
    const BodyPoint centre = CursorInBody();
    const WorldPoint origin = BodyOrigin(Editor().active_body);
    const auto rubber = [centre, origin] {
      const LibraryEditor& editor = Editor();
      const BodyPoint at = CursorInBody();
      // The rubber circle uses the radius the stored circle would get, scaled by the zoom.
      const std::int16_t r = ui::Wrap16(Radius(at.x - centre.x, at.y - centre.y) * editor.zoom);
      ui::CurrentPainter().DrawEllipse(Px(origin.x + centre.x), Py(origin.y + centre.y), r, r, 0);
    };
    if (CursorPrompt("Edge Jump Origin Tag Zoom escape", "E", rubber) == ui::kKeyEsc) return;
    const BodyPoint edge = CursorInBody();
    if (!Store(Active().circles, partlib::kCircleCapacity, VectorType::kCircle,
               partlib::BodyCircle{centre.x, centre.y,
                                   Radius(edge.x - centre.x, edge.y - centre.y)})) {
      return;
    }
  }
}

// Three points define an arc: the centre, a start edge that also fixes the radius, and an end
// edge.
void ArcCommand() {
  RemoveFills();
  LibraryEditor& editor = Editor();
  for (;;) {
    if (CursorPrompt("Center Jump Origin Tag Zoom escape", "C") == ui::kKeyEsc) return;
    const BodyPoint centre = CursorInBody();
    const WorldPoint origin = BodyOrigin(editor.active_body);
    const std::int32_t cx = origin.x + centre.x;
    const std::int32_t cy = origin.y + centre.y;
    const auto to_cursor = [cx, cy] {
      ui::CurrentPainter().DrawDashedLine(Px(cx), Py(cy), Px(Editor().CursorX),
                                          Py(Editor().CursorY));
    };
    const auto radius_rubber = [centre, cx, cy, to_cursor] {
      const BodyPoint at = CursorInBody();
      const std::int16_t r = ui::Wrap16(Radius(at.x - centre.x, at.y - centre.y) * Editor().zoom);
      ui::CurrentPainter().DrawEllipse(Px(cx), Py(cy), r, r, 0);
      to_cursor();
    };
    if (CursorPrompt("Edge Jump Origin Tag Zoom escape", "E", radius_rubber) == ui::kKeyEsc) return;
    const BodyPoint start_point = CursorInBody();
    const std::int32_t sdx = start_point.x - centre.x;
    const std::int32_t sdy = start_point.y - centre.y;
    const std::int16_t r = Radius(sdx, sdy);
    // The cursor is confined using the centre and the start offset while the end point is chosen.
    // The confinement is switched off right after that prompt, so later prompts move freely.
    editor.quadrant = {true, static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy),
                       static_cast<std::int16_t>(sdx), static_cast<std::int16_t>(sdy)};
    ConfineCursor();
    const auto end_rubber = [cx, cy, r, sdx, sdy, to_cursor] {
      const ui::Painter painter = ui::CurrentPainter();
      const std::int16_t radius = ui::Wrap16(r * Editor().zoom);
      painter.DrawEllipse(Px(cx), Py(cy), radius, radius, 0);
      painter.DrawDashedLine(Px(cx), Py(cy), Px(cx + sdx), Py(cy + sdy));
      to_cursor();
    };
    const ui::KeyCode key = CursorPrompt("Edge Jump Origin Tag Zoom escape", "E", end_rubber);
    editor.quadrant.active = false;
    if (key == ui::kKeyEsc) return;
    const BodyPoint end_point = CursorInBody();
    // With a zero radius there is no circle to lie on, so nothing is stored and the arc starts
    // over.
    if (r == 0) continue;  // no circle to lie on
    // Both end offsets are passed through partlib::OntoCircle with the same r, so the stored ends
    // follow the radius taken from the start edge.
    const partlib::Offset start = partlib::OntoCircle(sdx, sdy, r);
    const partlib::Offset end =
        partlib::OntoCircle(end_point.x - centre.x, end_point.y - centre.y, r);
    if (!Store(
            Active().arcs, partlib::kArcCapacity, VectorType::kArc,
            partlib::BodyArc{centre.x, centre.y, static_cast<std::int16_t>(start.dx),
                             static_cast<std::int16_t>(start.dy), static_cast<std::int16_t>(end.dx),
                             static_cast<std::int16_t>(end.dy), r})) {
      return;
    }
  }
}

// The placing prompt of texts and symbols: the text follows the cursor at
// the current size; returns true when P placed it, false for Esc.
bool PlaceText(std::string_view text) {
  LibraryEditor& editor = Editor();
  for (;;) {
    const auto rubber = [text] {
      const LibraryEditor& e = Editor();
      ui::CurrentPainter().DrawStrokeText(text, Px(e.CursorX), Py(e.CursorY),
                                          ui::Wrap16(e.text_size * e.zoom));
    };
    const ui::KeyCode key =
        CursorPrompt("Place Larger Smaller Jump Origin Tag Zoom escape", "PLS", rubber);
    switch (key) {
      case 'P':
        return true;
      case 'L':
        // L and S keep the size between 1 and kLargestTextSize, so it fits the 8-bit size field of
        // a stored text.
        editor.text_size = std::min<std::uint16_t>(editor.text_size + 1, kLargestTextSize);
        break;
      case 'S':
        editor.text_size = std::max<std::uint16_t>(editor.text_size - 1, 1);
        break;
      default:
        return false;
    }
  }
}

bool StoreText(std::string text) {
  const BodyPoint at = CursorInBody();
  return Store(Active().texts, partlib::kTextCapacity, VectorType::kText,
               partlib::BodyText{at.x, at.y, static_cast<std::uint8_t>(Editor().text_size),
                                 std::move(text)});
}

void TextCommand() {
  RemoveFills();
  ui::TextBuffer answer;
  for (;;) {
    ui::AskText("Text?", answer);
    if (answer.Length() == 0) return;
    // Text is cut to kVectorTextLimit characters before it is placed.
    std::string text(answer.Text().substr(0, partlib::kVectorTextLimit));
    // Esc while placing goes back to the Text? prompt; only a full table ends the command.
    if (PlaceText(text) && !StoreText(text)) return;
  }
}

struct Symbol {
  std::string_view entry;
  std::array<std::string_view, 3> choices;  // empty: no second choice
  // Later choices use the following codes. For Passive, "Pull Down" gives 12 + 2 - 1 = 13.
  std::uint8_t code;                        // of the first choice
};
// Negation is never stored as text; it is placed as a circle with radius 3 × text_size.
constexpr std::uint8_t kNegation = 0xFF;
constexpr std::array<Symbol, 14> kSymbols = {{
    {"Negation      ", {}, kNegation},
    {"Active Low    ", {"Left", "Right"}, 0},
    {"Arrow         ", {"Left", "Right"}, 2},
    {"BiDirectional ", {}, 4},
    {"Dynamic       ", {"Left", "Right"}, 5},
    {"Non Logic     ", {}, 7},
    {"Analog        ", {}, 8},
    {"3 State       ", {}, 9},
    {"Amplified     ", {"Left", "Right"}, 10},
    {"Passive       ", {"Pull Up", "Pull Down"}, 12},
    {"Open Circuit  ", {"Open", "H-type", "L-type"}, 14},
    {"Postponed     ", {}, 17},
    {"Hysteresis    ", {}, 18},
    {"Generator     ", {}, 19},
}};

void IeeeSymbolCommand() {
  RemoveFills();
  std::array<std::string_view, kSymbols.size()> entries;
  for (std::size_t i = 0; i < kSymbols.size(); ++i) entries[i] = kSymbols[i].entry;
  for (;;) {
    const std::uint16_t chosen = ui::PopupList(entries, ui::LetterSelect::kOn, "IEEE Symbol");
    if (chosen == 0 || chosen > kSymbols.size()) return;
    const Symbol& symbol = kSymbols[chosen - 1];
    std::uint8_t code = symbol.code;
    if (!symbol.choices[0].empty()) {
      // A third choice exists only for entries that fill all three slots.
      const std::size_t count = symbol.choices[2].empty() ? 2 : 3;
      const std::uint16_t second =
          ui::PopupList(std::span<const std::string_view>(symbol.choices.data(), count),
                        ui::LetterSelect::kOn, symbol.entry);
      // Esc in the second list returns to the symbol list.
      if (second == 0 || second > count) continue;
      code = static_cast<std::uint8_t>(code + second - 1);
    }
    // The stored text is a single character whose code is the symbol's code. The "o" of Negation
    // serves only as the preview while placing.
    const std::string text =
        code == kNegation ? std::string("o") : std::string(1, static_cast<char>(code));
    // The same symbol can be placed again and again until Esc.
    while (PlaceText(text)) {
      bool stored = false;
      if (code == kNegation) {
        const BodyPoint at = CursorInBody();
        stored = Store(
            Active().circles, partlib::kCircleCapacity, VectorType::kCircle,
            partlib::BodyCircle{at.x, at.y, static_cast<std::int16_t>(3 * Editor().text_size)});
      } else {
        stored = StoreText(text);
      }
      if (!stored) return;
    }
  }
}

// Unlike the other drawing sub-commands, this one keeps the existing fills.
void FillCommand() {
  for (;;) {
    if (CursorPrompt("Fill Jump Origin Tag Zoom escape", "F") == ui::kKeyEsc) return;
    const BodyPoint at = CursorInBody();
    if (!Store(Active().fills, partlib::kFillCapacity, VectorType::kFill,
               partlib::BodyFill{at.x, at.y})) {
      return;
    }
  }
}

void DeleteCommand() {
  RemoveFills();
  LibraryEditor& editor = Editor();
  for (;;) {
    if (CursorPrompt("Delete Jump Origin Tag Zoom escape", "D") == ui::kKeyEsc) return;
    // The part is marked changed before the hit test, even when nothing is found.
    editor.part.changed = true;
    const partlib::RasterShape shape =
        partlib::RasterShapeFor(editor.part.x_extent, editor.part.y_extent, editor.zoom);
    // The body is rasterized into scratch space sized for the part's extents at the current zoom,
    // so HitTest can find the object under the cursor.
    std::vector<std::uint8_t> scratch(shape.Bytes());
    const BodyPoint at = CursorInBody();
    partlib::BodyVectors& body = Active();
    const partlib::Hit hit = partlib::HitTest(body, editor.zoom, at.x, at.y, {shape, scratch});
    const auto remove = [&hit](auto& table) {
      table.erase(table.begin() + static_cast<std::ptrdiff_t>(hit.index));
    };
    // Fills are not in the switch; RemoveFills has already removed them all.
    switch (hit.kind) {
      case partlib::HitKind::kLine:
        remove(body.lines);
        break;
      case partlib::HitKind::kCircle:
        remove(body.circles);
        break;
      case partlib::HitKind::kText:
        remove(body.texts);
        break;
      case partlib::HitKind::kArc:
        remove(body.arcs);
        break;
      case partlib::HitKind::kNone:
        ui::ShowError(kNothingToDelete);
        ShowCursorAtPosition();
        // A miss redraws nothing and goes straight back to the prompt.
        continue;
    }
    Changed();
  }
}

void EraseBodyCommand() {
  if (ui::AskNo("Erase Entire Graphic Body") != kYes) return;
  Active().Clear();
  Changed();
}

// What Size of Body changes for its duration, put back however it ends
// (accepted, Escape, or an abandoned command): the outline setting, the
// cursor mode and active body, and unless accepted the extents.
class SizeSession {
 public:
  // Each setting is saved before it is forced: outline shown, free cursor, normal body.
  SizeSession()
      : editor_(Editor()),
        x_extent_(editor_.part.x_extent),
        y_extent_(editor_.part.y_extent),
        outline_(editor_.options.ShowBodyOutline),
        mode_(editor_.mode),
        active_(editor_.active_body) {
    editor_.options.ShowBodyOutline = true;
    editor_.mode = CursorMode::kFree;
    editor_.active_body = Body::kNormal;
  }
  SizeSession(const SizeSession&) = delete;
  SizeSession& operator=(const SizeSession&) = delete;
  // The extents are restored unless Accept was called. The bitmaps are then rebuilt for whichever
  // extents remain.
  ~SizeSession() {
    if (!accepted_) {
      editor_.part.x_extent = x_extent_;
      editor_.part.y_extent = y_extent_;
    }
    editor_.options.ShowBodyOutline = outline_;
    editor_.mode = mode_;
    editor_.active_body = active_;
    RebuildBitmaps(Rebuild::kForce);
  }
  void Accept() { accepted_ = true; }

 private:
  LibraryEditor& editor_;
  std::uint16_t x_extent_;
  std::uint16_t y_extent_;
  bool outline_;
  CursorMode mode_;
  Body active_;
  bool accepted_ = false;
};

// The extents follow the cursor at the normal body's bottom-right corner.
void SizeOfBodyCommand() {
  RemoveFills();
  LibraryEditor& editor = Editor();
  CurrentPart& part = editor.part;
  {
    SizeSession session;
    const std::uint16_t x_limit = part.graphic ? kGraphicWidthLimit : kExtentLimit;
    const auto clamp_extent = [](std::int32_t v, std::uint16_t limit) {
      // An extent is kept between 10 and its limit; a zero extent starts at 10.
      return static_cast<std::uint16_t>(std::clamp<std::int32_t>(v, 10, limit));
    };
    part.x_extent = clamp_extent(part.x_extent == 0 ? 10 : part.x_extent, x_limit);
    part.y_extent = clamp_extent(part.y_extent == 0 ? 10 : part.y_extent, kExtentLimit);
    if (part.graphic) FitGraphicBody(part.x_extent, part.y_extent, 0, 0);
    const auto to_corner = [&editor, &part] {
      editor.CursorX = static_cast<std::int16_t>(kBodyLeft + part.x_extent);
      editor.CursorY = static_cast<std::int16_t>(kBodyTop + part.y_extent);
    };
    // The corner is set both before and after ApplyZoom(1), so the cursor sits on it both when the
    // zoom is applied and afterwards.
    to_corner();
    ApplyZoom(1);
    to_corner();
    RebuildBitmaps(Rebuild::kForce);
    Redraw(true, true);
    // Passed as CursorPrompt's fourth argument. It takes the extents from the cursor, clamps them
    // and snaps the cursor back to the clamped corner. For a graphic part, it passes the change to
    // FitGraphicBody. If x grew by 30 and y by 0, FitGraphicBody lowers y first.
    const auto follow = [&] {
      const std::uint16_t old_x = part.x_extent;
      const std::uint16_t old_y = part.y_extent;
      part.x_extent = clamp_extent(editor.CursorX - kBodyLeft, x_limit);
      part.y_extent = clamp_extent(editor.CursorY - kBodyTop, kExtentLimit);
      if (part.graphic) {
        FitGraphicBody(part.x_extent, part.y_extent, std::int32_t{part.x_extent} - old_x,
                       std::int32_t{part.y_extent} - old_y);
      }
      to_corner();
      RebuildBitmaps(Rebuild::kForce);
      Redraw(true, true);
    };
    // Only P keeps the new extents; any other ending lets the session restore the old ones.
    if (CursorPrompt("Place escape", "P", {}, follow) == 'P') {
      part.changed = true;
      session.Accept();
    }
  }
  Redraw(true, true);
}

// "Number of Parts per Package": 0 to 16, or -1 for Esc.
int AskPartsPerPackage() {
  static constexpr std::array<std::string_view, 17> kCounts = {
      "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"};
  const std::uint16_t chosen =
      ui::PopupList(kCounts, ui::LetterSelect::kOn, "Number of Parts per Package");
  if (chosen == 0 || chosen > kCounts.size()) return -1;
  // List entry n is the count n - 1.
  return chosen - 1;
}

void RemoveAllPins(CurrentPart& part) {
  part.Pins(Body::kNormal).clear();
  part.Pins(Body::kConvert).clear();
}

// True only for a loaded graphic part with vectors in either body.
bool BodyDrawn(const CurrentPart& part) {
  return part.loaded && part.graphic &&
         (!part.Vectors(Body::kNormal).Empty() || !part.Vectors(Body::kConvert).Empty());
}

// The Block choice; false when a question was left.
bool BecomeBlock(CurrentPart& part) {
  if (BodyDrawn(part) && ui::AskNo("Erase Entire Current Graphic Body") != kYes) return false;
  const int parts = AskPartsPerPackage();
  if (parts < 0) return false;
  bool grid_array = false;
  // The grid-array question is asked only for one part per package; any other count is not a grid
  // array.
  if (parts == 1) {
    const std::uint8_t answer = ui::AskNo("Is Part A GRID ARRAY?");
    if (answer == ui::kAnswerEsc) return false;
    grid_array = answer == kYes;
  }
  if (part.loaded && grid_array != part.grid_array) {
    const std::string_view question = grid_array ? "Current not GRID ARRAY, Erase ALL PINS?"
                                                 : "Current is GRID ARRAY, Erase ALL PINS?";
    if (ui::AskNo(question) != kYes) return false;
    RemoveAllPins(part);
  }
  // A block has no convert, so the convert pins are dropped.
  if (part.convert) part.Pins(Body::kConvert).clear();
  part.loaded = true;
  part.graphic = false;
  part.convert = false;
  part.parts_per_package = static_cast<std::uint8_t>(parts);
  part.grid_array = grid_array;
  part.Vectors(Body::kNormal).Clear();
  part.Vectors(Body::kConvert).Clear();
  return true;
}

bool BecomeGraphic(CurrentPart& part) {
  // As in BecomeBlock, every question comes before the first change.
  if (part.loaded && part.grid_array &&
      ui::AskNo("Current is GRID ARRAY, Erase ALL PINS?") != kYes) {
    return false;
  }
  const int parts = AskPartsPerPackage();
  if (parts < 0) return false;
  const std::uint8_t answer = ui::AskNo("Does Graphic Part have CONVERT?");
  if (answer == ui::kAnswerEsc) return false;
  const bool convert = answer == kYes;
  const bool had_convert = part.loaded && part.graphic && part.convert;
  if (part.loaded) {
    if (!convert && had_convert && ui::AskNo("Current has CONVERT, Erase CONVERT?") != kYes) {
      return false;
    }
    // Gaining a convert starts its pins as a copy of the normal body's pins.
    if (convert && !had_convert) part.Pins(Body::kConvert) = part.Pins(Body::kNormal);
    if (!convert) part.Pins(Body::kConvert).clear();
    if (part.grid_array) RemoveAllPins(part);
    if (!part.graphic) part.Vectors(Body::kNormal).Clear();
    // The convert vectors survive only when an existing graphic convert is kept.
    if (!(had_convert && convert)) part.Vectors(Body::kConvert).Clear();
  }
  part.loaded = true;
  part.graphic = true;
  part.grid_array = false;
  part.convert = convert;
  part.parts_per_package = static_cast<std::uint8_t>(parts);
  // A body already sized beyond what a graphic body may be is brought
  // within it, so that its bitmaps fit their working areas.
  if (part.x_extent > 0 && part.y_extent > 0) {
    part.x_extent = std::min(part.x_extent, kGraphicWidthLimit);
    part.y_extent = std::min(part.y_extent, kExtentLimit);
    FitGraphicBody(part.x_extent, part.y_extent, 0, 0);
  }
  return true;
}

void KindOfPartCommand() {
  CurrentPart& part = Part();
  bool done = false;
  switch (ui::PopupList({"Block", "Graphic"}, ui::LetterSelect::kOn, "Kind of Part?")) {
    case 1:
      done = BecomeBlock(part);
      break;
    case 2:
      done = BecomeGraphic(part);
      break;
    default:
      return;
  }
  if (!done) return;
  // The side flags are computed again only after a completed change; Esc in the list returns
  // before this.
  ComputeSideFlags(part);
  Changed();
}

// Active body and confinement for the life of the Body command.
class BodySession {
 public:
  // The active body is the one under the cursor, and the cursor jumps to its origin. Graphic parts
  // use drawing mode.
  BodySession() {
    LibraryEditor& editor = Editor();
    const CurrentPart& part = editor.part;
    editor.active_body = BodyUnderCursor();
    const WorldPoint origin = BodyOrigin(editor.active_body);
    editor.CursorX = static_cast<std::int16_t>(origin.x);
    editor.CursorY = static_cast<std::int16_t>(origin.y);
    editor.mode = part.graphic ? CursorMode::kDrawing : CursorMode::kFree;
    BringCursorIntoView();
  }
  BodySession(const BodySession&) = delete;
  BodySession& operator=(const BodySession&) = delete;
  // On leaving, the cursor returns to free mode and any arc confinement is dropped.
  ~BodySession() {
    Editor().mode = CursorMode::kFree;
    Editor().quadrant.active = false;
  }
};

}  // namespace

bool GraphicBodyFits(std::uint16_t x_extent, std::uint16_t y_extent) {
  // The width is rounded to whole bytes plus one: x = 10 gives (1 + 1) × 8 = 16, and y = 10 gives
  // 11 rows, 176 in all.
  return (std::uint32_t{x_extent} / 8 + 1) * 8 * (std::uint32_t{y_extent} + 1) <=
         kGraphicBitmapLimit;
}

void FitGraphicBody(std::uint16_t& x_extent, std::uint16_t& y_extent, std::int32_t x_change,
                    std::int32_t y_change) {
  // The axis that changed less is lowered first, so the one being dragged is kept as long as
  // possible. When an extent falls below 20, it is set to 10 and the other axis is lowered.
  bool lower_y = std::abs(x_change) > std::abs(y_change);
  // A body of 10 x 10 always fits, so the walk ends.
  while (!GraphicBodyFits(x_extent, y_extent)) {
    std::uint16_t& extent = lower_y ? y_extent : x_extent;
    if (extent < 20) {
      extent = 10;
      lower_y = !lower_y;
    } else {
      extent = static_cast<std::uint16_t>(extent - 10);
    }
  }
}

std::string_view TableFullMessage(VectorType type, Body body) {
  const bool normal = body == Body::kNormal;
  switch (type) {
    case VectorType::kLine:
      return normal ? "<<<ERROR>>> Too Many Lines, Normal" : "<<<ERROR>>> Too Many Lines, Convert";
    case VectorType::kCircle:
      return normal ? "<<<ERROR>>> Too Many Circles, Normal"
                    : "<<<ERROR>>> Too Many Circles, Convert";
    case VectorType::kText:
      return normal ? "<<<ERROR>>> Too Much Text, Normal" : "<<<ERROR>>> Too Much Text, Convert";
    case VectorType::kArc:
      return normal ? "<<<ERROR>>> Too Many Arcs, Normal" : "<<<ERROR>>> Too Many Arcs, Convert";
    // Fills are the only remaining table, so they take the default.
    default:
      return normal ? "<<<ERROR>>> Too Many Fills, Normal" : "<<<ERROR>>> Too Many Fills, Convert";
  }
}

void BodyCommand() {
  LibraryEditor& editor = Editor();
  CurrentPart& part = editor.part;
  // An unloaded part is wiped, then given a kind and a size. Both extents are set to 0 before Size
  // of Body, so an Esc there restores zeros and the part is unloaded again.
  if (!part.loaded) {
    for (partlib::BodyVectors& body : part.bodies) body.Clear();
    RemoveAllPins(part);
    KindOfPartCommand();
    if (!part.loaded) return;
    part.x_extent = 0;
    part.y_extent = 0;
    SizeOfBodyCommand();
    if (part.x_extent == 0 || part.y_extent == 0) {
      part.loaded = false;
      RebuildBitmaps(Rebuild::kForce);
      Redraw(true, true);
    }
    ui::ClearPrompt();
    return;
  }
  // The session holds the active body and cursor mode for the whole menu loop.
  const BodySession session;
  for (;;) {
    std::uint16_t chosen = 0;
    if (part.graphic) {
      chosen = ui::PopupList({"Line", "Circle", "Arc", "Text", "IEEE Symbol", "Fill", "Delete",
                              "Erase Body", "Size of Body", "Kind of Part"},
                             ui::LetterSelect::kOn, "Body");
    } else {
      chosen = ui::PopupList({"Size of Body", "Kind of Part"}, ui::LetterSelect::kOn, "Body");
      // A block's two entries are shifted to 9 and 10, so one switch serves both menus.
      if (chosen != 0) chosen = static_cast<std::uint16_t>(chosen + 8);
    }
    ui::ClearPrompt();
    switch (chosen) {
      case 1:
        LineCommand();
        break;
      case 2:
        CircleCommand();
        break;
      case 3:
        ArcCommand();
        break;
      case 4:
        TextCommand();
        break;
      case 5:
        IeeeSymbolCommand();
        break;
      case 6:
        FillCommand();
        break;
      case 7:
        DeleteCommand();
        break;
      case 8:
        EraseBodyCommand();
        break;
      case 9:
        SizeOfBodyCommand();
        break;
      case 10:
        KindOfPartCommand();
        break;
      default:
        ui::ClearPrompt();
        return;
    }
    ui::ClearPrompt();
    // A kind change may have turned the part into the other kind.
    editor.mode = part.graphic ? CursorMode::kDrawing : CursorMode::kFree;
  }
}

}  // namespace parsmith
