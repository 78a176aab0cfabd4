#include "changing/edit_command.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bytes/little_endian.h"
#include "changing/record_walk.h"
#include "editing/object_edits.h"
#include "editing/title_block.h"
#include "editing/worksheet_drawing.h"
#include "editing/worksheet_size.h"
#include "ui/key_input.h"
#include "ui/messages.h"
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

constexpr std::string_view kEditMenu = "Edit Find Jump Zoom escape";

constexpr std::uint8_t Kind(ObjectKind kind) { return static_cast<std::uint8_t>(kind); }

// A record's fixed fields and its one counted text, as an editor changes
// them.
struct TextRecord {
  std::vector<std::uint8_t> fields;  // the bytes before the text
  std::string text;
};

TextRecord ReadTextRecord(Position p, std::size_t text_at) {
  const std::span<const std::uint8_t> data = worksheet::RecordData(p);
  TextRecord r;
  r.fields.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(text_at, data.size())));
  r.fields.resize(text_at, 0);
  const worksheet::CountedText text = worksheet::CountedTextAt(data, text_at);
  if (text.present) r.text = std::string(text.text);
  return r;
}

// Erases the object, stores the record (resized when its length changes,
// which moves it to the end of the list) and draws it; the new position.
Position StoreTextRecord(Position p, const TextRecord& r) {
  editing::EraseObject(worksheet::FirstByte(p), worksheet::RecordData(p));
  std::vector<std::uint8_t> data = r.fields;
  data.push_back(static_cast<std::uint8_t>(r.text.size()));
  data.insert(data.end(), r.text.begin(), r.text.end());
  if (data.size() != worksheet::DataLength(p)) {
    p = editing::ResizeObjectOrAbandon(p, static_cast<std::uint16_t>(data.size()));
  }
  std::copy(data.begin(), data.end(), worksheet::RecordData(p).begin());
  worksheet::ListState& flags = worksheet::ListFlags();
  flags.WorksheetModified = true;
  flags.LastPlacedObject.reset();
  editing::DrawObject(p);
  view::ShowCursorAtPosition();
  return p;
}

// The text edited on the prompt line from its current value; nothing when
// the answer is empty.
std::optional<std::string> AskName(std::string_view prompt, const std::string& current) {
  ui::TextBuffer buffer;
  const std::size_t n = std::min<std::size_t>(current.size(), 125);
  buffer.bytes[0] = static_cast<std::uint8_t>(n);
  std::copy_n(current.begin(), n, buffer.bytes.begin() + 1);
  ui::EditText(prompt, buffer);
  ui::ClearPrompt();
  if (buffer.Length() == 0) return std::nullopt;
  return std::string(buffer.Text());
}

std::uint16_t Word(const std::vector<std::uint8_t>& fields, std::size_t at) {
  return bytes::ReadWord(fields, at);
}
void SetWord(std::vector<std::uint8_t>& fields, std::size_t at, std::uint16_t value) {
  bytes::WriteWord(fields, at, value);
}

// --- module port -------------------------------------------------------------

constexpr std::uint16_t kTypeBits = worksheet::port::kInput | worksheet::port::kOutput;
constexpr std::uint16_t kStyleBits = worksheet::port::kLeftPointing | worksheet::port::kRightPointing;

constexpr std::array<std::uint16_t, 4> kPortTypes = {
    worksheet::port::kInput, worksheet::port::kOutput, kTypeBits, 0};
constexpr std::array<std::string_view, 4> kPortTypeNames = {"Input         |>", "Output        <|",
                                                           "Bidirectional <>", "Unspecified   ||"};
constexpr std::array<std::uint16_t, 4> kPortStyles = {
    worksheet::port::kRightPointing, worksheet::port::kLeftPointing, kStyleBits, 0};

std::string_view TypeName(std::uint16_t shape) {
  for (std::size_t i = 0; i < kPortTypes.size(); ++i) {
    if ((shape & kTypeBits) == kPortTypes[i]) {
      const std::string_view name = kPortTypeNames[i];
      return name.substr(0, name.find(' '));
    }
  }
  return {};
}

