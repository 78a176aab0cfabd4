/*
 * Runs the Place sub-commands, each as a key loop over PlacingKey that keeps a ghost of the object
 * at the cursor and adds a record through PlaceObject on P. Every record is built with RecordBytes
 * with its first two words left zero, because DrawRecordGhost writes the cursor there while
 * drawing, while the placed copy gets the real cursor instead. Each change to what is being placed
 * hides the ghost first, then rebuilds the record, and the next PlacingKey draws it anew. Entry
 * and power styles, text sizes, the power value and the last sheet name stay in the shared
 * PlacingContext between uses. Wires, buses and dashed lines follow the cursor as a rubber band
 * routed by NextRouting rather than as a record ghost.
 */
#include "placing/place_command.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "editing/edit_options.h"
#include "editing/worksheet_drawing.h"
#include "placing/placing_context.h"
#include "placing/placing_loop.h"
#include "placing/placing_rules.h"
#include "placing/record_bytes.h"
#include "placing/sheet_editor.h"
#include "ui/colour_role.h"
#include "ui/key_input.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"
#include "view/viewport.h"

namespace placing {
namespace {

using worksheet::ObjectKind;

// The prompt lines of the sub-commands, also handed to PlacingKey as the menu that Enter opens;
// their words name the keys each loop acts on, while Find, Jump and Zoom are taken by PlacingKey
// before the loop sees a key.
constexpr std::string_view kBeginMenu = "Begin Find Jump Zoom escape";
constexpr std::string_view kLineMenu = "Begin End New Find Jump Zoom escape";
constexpr std::string_view kJunctionMenu = "Place Find Jump Zoom escape";
constexpr std::string_view kEntryMenu = "Place / \\ Wire Bus Find Jump Zoom escape";
constexpr std::string_view kTextMenu = "Place Orientation Value Larger Smaller Find Jump Zoom escape";
constexpr std::string_view kPortMenu = "Place Value Type Style Find Jump Zoom escape";
constexpr std::string_view kPowerMenu = "Place Orientation Value Type Find Jump Zoom escape";
constexpr std::string_view kEndCornerMenu = "End Find Jump Zoom escape";

// The largest magnitude L can give a size; the sign of a size is kept apart as its orientation.
constexpr std::uint8_t kMaxTextSize = 255;

void Bell() { ui::ErrorBell(ui::BellPause::kNone); }

// --- lines ---------------------------------------------------------------

void DrawRubberBand(Routing r, Point p, Point c) {
  // Nothing is drawn before the cursor leaves the start. The band is drawn in highlight mode, so
  // the same call with the same r, p and c erases it, which is why callers hide it before changing
  // either.
  if (r == Routing::kNone) return;
  view::CursorOff();
  const ui::Painter painter = ui::CurrentPainter();
  painter.SetHighlightMode();
  painter.SetColour(ui::ColourRole::kWire);
  if (r == Routing::kDirect) {
    painter.DrawLine(p.x, p.y, c.x, c.y);
  } else {
    // A bent line shows its first leg solid and, when the corner is not the cursor, the second leg
    // dashed: p (0,0), c (10,5), horizontal-first gives solid (0,0)-(10,0) and dashed
    // (10,0)-(10,5).
    const Point corner = FirstLegEnd(r, p, c);
    painter.DrawLine(p.x, p.y, corner.x, corner.y);
    if (!(corner == c)) painter.DrawDashedLine(corner.x, corner.y, c.x, c.y);
  }
  painter.SetNormalMode();
}

void StoreLine(ObjectKind kind, Point from, Point to) {
  // A line record is just its two ends, each as an x word then a y word.
  RecordBytes record;
  record.Word(from.x).Word(from.y).Word(to.x).Word(to.y);
  PlaceObject(kind, record.data);
}

Orthogonal OrthogonalOption() {
  return editing::Options().Orthogonal ? Orthogonal::kOn : Orthogonal::kOff;
}

// One line from its start: true for N (a new line), false to end.
bool DrawOneLine(ObjectKind kind) {
  Point p = CursorPoint();
  Routing r = Routing::kNone;
  Ghost band;
  // The band holds r and p by reference, so HideGhost must run before either changes; otherwise
  // the erasing redraw would use the new route and leave the old band on screen.
  band.draw = [&](Point c) { DrawRubberBand(r, p, c); };
  ui::ShowPrompt(kLineMenu);
  for (;;) {
    ShowGhost(band);
    ui::KeyCode key = ui::GetKey();
    if (key == ui::kKeyEnter) key = ui::SubCommandMenu(kLineMenu);
    const Point before = CursorPoint();
    const ui::CommandKeyResult keys = ui::CommandKeys(key, kLineMenu);
    if (keys.handled) {
      if (keys.redrawn) band.shown = false;
      // Routing is recomputed only after the band is hidden and only when the cursor moved or a
      // redraw took the band away, so NextRouting sees each cursor step in turn.
      if (!(CursorPoint() == before) || !band.shown) {
        HideGhost(band);
        r = NextRouting(r, p, CursorPoint(), OrthogonalOption());
      }
      continue;
    }
    switch (key) {
      // Key 0 carries no command and is ignored.
      case 0:
        continue;
      case ui::kKeyEsc:
        HideGhost(band);
        return false;
      case 'B':
      case 'E':
      // B stores the first leg and bends there; E stores the whole line and ends PlaceLine; N
      // stores it too but lets PlaceLine ask for a new start. Example: p (0,0), cursor (10,5),
      // horizontal-first: B stores (0,0)-(10,0), moves p to (10,0) and RestRouting gives
      // vertical-first; a following E stores (10,0)-(10,5).
      case 'N': {
        HideGhost(band);
        const Point c = CursorPoint();
        if (r != Routing::kNone) {
          const Point corner = FirstLegEnd(r, p, c);
          StoreLine(kind, p, corner);
          p = corner;
          // A direct route puts the corner on the cursor, so RestRouting gives kNone and no second
          // line is stored.
          r = RestRouting(p, c);
        }
        if (key == 'B') continue;
        if (r != Routing::kNone) StoreLine(kind, p, c);
        return key == 'N';
      }
      default:
        Bell();
        continue;
    }
  }
}

// --- ghosts of records ------------------------------------------------------

Ghost RecordGhost(ObjectKind kind, std::vector<std::uint8_t>& data) {
  Ghost ghost;
  // The lambda holds `data` by reference: reassigning the caller's vector changes what the next
  // draw shows, so that vector must outlive the ghost.
  ghost.draw = [kind, &data](Point c) { DrawRecordGhost(kind, data, c); };
  return ghost;
}

// Runs a choice of a menu with the ghost removed meanwhile.
template <class Change>
void Changing(Ghost& ghost, Change change) {
  // Hiding first makes the erasing draw use the record as it was before `change`; the next
  // PlacingKey shows the new one at the cursor.
  HideGhost(ghost);
  change();
}

// --- labels and texts --------------------------------------------------------

std::vector<std::uint8_t> TextRecord(std::int16_t size, std::string_view text) {
  // Label and text record: position placeholder, size (negative for vertical, as PlaceText's O
  // sets it), then the text.
  RecordBytes record;
  record.Word(0).Word(0).Word(size).Text(text);
  return record.data;
}

std::int16_t Magnitude(std::int16_t size) { return static_cast<std::int16_t>(size < 0 ? -size : size); }

// The magnitude given the sign of `size`: size -3 with magnitude 4 gives -4.
std::int16_t WithSign(std::int16_t size, int magnitude) {
  return static_cast<std::int16_t>(size < 0 ? -magnitude : magnitude);
}

// --- module ports ------------------------------------------------------------

constexpr std::array<std::string_view, 4> kPortTypeItems = {
    "Input         |>", "Output        <|", "Bidirectional <>", "Unspecified   ||"};
constexpr std::array<std::string_view, 4> kPortStyleItems = {
    "Right pointing  ", "Left pointing   ", "Both pointing   ", "Neither pointing"};
// Indexed like the item lists, so choice n uses entry n-1; Bidirectional sets both direction bits
// and Unspecified none, and Both and Neither pointing do the same for the style bits.
constexpr std::array<std::uint16_t, 4> kPortTypeBits = {
    worksheet::port::kInput, worksheet::port::kOutput,
    worksheet::port::kInput | worksheet::port::kOutput, 0};
constexpr std::array<std::uint16_t, 4> kPortStyleBits = {
    worksheet::port::kRightPointing, worksheet::port::kLeftPointing,
    worksheet::port::kRightPointing | worksheet::port::kLeftPointing, 0};
constexpr std::uint16_t kPortTypeMask = worksheet::port::kInput | worksheet::port::kOutput;
constexpr std::uint16_t kPortStyleMask =
    worksheet::port::kRightPointing | worksheet::port::kLeftPointing;

// The shape with the bits under `mask` replaced by the chosen item's; Esc
// chooses none of them.
std::uint16_t ChooseShapeBits(std::span<const std::string_view> items,
                              std::span<const std::uint16_t> bits, std::uint16_t mask,
                              std::string_view title, std::uint16_t shape) {
  // PopupList gives a 1-based choice; 0 or an index past the table clears the bits under the mask.
  // Choosing Output over an Input shape clears kInput and kOutput, sets kOutput and keeps every
  // other bit.
  const std::uint16_t choice = ui::PopupList(items, ui::LetterSelect::kOn, title);
  const std::uint16_t chosen = choice == 0 || choice > bits.size() ? 0 : bits[choice - 1];
  return static_cast<std::uint16_t>((shape & ~mask) | chosen);
}

// Port record: position placeholder, shape word, then the name.
std::vector<std::uint8_t> PortRecord(std::uint16_t shape, std::string_view name) {
  RecordBytes record;
  record.Word(0).Word(0).Word(shape).Text(name);
  return record.data;
}

// --- power ------------------------------------------------------------------

constexpr std::array<std::string_view, 4> kPowerSides = {"Top", "Bottom", "Left", "Right"};
constexpr std::array<std::string_view, 4> kPowerTypes = {"Circle", "Arrow", "Bar", "Wave"};
// Power style byte: symbol type in bits 0-1, side in bits 2-3.
constexpr std::uint8_t kPowerTypeMask = 0x03;
constexpr std::uint8_t kPowerSideMask = 0x0C;

std::vector<std::uint8_t> PowerRecord(std::uint8_t style, std::string_view value) {
  RecordBytes record;
  record.Word(0).Word(0).Byte(style).Text(value);
  return record.data;
}

// --- sheets -----------------------------------------------------------------

void DrawRubberBox(Point a, Point b) {
  // Four dashed edges between the fixed corner `a` and the cursor corner `b`, in highlight mode,
  // so an identical second call erases the box.
  view::CursorOff();
  const ui::Painter painter = ui::CurrentPainter();
  painter.SetHighlightMode();
  painter.SetColour(ui::ColourRole::kSheetBoxAndBorder);
  painter.DrawDashedLine(a.x, a.y, b.x, a.y);
  painter.DrawDashedLine(b.x, a.y, b.x, b.y);
  painter.DrawDashedLine(b.x, b.y, a.x, b.y);
  painter.DrawDashedLine(a.x, b.y, a.x, a.y);
  painter.SetNormalMode();
  view::ShowCursorAtPosition();
}

// The key B or E at `menu` with the cursor free; false on Esc.
bool AskCorner(std::string_view menu, ui::KeyCode wanted, Ghost& ghost) {
  // Only the wanted key or Esc leaves; any other key rings the bell and the ghost stays shown.
  ui::ShowPrompt(menu);
  for (;;) {
    const ui::KeyCode key = PlacingKey(menu, ghost);
    if (key == ui::kKeyEsc) {
      HideGhost(ghost);
      return false;
    }
    if (key == wanted) {
      HideGhost(ghost);
      return true;
    }
    Bell();
  }
}

// The two corners of a box; false when cancelled.
bool AskBox(Point& begin, Point& end) {
  Ghost none;
  none.draw = [](Point) {};
  // The first corner has nothing following the cursor; the second shows a box from it, the lambda
  // reading `begin` after it has been set.
  if (!AskCorner(kBeginMenu, 'B', none)) return false;
  begin = CursorPoint();
  Ghost box;
  box.draw = [&begin](Point c) { DrawRubberBox(begin, c); };
  if (!AskCorner(kEndCornerMenu, 'E', box)) return false;
  end = CursorPoint();
  return true;
}

// A generated file name differing from the last one generated: the clock
// is read again after a tick when it still gives the last name. A clock
// that stands still (a fixed time) or went back within the year gives the
// hundredth after the last one instead, so sheets placed in a row never
// share a file.
std::string NewSheetFileName() {
  constexpr int kClockReadings = 3;
  PlacingContext& placing = Placing();
  host::DosDate date = host::GetDosDate();
  std::uint32_t hundredths = YearHundredths(date, host::GetDosTime());
  // At most three readings in all, one tick apart, taken only while the name would equal the last
  // one generated.
  for (int reading = 1;
       SheetFileName(date.year, hundredths) == placing.LastSheetName && reading < kClockReadings;
       ++reading) {
    ui::Delay(1, ui::BreakCheck::kOn);
    date = host::GetDosDate();
    hundredths = YearHundredths(date, host::GetDosTime());
  }
  // Last 500 with a reading of 480 or 500 gives 501; a different year starts from the reading as
  // it is.
  if (placing.LastSheetYear == date.year && hundredths <= placing.LastSheetHundredths) {
    hundredths = placing.LastSheetHundredths + 1;
  }
  // Kept in the shared context so the next sheet, in this Place or a later one, is compared
  // against it.
  placing.LastSheetName = SheetFileName(date.year, hundredths);
  placing.LastSheetYear = date.year;
  placing.LastSheetHundredths = hundredths;
  return placing.LastSheetName;
}

}  // namespace

void PlaceLine(ObjectKind kind) {
  Ghost none;
  none.draw = [](Point) {};
  for (;;) {
    ui::ShowPrompt(kBeginMenu);
    const ui::KeyCode key = PlacingKey(kBeginMenu, none);
    if (key == ui::kKeyEsc) break;
    // Only B starts a line; any other key rings the bell.
    if (key != 'B') {
      Bell();
      continue;
    }
    // Scoped to one line, so the cursor comes back after each line, also when DrawOneLine ends the
    // command.
    const HiddenCursor hidden;
    // E and Esc end the command; N comes back here to wait for a new B.
    if (!DrawOneLine(kind)) break;
  }
  ui::ClearPrompt();
}

void PlaceJunction() {
  Ghost none;
  none.draw = [](Point) {};
  ui::ShowPrompt(kJunctionMenu);
  for (;;) {
    const ui::KeyCode key = PlacingKey(kJunctionMenu, none);
    if (key == ui::kKeyEsc) break;
    if (key != 'P') {
      Bell();
      continue;
    }
    const Point c = CursorPoint();
    RecordBytes record;
    // A junction record is only its position; each P adds one at the cursor until Esc.
    record.Word(c.x).Word(c.y);
    PlaceObject(ObjectKind::kJunction, record.data);
  }
  ui::ClearPrompt();
}

void PlaceEntry() {
  PlacingContext& placing = Placing();
  std::vector<std::uint8_t> data;
  const auto rebuild = [&] {
    RecordBytes record;
    // Only the low two style bits go into the record.
    record.Word(0).Word(0).Byte(placing.EntryStyle & 3);
    data = record.data;
  };
  rebuild();
  Ghost ghost = RecordGhost(ObjectKind::kBusEntry, data);
  ui::ShowPrompt(kEntryMenu);
  for (;;) {
    const ui::KeyCode key = PlacingKey(kEntryMenu, ghost);
    // Keys that change the style work on a copy that Changing commits below, so the old ghost is
    // erased before the record is rebuilt; P and other keys continue past that step.
    std::uint8_t style = placing.EntryStyle;
    switch (key) {
      case ui::kKeyEsc:
        EndPlacing(ghost);
        return;
      case '/':
        style &= static_cast<std::uint8_t>(~worksheet::entry::kBackslash);
        break;
      case '\\':
        style |= worksheet::entry::kBackslash;
        break;
      case 'W':
        style &= static_cast<std::uint8_t>(~worksheet::entry::kBusEntry);
        break;
      case 'B':
        style |= worksheet::entry::kBusEntry;
        break;
      case 'P': {
        const Point c = CursorPoint();
        RecordBytes record;
        // Placing leaves the style as it is, so a row of entries shares it.
        record.Word(c.x).Word(c.y).Byte(placing.EntryStyle & 3);
        HideGhost(ghost);
        PlaceObject(ObjectKind::kBusEntry, record.data);
        continue;
      }
      default:
        Bell();
        continue;
    }
    Changing(ghost, [&] {
      placing.EntryStyle = style;
      rebuild();
    });
  }
}

void PlaceText(ObjectKind kind) {
  PlacingContext& placing = Placing();
  const bool label = kind == ObjectKind::kLabel;
  // Labels and texts remember their sizes apart; `remembered` refers into the context and is
  // written at the top of every key, so the next use starts from the last size.
  std::int16_t& remembered = label ? placing.LabelSize : placing.TextSize;
  ui::TextBuffer& text = placing.Text;
  for (;;) {
    ui::AskText(label ? "Label?" : "Text?", text);
    // An empty answer ends the command.
    if (text.Length() == 0) break;
    std::int16_t size = remembered;
    std::vector<std::uint8_t> data = TextRecord(size, text.Text());
    Ghost ghost = RecordGhost(kind, data);
    bool ask_again = false;
    ui::ShowPrompt(kTextMenu);
    while (!ask_again) {
      remembered = size;
      const ui::KeyCode key = PlacingKey(kTextMenu, ghost);
      const auto change = [&](auto body) {
        Changing(ghost, [&] {
          body();
          data = TextRecord(size, text.Text());
        });
      };
      switch (key) {
        case ui::kKeyEsc:
          EndPlacing(ghost);
          return;
        case 'O': {
          // Horizontal makes the size positive and Vertical negative, keeping the magnitude;
          // leaving the list applies neither.
          const std::uint16_t choice = ui::PopupList({"Horizontal", "Vertical"},
                                                     ui::LetterSelect::kOn, "Orientation of Label");
          ui::ShowPrompt(kTextMenu);
          if (choice == 1) change([&] { size = Magnitude(size); });
          if (choice == 2) change([&] { size = static_cast<std::int16_t>(-Magnitude(size)); });
          continue;
        }
        case 'V':
          HideGhost(ghost);
          // Emptying the text ends the whole command, not just this text.
          ui::EditText("Text?", text);
          if (text.Length() == 0) {
            ui::ClearPrompt();
            return;
          }
          data = TextRecord(size, text.Text());
          ui::ShowPrompt(kTextMenu);
          continue;
        case 'L':
          // L grows the magnitude up to kMaxTextSize and S shrinks it down to 1, both keeping the
          // sign: -3 becomes -4 with L.
          if (Magnitude(size) <= kMaxTextSize - 1) {
            change([&] { size = WithSign(size, Magnitude(size) + 1); });
          }
          continue;
        case 'S':
          if (Magnitude(size) > 1) change([&] { size = WithSign(size, Magnitude(size) - 1); });
          continue;
        case 'P': {
          HideGhost(ghost);
          if (text.Length() == 0) {
            ask_again = true;
            continue;
          }
          const Point c = CursorPoint();
          RecordBytes record;
          record.Word(c.x).Word(c.y).Word(size).Text(text.Text());
          PlaceObject(kind, record.data);
          // With auto-increment on and a trailing number, the loop goes on with the counted-on
          // text (R9 with delta 1 gives R10); otherwise ask_again leaves to ask for a new text.
          if (editing::Options().AutoIncrementPlace && EndsInDigit(text.Text())) {
            text.Assign(CountOn(text.Text(), editing::Options().LabelRepeatDelta));
            data = TextRecord(size, text.Text());
          } else {
            ask_again = true;
          }
          continue;
        }
        default:
          Bell();
          continue;
      }
    }
  }
  ui::ClearPrompt();
}

void PlacePort() {
  ui::TextBuffer name;
  for (;;) {
    ui::AskText("Module Port Name?", name);
    if (name.Length() == 0) break;
    const std::uint16_t type = ui::PopupList(kPortTypeItems, ui::LetterSelect::kOn, "Module Port Type");
    // Leaving the type list goes back to the name question.
    if (type == 0) continue;
    // The type choice sets the type and its matching style bits (Input with right pointing, and so
    // on), with PortBodyLength OR'd into the same word; a 5-character name gives 50.
    std::uint16_t shape = static_cast<std::uint16_t>(kPortTypeBits[type - 1] |
                                                     kPortStyleBits[type - 1] |
                                                     PortBodyLength(name.Length()));
    std::vector<std::uint8_t> data = PortRecord(shape, name.Text());
    Ghost ghost = RecordGhost(ObjectKind::kModulePort, data);
    ui::ShowPrompt(kPortMenu);
    for (bool placed = false; !placed;) {
      const ui::KeyCode key = PlacingKey(kPortMenu, ghost);
      switch (key) {
        case ui::kKeyEsc:
          EndPlacing(ghost);
          return;
        case 'V':
          HideGhost(ghost);
          ui::EditText("Module Port Name?", name);
          if (name.Length() == 0) {
            ui::ClearPrompt();
            return;
          }
          // V, T and S break out of the switch to rebuild the ghost's record and the prompt; P and
          // other keys skip that.
          break;
        case 'T':
          HideGhost(ghost);
          shape = ChooseShapeBits(kPortTypeItems, kPortTypeBits, kPortTypeMask, "Type", shape);
          break;
        case 'S':
          HideGhost(ghost);
          shape = ChooseShapeBits(kPortStyleItems, kPortStyleBits, kPortStyleMask, "Style", shape);
          break;
        case 'P': {
          HideGhost(ghost);
          const Point c = CursorPoint();
          RecordBytes record;
          record.Word(c.x).Word(c.y).Word(shape).Text(name.Text());
          PlaceObject(ObjectKind::kModulePort, record.data);
          // Each port is placed once; the outer loop then asks for the next name.
          placed = true;
          continue;
        }
        default:
          Bell();
          continue;
      }
      data = PortRecord(shape, name.Text());
      ui::ShowPrompt(kPortMenu);
    }
  }
  ui::ClearPrompt();
}

void PlacePower() {
  PlacingContext& placing = Placing();
  // The side goes back to Top (0) at every start, while the symbol type is kept.
  placing.PowerStyle &= static_cast<std::uint8_t>(~kPowerSideMask);
  ui::TextBuffer value;
  value.Assign(placing.PowerValue);
  std::vector<std::uint8_t> data = PowerRecord(placing.PowerStyle, value.Text());
  Ghost ghost = RecordGhost(ObjectKind::kPower, data);
  ui::ShowPrompt(kPowerMenu);
  for (;;) {
    const ui::KeyCode key = PlacingKey(kPowerMenu, ghost);
    switch (key) {
      case ui::kKeyEsc:
        EndPlacing(ghost);
        return;
      case 'O': {
        HideGhost(ghost);
        const std::uint16_t choice =
            ui::PopupList(kPowerSides, ui::LetterSelect::kOn, "Orientation of Power Value");
        if (choice != 0) {
          // Side choice n is stored as n-1 in bits 2-3: Left (3) gives 0x08.
          placing.PowerStyle = static_cast<std::uint8_t>((placing.PowerStyle & ~kPowerSideMask) |
                                                         ((choice - 1) << 2));
        }
        break;
      }
      case 'T': {
        HideGhost(ghost);
        const std::uint16_t choice =
            ui::PopupList(kPowerTypes, ui::LetterSelect::kOn, "Type of Power Symbol");
        if (choice != 0) {
          // Type choice n is stored as n-1 in bits 0-1: Wave (4) gives 3.
          placing.PowerStyle =
              static_cast<std::uint8_t>((placing.PowerStyle & ~kPowerTypeMask) | (choice - 1));
        }
        break;
      }
      case 'V':
        HideGhost(ghost);
        ui::EditText("Power Value?", value);
        // Only a non-empty value is remembered for the next Power.
        if (value.Length() != 0) placing.PowerValue = std::string(value.Text());
        break;
      case 'P': {
        HideGhost(ghost);
        const Point c = CursorPoint();
        RecordBytes record;
        record.Word(c.x).Word(c.y).Byte(placing.PowerStyle).Text(value.Text());
        PlaceObject(ObjectKind::kPower, record.data);
        continue;
      }
      default:
        Bell();
        continue;
    }
    data = PowerRecord(placing.PowerStyle, value.Text());
    ui::ShowPrompt(kPowerMenu);
  }
}

void PlaceSheet() {
  for (;;) {
    Point a;
    Point b;
    if (!AskBox(a, b)) break;
    // A box with no width or no height is refused, and the corners are asked for again.
    if (a.x == b.x || a.y == b.y) {
      ui::ShowError("<<<Improper Sheet Size>>>");
      continue;
    }
    // Stored from its top-left corner with positive sizes, whatever order the corners came in: B
    // at (50,40) and E at (10,20) give x 10, y 20, width 40, height 20.
    const auto x = static_cast<std::int16_t>(std::min(a.x, b.x));
    const auto y = static_cast<std::int16_t>(std::min(a.y, b.y));
    const int width = std::abs(a.x - b.x);
    const int height = std::abs(a.y - b.y);
    RecordBytes record;
    // After the box come a zero byte, a newly generated file name and the text "?".
    record.Word(x).Word(y).Word(width).Word(height).Byte(0).Text(NewSheetFileName()).Text("?");
    const worksheet::Position position = PlaceObject(ObjectKind::kSheet, record.data);
    // The new sheet is edited at once, and LastPlacedObject then takes the position EditSheet
    // returns in place of the one PlaceObject set.
    const SheetEditResult edited = EditSheet(position);
    worksheet::ListFlags().LastPlacedObject = edited.position;
  }
  ui::ClearPrompt();
}

void PlaceCommand() {
  struct Item {
    std::string_view name;
    void (*run)();
  };
  // Capture-free lambdas convert to plain function pointers, so the table can be constexpr.
  static constexpr std::array<Item, 10> kItems = {{
      {"Wire", [] { PlaceLine(ObjectKind::kWire); }},
      {"Bus", [] { PlaceLine(ObjectKind::kBus); }},
      {"Junction", PlaceJunction},
      {"Entry (Bus)", PlaceEntry},
      {"Label", [] { PlaceText(ObjectKind::kLabel); }},
      {"Module Port", PlacePort},
      {"Power", PlacePower},
      {"Sheet", PlaceSheet},
      {"Text", [] { PlaceText(ObjectKind::kText); }},
      {"Dashed Line", [] { PlaceLine(ObjectKind::kDashedLine); }},
  }};
  std::array<std::string_view, kItems.size()> names{};
  for (std::size_t i = 0; i < kItems.size(); ++i) names[i] = kItems[i].name;
  const std::uint16_t choice = ui::PopupList(names, ui::LetterSelect::kOn, "Place");
  // The choice is 1-based; 0 or anything past the table runs nothing.
  if (choice >= 1 && choice <= kItems.size()) kItems[choice - 1].run();
}

}  // namespace placing
