/*
 * Runs the Edit command: it finds the title block area or the first editable object under the
 * cursor and passes it to the editor for its kind. Each editor loops over a popup menu until Esc
 * and reads the record again on every round. TextRecord carries the fixed fields and one counted
 * text for ports, labels, texts and power objects; PartCopy carries the texts, offsets and device
 * letter of a part. StoreTextRecord and RebuildPart erase the old picture, resize the record when
 * needed, copy the bytes in and draw it again. Since resizing can move a record, every caller
 * replaces its Position with the one returned. Editors report whether anything changed, so
 * EditCommand redraws the whole worksheet only once.
 */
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
#include "editing/part_drawing.h"
#include "editing/part_symbol.h"
#include "editing/title_block.h"
#include "editing/worksheet_drawing.h"
#include "editing/worksheet_size.h"
#include "placing/get_command.h"
#include "placing/sheet_editor.h"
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
  // Always exactly text_at bytes long. When the record is shorter, the missing bytes are zeros.
  std::vector<std::uint8_t> fields;  // the bytes before the text
  std::string text;
};

// Example: with a 5-byte record and text_at 8, the 5 bytes are copied, 3 zeros are added, and the
// text is left empty because no counted text is found there.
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
  // The new layout is the fields, then one count byte, then the text bytes.
  data.push_back(static_cast<std::uint8_t>(r.text.size()));
  data.insert(data.end(), r.text.begin(), r.text.end());
  // The record is resized only when its length changes, so a same-length edit keeps its position.
  if (data.size() != worksheet::DataLength(p)) {
    p = editing::ResizeObjectOrAbandon(p, static_cast<std::uint16_t>(data.size()));
  }
  // The bytes are copied only after any resize, into the data at the position that was returned.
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
// The text edited on the prompt line from its current value (at most 125
// characters are offered).
ui::TextBuffer EditedText(std::string_view prompt, const std::string& current) {
  ui::TextBuffer buffer;
  // The buffer holds a count byte followed by the text. A current value of 200 characters is
  // offered as its first 125.
  const std::size_t n = std::min<std::size_t>(current.size(), 125);
  buffer.bytes[0] = static_cast<std::uint8_t>(n);
  std::copy_n(current.begin(), n, buffer.bytes.begin() + 1);
  ui::EditText(prompt, buffer);
  ui::ClearPrompt();
  return buffer;
}