// --- power -----------------------------------------------------------------

constexpr std::uint8_t kPowerTypeBits = 0x03;
constexpr std::uint8_t kPowerSideBits = 0x0C;

}  // namespace

std::uint16_t PortBodyLength(std::size_t n) {
  if (n <= 3) return 30;
  return static_cast<std::uint16_t>((8 * n + 13) / 10 * 10);
}

bool EditPort(Position p) {
  bool changed = false;
  for (;;) {
    const std::uint16_t item = ui::PopupList({"Name", "Type", "Style"}, ui::LetterSelect::kOn,
                                             "Edit Module Port");
    if (item == 0) return changed;
    TextRecord r = ReadTextRecord(p, worksheet::port::kName);
    std::uint16_t shape = Word(r.fields, worksheet::port::kShape);
    if (item == 1) {
      if (const auto name = AskName("Module Port Name?", r.text)) r.text = *name;
    } else {
      const std::string title = std::string(item == 2 ? "Module Port Type " : "Module Port Style ") +
                                std::string(TypeName(shape));
      const std::uint16_t choice =
          item == 2 ? ui::PopupList({kPortTypeNames[0], kPortTypeNames[1], kPortTypeNames[2], kPortTypeNames[3]},
                                    ui::LetterSelect::kOn, title)
                    : ui::PopupList({"Right pointing  ", "Left pointing   ", "Both pointing   ",
                                     "Neither pointing"},
                                    ui::LetterSelect::kOn, title);
      if (choice != 0 && item == 2) shape = static_cast<std::uint16_t>((shape & ~kTypeBits) | kPortTypes[choice - 1]);
      if (choice != 0 && item == 3) shape = static_cast<std::uint16_t>((shape & ~kStyleBits) | kPortStyles[choice - 1]);
    }
    if (r.text.empty()) continue;
    shape = static_cast<std::uint16_t>((shape & (kTypeBits | kStyleBits)) | PortBodyLength(r.text.size()));
    SetWord(r.fields, worksheet::port::kShape, shape);
    p = StoreTextRecord(p, r);
    changed = true;
  }
}

bool EditLabelText(Position p) {
  const bool label = worksheet::KindOf(worksheet::FirstByte(p)) == Kind(ObjectKind::kLabel);
  bool changed = false;
  for (;;) {
    const std::uint16_t item = ui::PopupList({"Name", "Orientation", "Larger", "Smaller"},
                                             ui::LetterSelect::kOn, label ? "Edit Label" : "Edit Text");
    if (item == 0) return changed;
    TextRecord r = ReadTextRecord(p, worksheet::text::kText);
    const std::int32_t size = static_cast<std::int16_t>(Word(r.fields, worksheet::text::kSize));
    std::int32_t magnitude = std::abs(size);
    std::int32_t sign = size < 0 ? -1 : 1;
    switch (item) {
      case 1:
        if (const auto name = AskName("Name?", r.text)) r.text = *name;
        break;
      case 2: {
        const std::uint16_t choice =
            ui::PopupList({"Horizontal", "Vertical"}, ui::LetterSelect::kOn, "Orientation");
        if (choice != 0) sign = choice == 1 ? 1 : -1;
        break;
      }
      case 3:
        if (magnitude <= 254) ++magnitude;
        break;
      default:
        if (magnitude > 1) --magnitude;
        break;
    }
    if (r.text.empty()) continue;
    SetWord(r.fields, worksheet::text::kSize, static_cast<std::uint16_t>(sign * magnitude));
    p = StoreTextRecord(p, r);
    changed = true;
  }
}

