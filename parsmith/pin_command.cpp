/*
 * The Pin command runs as a key loop inside a PinSession, which picks the body under the cursor,
 * moves the origin to that body's corner and switches the cursor to pin mode until the command
 * returns. Each cursor location becomes a position word through PinPositionAt, and FindPinAt looks
 * that word up in a body's pin table. Adding and deleting act on the normal body and, when the
 * part has a convert body, on that body too; naming, numbering, typing and shaping change only the
 * pin in the active body. Every change that goes through ends in Completed, which marks the part
 * changed, recomputes its side flags and redraws.
 */
#include "parsmith/pin_command.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>

#include "parsmith/cursor_prompt.h"
#include "parsmith/library_editor.h"
#include "parsmith/part_display.h"
#include "partlib/library_format.h"
#include "ui/messages.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"

namespace parsmith {
namespace {

constexpr std::string_view kPinPrompt = "Add Delete Name Pin-Number Type Shape Jump Zoom escape";
constexpr std::string_view kPinOccupied = "<<<ERROR>>> A pin is at this location";
constexpr std::string_view kNoPin = "<<<ERROR>>> No pin at this location";
// A body's pin table has 256 slots; a further pin is refused.
constexpr std::string_view kPinTableFull = "<<<ERROR>>> Too Many Pins";

constexpr std::uint16_t kTopSide = 3;
constexpr std::uint16_t kBottomSide = 1;
constexpr std::uint16_t kLeftSide = 0;
constexpr std::uint16_t kRightSide = 2;
// Shape occupies bits 10-12 and type bits 13-15 of the pin word, above the position bits, so a
// shape code of 1 (Clock) becomes 0x0400.
constexpr std::uint16_t kShapeShift = 10;
constexpr std::uint16_t kShapeMask = 0x1C00;  // bits 10-12
constexpr std::uint16_t kTypeMask = 0xE000;   // bits 13-15

// A popup menu line and the code stored in the pin word when it is chosen; the menus below list
// entries in display order, not code order, so the third type entry, Bidirectional, stores code 1.
struct MenuEntry {
  std::string_view text;
  std::uint8_t code;
};
// "Pin Type", 14 characters wide.
constexpr std::array<MenuEntry, 8> kTypes = {{{"Input         ", 0},
                                              {"Output        ", 2},
                                              {"Bidirectional ", 1},
                                              {"Power         ", 7},
                                              {"Passive       ", 4},
                                              {"3 State       ", 5},
                                              {"Open Collector", 3},
                                              {"Open Emitter  ", 6}}};
// "Pin Shape", 9 characters wide.
constexpr std::array<MenuEntry, 5> kShapes = {{{"Line     ", 0},
                                               {"Clock    ", 1},
                                               {"Dot      ", 2},
                                               {"Dot Clock", 3},
                                               {"Short    ", 4}}};

// Offset bits outside kPinOffsetMask are dropped, so an offset too large for the field wraps
// rather than spilling into the side bits.
constexpr std::uint16_t Position(std::uint16_t side, std::uint16_t offset) {
  return static_cast<std::uint16_t>((side << partlib::kPinSideShift) |
                                    (offset & partlib::kPinOffsetMask));
}

// Only trailing spaces are stripped; they pad the menu texts to a common width, so the heading
// reads "Pin Type - Output" without the padding.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The menu's choice as its code; nothing for Esc. With `current` the title
// shows the current entry after a dash.
template <std::size_t N>
std::optional<std::uint8_t> ChooseFrom(const std::array<MenuEntry, N>& menu,
                                       std::string_view title,
                                       std::optional<std::uint8_t> current) {
  std::array<std::string_view, N> entries;
  std::string heading(title);
  for (std::size_t i = 0; i < N; ++i) {
    entries[i] = menu[i].text;
    // When `current` matches no entry code, the heading stays just the title.
    if (current && menu[i].code == *current) {
      heading += " - ";
      heading += Trimmed(menu[i].text);
    }
  }
  const std::uint16_t chosen = ui::PopupList(entries, ui::LetterSelect::kOn, heading);
  ui::ClearPrompt();
  // PopupList answers with a 1-based entry number; 0 or anything past N is treated as Esc, and
  // picking the second shape entry returns menu[1].code, 1.
  if (chosen == 0 || chosen > N) return std::nullopt;
  return menu[chosen - 1].code;
}

// "Pin Number?" answers: digits, 0-255, empty for 0; anything else rings
// the bell and asks again. Nothing for Esc.
std::optional<std::uint8_t> AskPinNumber(std::string_view prompt) {
  ui::TextBuffer answer;
  for (;;) {
    ui::AskText(prompt, answer);
    if (answer.Escaped()) return std::nullopt;
    // An empty answer skips the digit loop and gives 0; leading zeros are accepted, so "007" gives
    // 7.
    unsigned value = 0;
    bool valid = true;
    for (const char c : answer.Text()) {
      if (c < '0' || c > '9') {
        valid = false;
        break;
      }
      value = value * 10 + static_cast<unsigned>(c - '0');
      // Checking after each digit keeps value from overflowing on a long answer: "99999" stops at
      // its third digit, once 999 passes 255.
      if (value > 255) {
        valid = false;
        break;
      }
    }
    if (valid) return static_cast<std::uint8_t>(value);
    ui::ErrorBell(ui::BellPause::kAfterBell);
  }
}

std::string NumberPrompt(std::uint8_t parts, std::uint8_t part) {
  // With several parts per package the prompt names each part by letter from 'A': part index 2
  // asks "Pin Number for Part C?".
  if (parts == 1) return "Pin Number?";
  return std::string("Pin Number for Part ") + static_cast<char>('A' + part) + "?";
}

// A grid array's pin number: cut to 15 characters, upper case; nothing for
// an empty answer.
std::optional<std::string> AskGridNumber() {
  ui::TextBuffer answer;
  ui::AskText("Grid Array Pin Number?", answer);
  // An empty answer gives nothing, so the caller leaves the grid number as it was; longer answers
  // are cut to kPinNameLimit characters before upper-casing.
  if (answer.Length() == 0) return std::nullopt;
  std::string number(answer.Text().substr(0, partlib::kPinNameLimit));
  for (char& c : number) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return number;
}

CurrentPart& Part() { return Editor().part; }

// The cursor is taken relative to the active body's origin before PinPositionAt picks the edge and
// offset.
std::uint16_t CursorPosition() {
  const LibraryEditor& editor = Editor();
  const WorldPoint origin = BodyOrigin(editor.active_body);
  return PinPositionAt(editor.CursorX - origin.x, editor.CursorY - origin.y, Part().y_extent);
}

// The side flags are recomputed from the pin tables before the redraw, so the redraw sees them.
void Completed() {
  Part().changed = true;
  ComputeSideFlags(Part());
  Redraw(false, false);
}

void Refuse(std::string_view message) {
  ui::ShowError(message);
  ShowCursorAtPosition();
}

// The pin under the cursor in the active body; the no-pin message when
// there is none.
partlib::PinImage* PinUnderCursor() {
  const Body body = Editor().active_body;
  const int index = FindPinAt(Part(), body, CursorPosition());
  if (index < 0) {
    Refuse(kNoPin);
    return nullptr;
  }
  // The pointer points into the body's pin vector and stays valid only until that vector grows or
  // shrinks; its callers change no table while holding it.
  return &Part().Pins(body)[static_cast<std::size_t>(index)];
}

void AddPin() {
  CurrentPart& part = Part();
  const std::uint16_t position = CursorPosition();
  // A position is refused when either body already has a pin there, since the new pin goes into
  // both bodies.
  if (FindPinAt(part, Body::kNormal, position) >= 0 ||
      (part.convert && FindPinAt(part, Body::kConvert, position) >= 0)) {
    Refuse(kPinOccupied);
    return;
  }
  // Only the normal table's size is checked; the convert table receives the same push.
  if (part.Pins(Body::kNormal).size() >= partlib::kPinLimit) {
    Refuse(kPinTableFull);
    return;
  }
  // The pin is built completely before anything is stored, so Esc at any prompt below leaves the
  // part unchanged.
  partlib::PinImage pin;
  ui::TextBuffer answer;
  ui::AskText("Pin Name?", answer);
  if (answer.Escaped()) return;
  pin.name = PinNameFromTyped(answer.Text());
  if (part.grid_array) {
    std::optional<std::string> number = AskGridNumber();
    if (!number) return;
    pin.grid_number = std::move(*number);
  } else {
    // One pin number per part of the package, asked in part order; Esc at any of them drops the
    // whole pin.
    for (std::uint8_t k = 0; k < part.parts_per_package; ++k) {
      const std::optional<std::uint8_t> number =
          AskPinNumber(NumberPrompt(part.parts_per_package, k));
      if (!number) return;
      pin.numbers[k] = *number;
    }
  }
  const std::optional<std::uint8_t> type = ChooseFrom(kTypes, "Pin Type", std::nullopt);
  if (!type) return;
  const std::optional<std::uint8_t> shape = ChooseFrom(kShapes, "Pin Shape", std::nullopt);
  if (!shape) return;
  // Type and shape codes sit above the position, which fills the low bits: shape Clock adds 0x0400
  // to the cursor's position word.
  pin.pin_word = static_cast<std::uint16_t>((*type << partlib::kPinTypeShift) |
                                            (*shape << kShapeShift) | position);
  part.Pins(Body::kNormal).push_back(pin);
  // A copy of the same pin, at the same position, goes into the convert body, so both bodies keep
  // matching pins.
  if (part.convert) part.Pins(Body::kConvert).push_back(pin);
  Completed();
}

void DeletePin() {
  CurrentPart& part = Part();
  const std::uint16_t position = CursorPosition();
  const int normal = FindPinAt(part, Body::kNormal, position);
  // Without a convert body this index is not used, and 0 lets the check below depend on the normal
  // body alone; with one, the pin must be found in both bodies.
  const int convert = part.convert ? FindPinAt(part, Body::kConvert, position) : 0;
  if (normal < 0 || convert < 0) {
    Refuse(kNoPin);
    return;
  }
  auto& normal_pins = part.Pins(Body::kNormal);
  auto& convert_pins = part.Pins(Body::kConvert);
  // The two bodies may hold the pin at different indices, so each table is erased at its own
  // index.
  normal_pins.erase(normal_pins.begin() + normal);
  if (part.convert) convert_pins.erase(convert_pins.begin() + convert);
  Completed();
}

void NamePin() {
  partlib::PinImage* pin = PinUnderCursor();
  if (pin == nullptr) return;
  ui::TextBuffer answer;
  // The stored name is turned back into typed form, so overbarred characters show with their
  // backslash and survive the edit.
  answer.Assign(TypedPinName(pin->name));
  ui::EditText("Pin Name?", answer);
  if (answer.Escaped()) return;
  pin->name = PinNameFromTyped(answer.Text());
  Completed();
}

void NumberPin() {
  partlib::PinImage* pin = PinUnderCursor();
  if (pin == nullptr) return;
  const CurrentPart& part = Part();
  // A grid array keeps a single text pin number instead of one number per part.
  if (part.grid_array) {
    std::optional<std::string> number = AskGridNumber();
    if (!number) return;
    pin->grid_number = std::move(*number);
    Completed();
    return;
  }
  // With no parts per package there is nothing to ask and nothing changes.
  if (part.parts_per_package == 0) return;
  for (std::uint8_t k = 0; k < part.parts_per_package; ++k) {
    const std::optional<std::uint8_t> number =
        AskPinNumber(NumberPrompt(part.parts_per_package, k));
    if (!number) {
      // The numbers answered before Esc stay changed.
      if (k > 0) Completed();
      return;
    }
    pin->numbers[k] = *number;
  }
  Completed();
}

void TypeOrShape(bool type) {
  partlib::PinImage* pin = PinUnderCursor();
  if (pin == nullptr) return;
  // The current type or shape is read from the word and shown in the menu heading.
  const std::uint16_t word = pin->pin_word;
  const std::optional<std::uint8_t> chosen =
      type ? ChooseFrom(kTypes, "Pin Type", partlib::PinType(word))
           : ChooseFrom(kShapes, "Pin Shape",
                        static_cast<std::uint8_t>((word & kShapeMask) >> kShapeShift));
  if (!chosen) return;
  // Only the chosen field is replaced: picking Dot (2) as shape clears bits 10-12 and sets 0x0800,
  // keeping type and position.
  pin->pin_word = type ? static_cast<std::uint16_t>((word & ~kTypeMask) |
                                                    (*chosen << partlib::kPinTypeShift))
                       : static_cast<std::uint16_t>((word & ~kShapeMask) | (*chosen << kShapeShift));
  Completed();
}

// The body under the cursor, the coordinate origin at its top-left corner
// and pin mode, for the life of the Pin command.
class PinSession {
 public:
  // The active body is fixed once per command, so every lookup and edit in the session uses the
  // body under the cursor at entry.
  PinSession() {
    LibraryEditor& editor = Editor();
    editor.active_body = BodyUnderCursor();
    const WorldPoint origin = BodyOrigin(editor.active_body);
    editor.OriginX = static_cast<std::int16_t>(origin.x);
    editor.OriginY = static_cast<std::int16_t>(origin.y);
    editor.LastShownX = -32768;
    editor.mode = CursorMode::kPins;
    BringCursorIntoView();
  }
  PinSession(const PinSession&) = delete;
  PinSession& operator=(const PinSession&) = delete;
  // Runs on every way out of PinCommand, putting the cursor back into free mode.
  ~PinSession() {
    Editor().mode = CursorMode::kFree;
    ShowCursorAtPosition();
  }
};

}  // namespace

// The top and bottom tests come first, so corners count as top or bottom points with offsets along
// x. With y_extent 40: (25, 0) is top offset 2, (35, 40) bottom offset 3, (0, 20) left offset 2
// and (60, 20) right offset 2.
std::uint16_t PinPositionAt(std::int32_t x, std::int32_t y, std::uint16_t y_extent) {
  if (y <= 0) return Position(kTopSide, static_cast<std::uint16_t>(x / 10));
  if (y >= y_extent) return Position(kBottomSide, static_cast<std::uint16_t>(x / 10));
  return Position(x <= 0 ? kLeftSide : kRightSide, static_cast<std::uint16_t>(y / 10));
}

int FindPinAt(const CurrentPart& part, Body body, std::uint16_t position) {
  const auto& pins = part.Pins(body);
  const auto find = [&pins](std::uint16_t wanted) {
    for (std::size_t i = 0; i < pins.size(); ++i) {
      // Only the position bits are compared, and the first pin in table order wins.
      if ((pins[i].pin_word & partlib::kPinPositionMask) == wanted) return static_cast<int>(i);
    }
    return -1;
  };
  // A corner can be stored from either edge: with x_extent 60 and y_extent 40 (width 6, height 4),
  // bottom offset 6 also looks for right offset 4, and top offset 0 for left offset 0. Left and
  // right positions are looked up only as given.
  const std::uint16_t side = position >> partlib::kPinSideShift;
  const std::uint16_t offset = position & partlib::kPinOffsetMask;
  const std::uint16_t width = part.x_extent / 10;
  const std::uint16_t height = part.y_extent / 10;
  if (side == kTopSide || side == kBottomSide) {
    const std::uint16_t along = side == kTopSide ? 0 : height;
    int found = -1;
    if (offset == 0) found = find(Position(kLeftSide, along));
    if (found < 0 && offset == width) found = find(Position(kRightSide, along));
    if (found >= 0) return found;
  }
  return find(position);
}

std::string PinNameFromTyped(std::string_view typed) {
  std::string name;
  for (const char c : typed) {
    // A backslash puts the overbar bit on the character before it and is not stored itself; a
    // leading backslash has nothing to mark and is dropped, and a second one changes nothing.
    if (c == '\\') {
      if (!name.empty()) name.back() = static_cast<char>(name.back() | 0x80);
      continue;
    }
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // The limit counts stored characters, after backslashes are removed: "RST\" stores three
  // characters, the last with bit 7 set.
  if (name.size() > partlib::kPinNameLimit) name.resize(partlib::kPinNameLimit);
  return name;
}

std::string TypedPinName(std::string_view stored) {
  std::string typed;
  for (const char c : stored) {
    // Bit 7 is cleared and written out as a following backslash, the reverse of PinNameFromTyped.
    typed += static_cast<char>(c & 0x7F);
    if ((static_cast<unsigned char>(c) & 0x80) != 0) typed += '\\';
  }
  return typed;
}

void PinCommand() {
  // Without a loaded part the command only rings the bell.
  if (!Part().loaded) {
    ui::ErrorBell(ui::BellPause::kNone);
    return;
  }
  // The session lives for the whole loop; its destructor restores free cursor mode on return.
  const PinSession session;
  for (;;) {
    const ui::KeyCode key = CursorPrompt(kPinPrompt, "ADNPTS");
    switch (key) {
      case 'A':
        AddPin();
        break;
      case 'D':
        DeletePin();
        break;
      case 'N':
        NamePin();
        break;
      case 'P':
        NumberPin();
        break;
      case 'T':
        TypeOrShape(true);
        break;
      case 'S':
        TypeOrShape(false);
        break;
      // Any key other than the six handled ends the command.
      default:
        ui::ClearPrompt();
        return;
    }
  }
}

}  // namespace parsmith