std::optional<std::string> AskName(std::string_view prompt, const std::string& current) {
  const ui::TextBuffer buffer = EditedText(prompt, current);
  // An empty answer gives nothing, so the caller keeps the old text.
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
// Port shape bits for the arrow style. PortBodyLength supplies the remaining bits of the shape
// word.
constexpr std::uint16_t kStyleBits = worksheet::port::kLeftPointing | worksheet::port::kRightPointing;

// These arrays run in parallel with kPortTypeNames, so menu item n takes entry n - 1.
// Bidirectional sets both type bits and Unspecified sets neither.
constexpr std::array<std::uint16_t, 4> kPortTypes = {
    worksheet::port::kInput, worksheet::port::kOutput, kTypeBits, 0};
constexpr std::array<std::string_view, 4> kPortTypeNames = {"Input         |>", "Output        <|",
                                                           "Bidirectional <>", "Unspecified   ||"};
constexpr std::array<std::uint16_t, 4> kPortStyles = {
    worksheet::port::kRightPointing, worksheet::port::kLeftPointing, kStyleBits, 0};

// The name is cut at its first space, so "Bidirectional <>" gives "Bidirectional". The four
// entries cover every combination of the two type bits.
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
// The power style byte uses its low two bits for the symbol type and these two bits for the side
// where the value is drawn.
constexpr std::uint8_t kPowerSideBits = 0x0C;

// --- part ------------------------------------------------------------------

namespace part = worksheet::part;

// The texts of a part as its editor changes them.
struct PartText {
  std::string text;
  std::int16_t dx = 0;
  std::int16_t dy = 0;
};
struct PartCopy {
  PartText reference;
  PartText value;
  std::array<PartText, part::kFieldCount> fields;
  // Only split off for packages of more than one device.
  char device_letter = 0;  // removed from the reference while editing, 0 for none
};

// For a multi-device package, the last character of the reference is the device letter: "U3B"
// becomes "U3" plus 'B'. When the record has no fields, every field stays empty with zero offsets.
PartCopy CopyOfPart(Position p, std::uint8_t parts_per_package) {
  const std::span<const std::uint8_t> data = worksheet::RecordData(p);
  const editing::PartTexts texts = editing::TextsOfPart(data);
  PartCopy copy;
  copy.reference = {std::string(texts.reference), bytes::ReadSignedWord(data, part::kReferenceDx),
                    bytes::ReadSignedWord(data, part::kReferenceDy)};
  copy.value = {std::string(texts.value), bytes::ReadSignedWord(data, part::kValueDx),
                bytes::ReadSignedWord(data, part::kValueDy)};
  if (parts_per_package > 1 && !copy.reference.text.empty()) {
    copy.device_letter = copy.reference.text.back();
    copy.reference.text.pop_back();
  }
  for (std::size_t i = 0; i < part::kFieldCount; ++i) {
    if (!texts.fields_present) break;
    copy.fields[i] = {std::string(texts.fields[i]), texts.field_dx[i], texts.field_dy[i]};
  }
  return copy;
}

// Where field i's offsets lie in a part record that holds its fields.
std::optional<std::size_t> FieldOffsetAt(Position p, std::size_t field) {
  // Returns nothing when the record has no fields or any counted text before field i cannot be
  // read.
  const std::span<const std::uint8_t> data = worksheet::RecordData(p);
  if ((bytes::ReadWord(data, part::kPlacementFlags) & part::kFieldsPresent) == 0) return std::nullopt;
  const worksheet::CountedText reference = worksheet::CountedTextAt(data, part::kReference);
  if (!reference.present) return std::nullopt;
  const worksheet::CountedText value = worksheet::CountedTextAt(data, reference.next);
  if (!value.present) return std::nullopt;
  // Field i's offsets follow the value. Each earlier field takes 4 offset bytes plus its counted
  // text, so field 2 starts after two such entries.
  std::size_t at = value.next;
  for (std::size_t i = 0; i < field; ++i) {
    // The `+ 4` skips the field's dx and dy words to reach its text.
    const worksheet::CountedText text = worksheet::CountedTextAt(data, at + 4);
    if (!text.present) return std::nullopt;
    at = text.next;
  }
  return at;
}

void PushCounted(std::vector<std::uint8_t>& data, const std::string& text) {
  // The count is one byte, so longer texts are cut at 255 characters.
  const std::size_t n = std::min<std::size_t>(text.size(), 255);
  data.push_back(static_cast<std::uint8_t>(n));
  data.insert(data.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

void PushWord(std::vector<std::uint8_t>& data, std::int16_t value) {
  // Stored as a little-endian 16-bit word: low byte first.
  data.push_back(static_cast<std::uint8_t>(value & 0xFF));
  data.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The record made again from the copy: the first 24 bytes kept, the
// reference (with its device letter) and the value, and the 8 fields when
// any of them holds a text, which bit 14 then tells. It moves to the end of
// the list and is drawn; the new position.
Position RebuildPart(Position p, const PartCopy& copy) {
  const std::span<const std::uint8_t> old = worksheet::RecordData(p);
  // Everything before the reference is kept as it is, including position, flags and symbol data.
  std::vector<std::uint8_t> data(old.begin(), old.begin() + part::kReference);
  bool fields = false;
  // The fields-present flag follows whether any field holds text. Clearing every field text
  // therefore drops the whole field block.
  for (const PartText& f : copy.fields) fields = fields || !f.text.empty();
  std::uint16_t flags = bytes::ReadWord(data, part::kPlacementFlags);
  flags = fields ? (flags | part::kFieldsPresent) : (flags & ~part::kFieldsPresent);
  bytes::WriteWord(data, part::kPlacementFlags, flags);
  bytes::WriteSignedWord(data, part::kReferenceDx, copy.reference.dx);
  bytes::WriteSignedWord(data, part::kReferenceDy, copy.reference.dy);
  bytes::WriteSignedWord(data, part::kValueDx, copy.value.dx);
  bytes::WriteSignedWord(data, part::kValueDy, copy.value.dy);
  std::string reference = copy.reference.text;
  if (copy.device_letter != 0) reference.push_back(copy.device_letter);
  PushCounted(data, reference);
  PushCounted(data, copy.value.text);
  // When any field has text, every field is written, including empty ones, which get a count of 0.
  if (fields) {
    for (const PartText& f : copy.fields) {
      PushWord(data, f.dx);
      PushWord(data, f.dy);
      PushCounted(data, f.text);
    }
  }
  // The record is resized even when its length is unchanged.
  p = editing::ResizeObjectOrAbandon(p, static_cast<std::uint16_t>(data.size()));
  std::copy(data.begin(), data.end(), worksheet::RecordData(p).begin());
  worksheet::ListState& list = worksheet::ListFlags();
  list.WorksheetModified = true;
  list.LastPlacedObject.reset();
  editing::DrawObject(p);
  view::ShowCursorAtPosition();
  return p;
}

void ErasePart(Position p) { editing::EraseObject(worksheet::FirstByte(p), worksheet::RecordData(p)); }

// Name and Visible of one text of a part; true when the text or its
// visibility changed (the part is erased then, for the rebuild to draw).
void StoreOffset(Position p, std::optional<std::size_t> at, const PartText& text) {
  // Nothing is written for a field the record does not yet hold, or when the offsets would run
  // past the end of the record.
  if (!at) return;
  const std::span<std::uint8_t> data = worksheet::RecordData(p);
  if (*at + 4 > data.size()) return;
  bytes::WriteSignedWord(data, *at, text.dx);
  bytes::WriteSignedWord(data, *at + 2, text.dy);
}

// Location: the cursor, hidden and in steps of one unit, starts at the
// part's corner, and every move shifts the text by as much, its box shown
// inverted. P keeps the new place, Esc the old one. The part is then erased
// as it was drawn before, for the rebuild to draw it anew.
void MoveText(Position p, PartText& text, std::optional<std::size_t> at) {
  // The cursor's step, place and visibility are saved and put back at the end, so moving a text
  // does not move the user's cursor.
  view::Viewport& v = view::View();
  const std::uint16_t step = v.CursorStep;
  const std::int16_t cursor_x = v.CursorX, cursor_y = v.CursorY;
  const bool shown = v.CursorShown;
  const std::span<const std::uint8_t> data = worksheet::RecordData(p);
  // A copy of the record as it was drawn, used at the end to erase that exact picture after the
  // offsets have changed.
  const std::vector<std::uint8_t> before(data.begin(), data.end());
  const PartText old = text;
  v.CursorStep = 1;
  v.CursorX = bytes::ReadSignedWord(data, part::kX);
  v.CursorY = bytes::ReadSignedWord(data, part::kY);
  v.CursorShown = false;
  view::CursorOff();
  constexpr std::string_view kMenu = "Place Find Jump Zoom escape";
  ui::ShowPrompt(kMenu);
  // Highlighting the part fields toggles them: the first call shows the box and a second call at
  // the same offsets removes it.
  editing::HighlightPartFields(worksheet::RecordData(p));
  for (;;) {
    ui::KeyCode key = ui::GetKey();
    if (key == ui::kKeyEnter) key = ui::SubCommandMenu(kMenu);
    const std::int16_t x = v.CursorX, y = v.CursorY;
    const ui::CommandKeyResult result = ui::CommandKeys(key, kMenu);
    if (result.handled) {
      // Keys that leave the cursor where it was, such as a zoom that keeps position, do not move
      // the text.
      if (v.CursorX == x && v.CursorY == y) continue;
      // When the command keys redrew the screen, the highlight is already gone; otherwise it is
      // removed here before the text moves.
      if (!result.redrawn) editing::HighlightPartFields(worksheet::RecordData(p));
      // The text moves by exactly the cursor's move: going from x 100 to 103 adds 3 to dx.
      text.dx = static_cast<std::int16_t>(text.dx + v.CursorX - x);
      text.dy = static_cast<std::int16_t>(text.dy + v.CursorY - y);
      // The new offsets go into the record so the next highlight shows the text at its new place.
      StoreOffset(p, at, text);
      editing::HighlightPartFields(worksheet::RecordData(p));
      continue;
    }
    if (key == 'P' || key == ui::kKeyEsc) {
      editing::HighlightPartFields(worksheet::RecordData(p));
      if (key == ui::kKeyEsc) text = old;
      break;
    }
    if (key != 0) ui::ErrorBell(ui::BellPause::kNone);
  }
  // The old picture is erased here, so the caller's rebuild draws the part only once.
  editing::EraseObject(worksheet::FirstByte(p), before);
  StoreOffset(p, at, text);
  ui::ClearPrompt();
  v.CursorStep = step;
  v.CursorX = cursor_x;
  v.CursorY = cursor_y;
  v.CursorShown = shown;
  view::ShowCursorAtPosition();
}

// Name, Location and Visible of one text of a part, whose offsets lie at
// `at` in the record (nothing for fields the record does not hold yet);
// true when the text, its place or its visibility changed (the part is
// erased then, for the rebuild to draw).
bool EditPartText(Position p, std::string_view title, PartText& text, std::optional<std::size_t> at,
                  std::uint16_t hidden_bit) {
  // The part is erased only at the first change, while the screen still shows its old picture.
  // Later changes only update the copy or the record.
  bool changed = false;
  for (;;) {
    const std::uint16_t item =
        hidden_bit != 0
            ? ui::PopupList({"Name", "Location", "Visible"}, ui::LetterSelect::kOn, title)
            : ui::PopupList({"Name", "Location"}, ui::LetterSelect::kOn, title);
    if (item == 0) return changed;
    if (item == 1) {
      const ui::TextBuffer buffer = EditedText(std::string(title) + "?", text.text);
      // Only Esc cancels the edit. An empty answer is accepted and clears the text.
      if (buffer.Escaped()) continue;
      if (!changed) ErasePart(p);
      text.text = std::string(buffer.Text());
      changed = true;
      continue;
    }
    if (item == 2) {
      // The part was erased by an earlier change. It is drawn again because MoveText needs the
      // current picture for its highlights and final erase.
      if (changed) editing::DrawObject(p);  // erased by an earlier change: shown again to move
      MoveText(p, text, at);
      changed = true;
      continue;
    }
    const std::uint8_t answer = ui::AskYes("Field Is Visible?");
    if (answer == ui::kAnswerEsc) continue;
    const std::span<std::uint8_t> data = worksheet::RecordData(p);
    const std::uint16_t flags = bytes::ReadWord(data, part::kPlacementFlags);
    // Answer 1 (yes) clears the hidden bit and any other answer sets it. The new flags go straight
    // into the record, and RebuildPart keeps them.
    const std::uint16_t wanted = answer == 1 ? (flags & ~hidden_bit) : (flags | hidden_bit);
    if (wanted == flags) continue;
    if (!changed) ErasePart(p);
    bytes::WriteWord(data, part::kPlacementFlags, wanted);
    changed = true;
  }
}

// Orientation keys until Esc: each change erases the part, puts the
// reference and value back at their default places and draws it again.
bool EditOrientation(Position p, bool has_convert) {
  // Changes the part's orientation in place without a rebuild. Each change erases the part, writes
  // the new flags, resets the reference and value offsets and draws the part again.
  const std::string_view menu = has_convert
                                    ? "Rotate Convert Normal Up Over Down Mirror Zoom escape"
                                    : "Rotate Normal Up Over Down Mirror Zoom escape";
  bool changed = false;
  ui::ShowPrompt(menu);
  for (;;) {
    ui::KeyCode key = ui::GetKey();
    if (key == ui::kKeyEnter) key = ui::SubCommandMenu(menu);
    if (key == ui::kKeyEsc) break;
    // A key code of 0 is skipped here, with no bell.
    if (key == 0) continue;
    if (key == 'Z') {
      ui::CommandKeys(key, menu);
      continue;
    }
    std::uint16_t flags = bytes::ReadWord(worksheet::RecordData(p), part::kPlacementFlags);
    // TurnPart takes a byte-sized key and updates `flags` itself. Keys of 0x80 or more, and keys
    // it rejects, ring the bell.
    if (key >= 0x80 || !placing::TurnPart(static_cast<std::uint8_t>(key), has_convert, flags)) {
      ui::ErrorBell(ui::BellPause::kNone);
      continue;
    }
    ErasePart(p);
    const std::span<std::uint8_t> data = worksheet::RecordData(p);
    // Zeroing the four offsets puts the reference and value back at their default places for the
    // new orientation.
    for (const std::size_t at : {part::kReferenceDx, part::kReferenceDy, part::kValueDx, part::kValueDy}) {
      bytes::WriteWord(data, at, 0);
    }
    bytes::WriteWord(data, part::kPlacementFlags, flags);
    worksheet::ListFlags().WorksheetModified = true;
    editing::DrawObject(p);
    view::ShowCursorAtPosition();
    changed = true;
  }
  ui::ClearPrompt();
  return changed;
}

// Labels shorter than 12 characters are padded with spaces; longer ones stay as they are.
std::string PaddedLabel(const std::string& label) {
  std::string padded = label;
  if (padded.size() < 12) padded.resize(12, ' ');
  return padded;
}

}  // namespace

// Shared labels for the eight field entries of the Edit part menu; they are kept for the life of
// the program.
std::array<std::string, 8>& PartFieldLabels() {
  static std::array<std::string, 8> labels;
  return labels;
}

bool EditPart(Position p) {
  const std::optional<editing::PartSymbol> symbol = editing::SymbolOfPart(worksheet::RecordData(p));
  // When the part has no symbol, one device per package is assumed, so neither the device letter
  // nor the Which Device item appears.
  const std::uint8_t k = symbol ? partlib::PartsPerPackage(symbol->Flags()) : 1;
  bool changed = false;
  for (;;) {
    // Menu order: 1 Reference, 2 Part Value, then one item per field label, then Orientation, then
    // Which Device when the package holds more than one device.
    std::vector<std::string> labels = {"Reference", "Part Value"};
    for (const std::string& label : PartFieldLabels()) labels.push_back(PaddedLabel(label));
    labels.emplace_back("Orientation");
    if (k > 1) labels.emplace_back("Which Device");
    const std::vector<std::string_view> items(labels.begin(), labels.end());
    const std::uint16_t item = ui::PopupList(items, ui::LetterSelect::kOn, "Edit part");
    if (item == 0) return changed;
    // The copy is taken again on each round from the current record, because a rebuild may have
    // moved it.
    PartCopy copy = CopyOfPart(p, k);
    bool rebuild = false;
    if (item == 1) {
      rebuild = EditPartText(p, "Reference", copy.reference, part::kReferenceDx, part::kReferenceHidden);
    } else if (item == 2) {
      rebuild = EditPartText(p, "Value", copy.value, part::kValueDx, part::kValueHidden);
    } else if (item <= 2 + part::kFieldCount) {
      // The first field item is item 3, so item 3 selects field 0.
      const std::size_t field = item - 3u;
      rebuild = EditPartText(p, PartFieldLabels()[field], copy.fields[field], FieldOffsetAt(p, field), 0);
    } else if (item == 3 + part::kFieldCount) {
      const bool has_convert = symbol && partlib::HasConvert(symbol->Flags());
      // Orientation changes the record in place, so no rebuild follows.
      changed = EditOrientation(p, has_convert) || changed;
      continue;
    } else {
      std::vector<std::string> numbers;
      // Devices are offered as 1 to k. Choosing 2 writes 2 into the device bits and sets the
      // letter to 'B'.
      for (std::uint8_t d = 1; d <= k; ++d) numbers.push_back(std::to_string(d));
      const std::vector<std::string_view> devices(numbers.begin(), numbers.end());
      const std::uint16_t d = ui::PopupList(devices, ui::LetterSelect::kOn, "Which device from package?");
      if (d == 0) continue;
      ErasePart(p);
      const std::span<std::uint8_t> data = worksheet::RecordData(p);
      const std::uint16_t flags = bytes::ReadWord(data, part::kPlacementFlags);
      bytes::WriteWord(data, part::kPlacementFlags,
                       static_cast<std::uint16_t>((flags & ~part::kDeviceMask) | d));
      copy.device_letter = static_cast<char>('A' + d - 1);
      rebuild = true;
    }
    if (!rebuild) continue;
    // The rebuilt record may have moved, so later rounds use the new position.
    p = RebuildPart(p, copy);
    changed = true;
  }
}

// Names of up to 3 characters get 30. Longer names get 8n + 13 rounded down to a multiple of 10: 5
// characters give 53, then 50, and 10 characters give 93, then 90.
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
    // Read again on every round, because each store can move the record.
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
      // Only the bits of the chosen group are replaced; Esc (0) leaves the shape as it was.
      if (choice != 0 && item == 2) shape = static_cast<std::uint16_t>((shape & ~kTypeBits) | kPortTypes[choice - 1]);
      if (choice != 0 && item == 3) shape = static_cast<std::uint16_t>((shape & ~kStyleBits) | kPortStyles[choice - 1]);
    }
    // Nothing is stored while the name is empty, so a type or style change is dropped in that
    // case.
    if (r.text.empty()) continue;
    // Only the type and style bits are kept, and the body length from the name fills the rest.
    // "VCC" gives a length of 30.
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
    // The sign of the size word holds the orientation (negative is vertical) and its magnitude is
    // the size: -12 means vertical at size 12.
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
        // The magnitude stays between 1 and 255: Larger stops at 255 and Smaller stops at 1.
        if (magnitude <= 254) ++magnitude;
        break;
      default:
        if (magnitude > 1) --magnitude;
        break;
    }
    if (r.text.empty()) continue;
    // The size is written even when it did not change, and the record is stored again.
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
      // Item n writes n - 1 into the type bits: Circle 0, Arrow 1, Bar 2, Wave 3.
      if (choice != 0) style = static_cast<std::uint8_t>((style & ~kPowerTypeBits) | (choice - 1));
    } else {
      const std::uint16_t choice = ui::PopupList({"Top", "Bottom", "Left", "Right"},
                                                 ui::LetterSelect::kOn, "Orientation of Power Value");
      if (choice != 0) {
        // Top, Bottom, Left and Right give 0 to 3, shifted into the side bits.
        style = static_cast<std::uint8_t>((style & ~kPowerSideBits) |
                                          ((choice - 1) << worksheet::power::kSideShift));
      }
    }
    // As for ports, nothing is stored while the value text is empty.
    if (r.text.empty()) continue;
    p = StoreTextRecord(p, r);
    changed = true;
  }
}