bool EditPower(Position p) {
  bool changed = false;
  for (;;) {
    const std::uint16_t item =
        ui::PopupList({"Name", "Type", "Orientation"}, ui::LetterSelect::kOn, "Edit Power");
    if (item == 0) return changed;
    TextRecord r = ReadTextRecord(p, worksheet::power::kValue);
    std::uint8_t& style = r.fields[worksheet::power::kStyle];
    if (item == 1) {
      if (const auto name = AskName("Power Name?", r.text)) r.text = *name;
    } else if (item == 2) {
      const std::uint16_t choice = ui::PopupList({"Circle", "Arrow", "Bar", "Wave"},
                                                 ui::LetterSelect::kOn, "Type of Power Symbol");
      if (choice != 0) style = static_cast<std::uint8_t>((style & ~kPowerTypeBits) | (choice - 1));
    } else {
      const std::uint16_t choice = ui::PopupList({"Top", "Bottom", "Left", "Right"},
                                                 ui::LetterSelect::kOn, "Orientation of Power Value");
      if (choice != 0) {
        style = static_cast<std::uint8_t>((style & ~kPowerSideBits) |
                                          ((choice - 1) << worksheet::power::kSideShift));
      }
    }
    if (r.text.empty()) continue;
    p = StoreTextRecord(p, r);
    changed = true;
  }
}

bool InTitleBlock(std::int32_t x, std::int32_t y) {
  const std::span<const std::uint8_t> header = worksheet::HeaderData();
  if ((header[worksheet::kHeaderSizeByte] & worksheet::kNoTitleBlock) != 0) return false;
  const worksheet::SheetGeometry& sheet = worksheet::CurrentSheet();
  std::int32_t top = sheet.MaxY - (worksheet::HeaderTextOf(header.data(), worksheet::kHeaderTitle).empty() ? 63 : 91);
  for (std::size_t line = 0; line < 4; ++line) {
    if (!worksheet::HeaderTextOf(header.data(), worksheet::HeaderAddress(line)).empty()) top -= 12;
  }
  return y >= top && x >= sheet.MaxX - 359;
}

void EditCommand() {
  const view::Viewport& view = view::View();
  bool changed = false;
  ui::ShowPrompt(kEditMenu);
  for (;;) {
    ui::KeyCode key = ui::GetKey();
    if (key == ui::kKeyEnter) key = ui::SubCommandMenu(kEditMenu);
    if (ui::CommandKeys(key, kEditMenu).handled) continue;
    if (key == ui::kKeyEsc) break;
    if (key != 'E') {
      if (key != 0) ui::ErrorBell(ui::BellPause::kNone);
      continue;
    }
    if (InTitleBlock(view.CursorX, view.CursorY)) {
      changed = editing::EditTitleBlock() || changed;
      ui::ShowPrompt(kEditMenu);
      continue;
    }
    std::optional<Position> found;
    const worksheet::HitRectangle point = worksheet::PointRectangle(view.CursorX, view.CursorY);
    ForEachRecord([&](Position p) {
      if (found) return;
      const std::uint8_t first = worksheet::FirstByte(p);
      if (!worksheet::IsVisible(first)) return;
      switch (static_cast<ObjectKind>(worksheet::KindOf(first))) {
        case ObjectKind::kModulePort:
        case ObjectKind::kLabel:
        case ObjectKind::kText:
        case ObjectKind::kPower:
          if (worksheet::HitTest(p, point)) found = p;
          break;
        default:
          break;
      }
    });
    if (!found) {
      ui::ShowNotice(kNothingToEdit);
      ui::ShowPrompt(kEditMenu);
      continue;
    }
    const Position p = editing::PrepareForEditOrAbandon(*found);
    switch (static_cast<ObjectKind>(worksheet::KindOf(worksheet::FirstByte(p)))) {
      case ObjectKind::kModulePort:
        changed = EditPort(p) || changed;
        break;
      case ObjectKind::kPower:
        changed = EditPower(p) || changed;
        break;
      default:
        changed = EditLabelText(p) || changed;
        break;
    }
    ui::ShowPrompt(kEditMenu);
  }
  ui::ClearPrompt();
  if (changed) view::RedrawWorksheet();
  if (worksheet::ListFlags().WorksheetModified) editing::RefreshDate();
}

}  // namespace changing
