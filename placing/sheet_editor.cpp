/*
 * Edits a sheet object interactively: the sheet record is read into a SheetImage, a command loop
 * changes that image, and each change is written back into the record. Every change keeps one
 * order: Erase the drawn object from the bytes still stored, change the image, then Store, which
 * serialises the image with SheetData, resizes the record when its length differs, copies the
 * bytes in, marks the worksheet modified and redraws it. Nets lie on the sheet's left or right
 * edge, the sign of their text offset dx giving the side and dy their row, so the cursor is held
 * on an edge while the editor runs. SheetData writes the fields in the order ReadSheet reads them.
 */
#include "placing/sheet_editor.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "bytes/little_endian.h"
#include "editing/object_edits.h"
#include "editing/worksheet_drawing.h"
#include "placing/record_bytes.h"
#include "ui/key_input.h"
#include "ui/messages.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"
#include "view/viewport.h"

namespace placing {
namespace {

constexpr std::string_view kSheetMenu = "Add-NET Delete Edit Name Filename Size Zoom escape";
constexpr std::string_view kSizeMenu = "End Jump Zoom escape";
constexpr std::array<std::string_view, 4> kNetTypeItems = {
    "Input         |>", "Output        <|", "Bidirectional <>", "Unspecified   ||"};
// Matches kNetTypeItems by position: popup choice 1 (Input) gives type 2, choice 4 (Unspecified)
// gives 0.
constexpr std::array<std::uint8_t, 4> kNetTypes = {2, 1, 3, 0};
// Serves as the inset for the cursor on an edge, the minimum size in Resize, and the slack in
// NetNameFits.
constexpr std::int16_t kEdgeMargin = 10;

void Bell() { ui::ErrorBell(ui::BellPause::kNone); }

void Complain(std::string_view message) {
  ui::ShowPrompt(message);
  ui::ErrorBell(ui::BellPause::kAfterBell);
}

// The editor's working state: the record's place and its image.
struct Editing {
  // The record's position, updated whenever preparing or resizing moves it.
  worksheet::Position position = 0;
  SheetImage sheet;
  // Set by every Store, and returned to the caller as whether anything changed.
  bool changed = false;
};

void Erase(const Editing& e) {
  // Draws from the stored record, so it must run before Store replaces those bytes.
  editing::EraseObject(worksheet::FirstByte(e.position), worksheet::RecordData(e.position));
}

// Writes the image into the record (moving it when its length changes) and
// draws it.
void Store(Editing& e) {
  const std::vector<std::uint8_t> data = SheetData(e.sheet);
  if (data.size() != worksheet::DataLength(e.position)) {
    // Resizing may move the record, so the position is replaced before the bytes are copied into
    // it.
    e.position = editing::ResizeObjectOrAbandon(e.position, static_cast<std::uint16_t>(data.size()));
  }
  std::copy(data.begin(), data.end(), worksheet::RecordData(e.position).begin());
  worksheet::ListFlags().WorksheetModified = true;
  editing::DrawObject(e.position);
  view::ShowCursorAtPosition();
  e.changed = true;
}

// The cursor on the nearer vertical edge, its y inside the edge.
void HoldOnEdge(const SheetImage& s, bool right) {
  view::Viewport& view = view::View();
  view::CursorOff();
  // x goes onto the chosen edge itself: x for the left edge, x + width for the right edge.
  view.CursorX = static_cast<std::int16_t>(right ? s.x + s.width : s.x);
  // y is clamped to [y + 10, y + height - 10]; the max keeps the range non-empty for short sheets,
  // e.g. y 100 and height 12 give 110..110.
  view.CursorY = static_cast<std::int16_t>(std::clamp<int>(view.CursorY, s.y + kEdgeMargin,
                                                           std::max(s.y + kEdgeMargin, s.y + s.height - kEdgeMargin)));
  view::EnsureCursorVisible();
  view::ShowCursorAtPosition();
}

std::uint8_t AskNetType() {
  const std::uint16_t choice = ui::PopupList(kNetTypeItems, ui::LetterSelect::kOn, "Net Type");
  // A choice of 0 gives 0xFF, which the callers take as cancelled; 0xFF is not a value in
  // kNetTypes.
  return choice == 0 ? 0xFF : kNetTypes[choice - 1];
}

// A net name typed at "Net Name?"; empty when nothing fits.
std::string AskNetName(const SheetImage& sheet, std::string_view current) {
  ui::TextBuffer buffer;
  buffer.Assign(current);
  ui::EditText("Net Name?", buffer);
  // An empty name is how callers learn nothing is to change, for both a blank entry and a name too
  // long for the sheet.
  if (buffer.Length() == 0) return {};
  if (!NetNameFits(sheet, buffer.Length())) {
    Complain("<<<Name is too large to fit in sheet>>>");
    return {};
  }
  return std::string(buffer.Text());
}

void AddNetAtCursor(Editing& e) {
  const view::Viewport& view = view::View();
  // A second net cannot share the spot NetAt matches.
  if (NetAt(e.sheet, view.CursorX, view.CursorY)) {
    Complain("<<<A Net is already at this location>>>");
    return;
  }
  const std::string name = AskNetName(e.sheet, {});
  if (name.empty()) return;
  const std::uint8_t type = AskNetType();
  if (type == 0xFF) return;
  // Checked only after both questions are answered and before Erase, so a refusal leaves the
  // record and its drawing as they were.
  if (e.sheet.nets.size() >= kNetLimit) {
    Complain("<<<There is a limit of 255 Nets per sheet>>>");
    return;
  }
  Erase(e);
  // AddNet's result is ignored because the limit was checked just above.
  AddNet(e.sheet, view.CursorX, view.CursorY, type, name);
  Store(e);
}

std::optional<std::size_t> NetOrComplain(const Editing& e) {
  const std::optional<std::size_t> net = NetAt(e.sheet, view::View().CursorX, view::View().CursorY);
  if (!net) Complain("<<<Net was not found at this location>>>");
  return net;
}

void EditNet(Editing& e) {
  const std::optional<std::size_t> index = NetOrComplain(e);
  if (!index) return;
  // Changes go into a copy, so an escaped question leaves the net untouched.
  SheetNet net = e.sheet.nets[*index];
  switch (ui::PopupList({"Name", "Type"}, ui::LetterSelect::kOn, "Edit Net")) {
    case 1: {
      const std::string name = AskNetName(e.sheet, net.name);
      if (name.empty()) return;
      net.name = name;
      break;
    }
    case 2: {
      const std::uint8_t type = AskNetType();
      if (type == 0xFF) return;
      net.type = type;
      break;
    }
    default:
      return;
  }
  Erase(e);
  // The net is removed and added again at the cursor, where NetAt found it. This recomputes dx
  // from the new name's length, which a right-edge net needs.
  e.sheet.nets.erase(e.sheet.nets.begin() + static_cast<std::ptrdiff_t>(*index));
  AddNet(e.sheet, view::View().CursorX, view::View().CursorY, net.type, net.name);
  Store(e);
}

// field selects which string of the image is edited, so one routine serves both the sheet name and
// the file name.
void EditName(Editing& e, std::string SheetImage::*field, std::string_view prompt,
              bool empty_enter_allowed) {
  ui::TextBuffer buffer;
  buffer.Assign(e.sheet.*field);
  ui::EditText(prompt, buffer);
  // An empty buffer changes nothing on Escape; an empty Enter clears the field only where
  // empty_enter_allowed is set (the sheet name, not the file name).
  if (buffer.Length() == 0 && (buffer.Escaped() || !empty_enter_allowed)) return;
  Erase(e);
  e.sheet.*field = std::string(buffer.Text());
  Store(e);
}

void Resize(Editing& e) {
  view::Viewport& view = view::View();
  // The image and the cursor are saved so that Escape can restore both.
  const SheetImage old = e.sheet;
  const std::int16_t old_x = view.CursorX;
  const std::int16_t old_y = view.CursorY;
  // The cursor starts on the bottom-right corner, and every handled cursor command then resizes
  // the sheet to reach it.
  view::CursorOff();
  view.CursorX = static_cast<std::int16_t>(e.sheet.x + e.sheet.width);
  view.CursorY = static_cast<std::int16_t>(e.sheet.y + e.sheet.height);
  view::EnsureCursorVisible();
  view::ShowCursorAtPosition();
  ui::ShowPrompt(kSizeMenu);
  for (;;) {
    ui::KeyCode key = ui::GetKey();
    if (key == ui::kKeyEnter) key = ui::SubCommandMenu(kSizeMenu);
    const ui::CommandKeyResult keys = ui::CommandKeys(key, kSizeMenu);
    if (keys.handled) {
      Erase(e);
      int width = view.CursorX - e.sheet.x;
      int height = view.CursorY - e.sheet.y;
      // A cursor at or left of the sheet's x gives width 10, and the cursor moves to that corner;
      // height is handled the same way.
      if (width <= 0) {
        width = kEdgeMargin;
        view.CursorX = static_cast<std::int16_t>(e.sheet.x + kEdgeMargin);
      }
      if (height <= 0) {
        height = kEdgeMargin;
        view.CursorY = static_cast<std::int16_t>(e.sheet.y + kEdgeMargin);
      }
      e.sheet.width = static_cast<std::int16_t>(width);
      e.sheet.height = static_cast<std::int16_t>(height);
      Store(e);
      continue;
    }
    if (key == 0) continue;
    if (key == 'E') break;
    if (key == ui::kKeyEsc) {
      // Store writes the saved image back and sets changed, even when the bytes end up as they
      // started.
      e.sheet = old;
      Store(e);
      view.CursorX = old_x;
      view.CursorY = old_y;
      const bool outside_x = old_x < view.WindowXMin || old_x > view.WindowXMax;
      const bool outside_y = old_y < view.WindowYMin || old_y > view.WindowYMax;
      // A cursor put back outside the window needs the view recomputed along that axis; otherwise
      // a redraw is enough.
      if (outside_x || outside_y) {
        view::RecomputeView(outside_x, outside_y);
      } else {
        view::RedrawWorksheet();
      }
      break;
    }
    Bell();
  }
  ui::ShowPrompt(kSheetMenu);
}

}  // namespace

std::optional<SheetImage> ReadSheet(std::span<const std::uint8_t> data) {
  // Data shorter than the fixed fields up to the file name gives nothing.
  if (data.size() < worksheet::sheet::kFileName) return std::nullopt;
  SheetImage sheet;
  sheet.x = bytes::ReadSignedWord(data, worksheet::sheet::kX);
  sheet.y = bytes::ReadSignedWord(data, worksheet::sheet::kY);
  sheet.width = bytes::ReadSignedWord(data, worksheet::sheet::kWidth);
  sheet.height = bytes::ReadSignedWord(data, worksheet::sheet::kHeight);
  const std::uint8_t count = data[worksheet::sheet::kNetCount];
  const worksheet::CountedText file = worksheet::CountedTextAt(data, worksheet::sheet::kFileName);
  if (!file.present) return std::nullopt;
  const worksheet::CountedText name = worksheet::CountedTextAt(data, file.next);
  if (!name.present) return std::nullopt;
  sheet.file_name = file.text;
  sheet.name = name.text;
  std::size_t at = name.next;
  for (std::uint8_t i = 0; i < count; ++i) {
    // Each of the count nets needs its fixed fields before the name; a count larger than the data
    // allows gives nothing.
    if (at + worksheet::sheet::kNetName > data.size()) return std::nullopt;
    SheetNet net;
    net.dx = bytes::ReadSignedWord(data, at + worksheet::sheet::kNetTextDx);
    net.dy = bytes::ReadSignedWord(data, at + worksheet::sheet::kNetTextDy);
    net.type = data[at + worksheet::sheet::kNetType];
    const worksheet::CountedText text = worksheet::CountedTextAt(data, at + worksheet::sheet::kNetName);
    if (!text.present) return std::nullopt;
    net.name = text.text;
    at = text.next;
    sheet.nets.push_back(std::move(net));
  }
  return sheet;
}

std::vector<std::uint8_t> SheetData(const SheetImage& sheet) {
  RecordBytes record;
  // Widths go in as 16-bit words and names through Text, which cuts them to 255 characters so each
  // fits its length byte.
  record.Word(sheet.x).Word(sheet.y).Word(sheet.width).Word(sheet.height);
  // The net count is one byte; AddNet keeps the list within kNetLimit, which is 255.
  record.Byte(static_cast<int>(sheet.nets.size())).Text(sheet.file_name).Text(sheet.name);
  for (const SheetNet& net : sheet.nets) record.Word(net.dx).Word(net.dy).Byte(net.type).Text(net.name);
  return record.data;
}

std::optional<std::size_t> NetAt(const SheetImage& sheet, std::int16_t cx, std::int16_t cy) {
  for (std::size_t i = 0; i < sheet.nets.size(); ++i) {
    const SheetNet& net = sheet.nets[i];
    // AddNet stores dy as cy - y + 4, so a net matches on its own row: a sheet at y 100 with a net
    // added at cursor y 130 gets dy 34, and 130 + 4 equals 100 + 34.
    if (cy + 4 != sheet.y + net.dy) continue;
    // A left-edge net (dx > 0) matches only with the cursor exactly on x; a right-edge net (dx <
    // 0) matches anywhere right of x.
    if ((net.dx > 0 && cx == sheet.x) || (net.dx < 0 && cx > sheet.x)) return i;
  }
  return std::nullopt;
}

bool NetNameFits(const SheetImage& sheet, std::size_t length) {
  // Eight units per character with 10 to spare, e.g. width 90 takes names of up to 10 characters
  // (80 <= 80).
  return static_cast<int>(8 * length) <= sheet.width - 10;
}

bool AddNet(SheetImage& sheet, std::int16_t cx, std::int16_t cy, std::uint8_t type,
            std::string_view name) {
  if (sheet.nets.size() >= kNetLimit) return false;
  SheetNet net;
  // On the left edge the text starts 11 units inside; otherwise it ends 10 units left of the right
  // edge, e.g. "CLK" gives dx -34.
  net.dx = static_cast<std::int16_t>(cx == sheet.x ? 11 : -(8 * static_cast<int>(name.size()) + 10));
  net.dy = static_cast<std::int16_t>(cy - sheet.y + 4);
  net.type = type;
  net.name = std::string(name.substr(0, 255));
  sheet.nets.push_back(std::move(net));
  return true;
}

SheetEditResult EditSheet(worksheet::Position position) {
  Editing e;
  // Preparing may move the record, so every later step uses the position it returns.
  e.position = editing::PrepareForEditOrAbandon(position);
  const std::optional<SheetImage> image = ReadSheet(worksheet::RecordData(e.position));
  // A record that cannot be read is left alone and reported as unchanged.
  if (!image) return {e.position, false};
  e.sheet = *image;
  view::Viewport& view = view::View();
  // The right edge is chosen when the cursor is at or right of the sheet's middle.
  HoldOnEdge(e.sheet, !(e.sheet.x + e.sheet.width / 2 > view.CursorX));
  ui::ShowPrompt(kSheetMenu);
  for (;;) {
    ui::KeyCode key = ui::GetKey();
    if (key == ui::kKeyEnter) key = ui::SubCommandMenu(kSheetMenu);
    const std::int16_t before_x = view.CursorX;
    // F and J skip the shared command keys: F reaches Filename in the switch, and J, which this
    // menu lacks, reaches the bell.
    if (key != 'F' && key != 'J') {
      const ui::CommandKeyResult keys = ui::CommandKeys(key, kSheetMenu);
      if (keys.handled) {
        // After a cursor command the side is chosen anew: the side the cursor moved toward, or,
        // with x unchanged, right unless the cursor is on the left edge.
        const bool right = view.CursorX == before_x ? before_x != e.sheet.x : view.CursorX > before_x;
        HoldOnEdge(e.sheet, right);
        continue;
      }
    }
    switch (key) {
      case 0:
        continue;
      case ui::kKeyEsc:
        ui::ClearPrompt();
        return {e.position, e.changed};
      case 'A':
        AddNetAtCursor(e);
        break;
      case 'D': {
        const std::optional<std::size_t> index = NetOrComplain(e);
        if (index) {
          Erase(e);
          e.sheet.nets.erase(e.sheet.nets.begin() + static_cast<std::ptrdiff_t>(*index));
          Store(e);
        }
        break;
      }
      case 'E':
        EditNet(e);
        break;
      case 'N':
        EditName(e, &SheetImage::name, "Sheet Name?", true);
        break;
      case 'F':
        EditName(e, &SheetImage::file_name, "Filename?", false);
        break;
      case 'S':
        Resize(e);
        break;
      default:
        Bell();
        break;
    }
    ui::ShowPrompt(kSheetMenu);
  }
}

}  // namespace placing