// The title block sits in the bottom-right corner and reaches 360 units from the right edge. Its
// top lies 63 units above the bottom without a title and 91 with one, plus 12 more for each
// non-empty address line. With a title and two address lines, it starts at MaxY - 115.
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
    // The title block area is checked before any object, so within that area the title block
    // editor always wins.
    if (InTitleBlock(view.CursorX, view.CursorY)) {
      changed = editing::EditTitleBlock() || changed;
      ui::ShowPrompt(kEditMenu);
      continue;
    }
    std::optional<Position> found;
    const worksheet::HitRectangle point = worksheet::PointRectangle(view.CursorX, view.CursorY);
    ForEachRecord([&](Position p) {
      // Only the first visible hit of an editable kind, in list order, is edited.
      if (found) return;
      const std::uint8_t first = worksheet::FirstByte(p);
      if (!worksheet::IsVisible(first)) return;
      switch (static_cast<ObjectKind>(worksheet::KindOf(first))) {
        case ObjectKind::kPart:
        case ObjectKind::kModulePort:
        case ObjectKind::kLabel:
        case ObjectKind::kText:
        case ObjectKind::kPower:
        case ObjectKind::kSheet:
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
    if (worksheet::KindOf(worksheet::FirstByte(*found)) == Kind(ObjectKind::kSheet)) {
      // The sheet editor shared with Place prepares the record itself.
      changed = placing::EditSheet(*found).changed || changed;
      ui::ShowPrompt(kEditMenu);
      continue;
    }
    // Preparing a record for editing can return a different position, and the editors work from
    // that one.
    const Position p = editing::PrepareForEditOrAbandon(*found);
    switch (static_cast<ObjectKind>(worksheet::KindOf(worksheet::FirstByte(p)))) {
      case ObjectKind::kPart:
        changed = EditPart(p) || changed;
        break;
      case ObjectKind::kModulePort:
        changed = EditPort(p) || changed;
        break;
      case ObjectKind::kPower:
        changed = EditPower(p) || changed;
        break;
      // Only labels and texts reach this case.
      default:
        changed = EditLabelText(p) || changed;
        break;
    }
    ui::ShowPrompt(kEditMenu);
  }
  ui::ClearPrompt();
  if (changed) view::RedrawWorksheet();
  // The date is refreshed whenever the list's modified flag is set, even when this command redrew
  // nothing.
  if (worksheet::ListFlags().WorksheetModified) editing::RefreshDate();
}

}  // namespace changing
