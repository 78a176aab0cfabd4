/*
 * Implements the Tag, Jump and Find commands over a cursor given as a CursorTarget. The target
 * supplies the x and y to move, the unit of a typed distance and the way to bring the cursor into
 * view. Tags and the find state live in the shared view context through g_tags and g_find, so they
 * persist between commands. Jump goes to a tag, to a zone picked from two popup lists (ZoneCentre)
 * or by a typed distance (ParseJumpDistance). Find scans the object list from just after the last
 * hit, matching names and references through ObjectMatches, and wraps to the top once.
 */
#include "view/navigation.h"

#include <algorithm>
#include <cctype>

#include "ui/messages.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"
#include "view/view_context.h"
#include "view/viewport.h"
#include "worksheet/sheet_geometry.h"

namespace view {
namespace {

// The navigation's part of the view context.
std::array<Tag, kTagCount>& g_tags = ViewState().tags;
// Both references are bound once to ViewState(), so Tags() and Finder() return these same objects.
FindState& g_find = ViewState().find;

// Item n (1-based) selects g_tags[n - 1]; JumpCommand reuses these strings as its first eight
// items.
constexpr std::array<std::string_view, 8> kTagItems = {"A tag", "B tag", "C tag", "D tag",
                                                       "E tag", "F tag", "G tag", "H tag"};

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Trims spaces from both ends only: "  -12 " gives "-12", and an answer of only spaces gives "".
std::string TrimmedUpper(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  std::string result(text.substr(first, last - first + 1));
  for (char& c : result) c = Upper(c);
  return result;
}

// The sizes must match first, so a prefix never counts as a match.
bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

// Example: 40000 becomes 32767 and -40000 becomes -32768.
std::int16_t ClampToWord(std::int32_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, -32768, 32767));
}

void JumpToTag(const CursorTarget& target, std::size_t index) {
  const Tag& tag = g_tags[index];
  if (!tag.set) {
    ui::ShowError(kTagMissing);
    return;
  }
  // If the cursor is already at the tag, nothing changes and BringIntoView is not called.
  if (*target.x == tag.x && *target.y == tag.y) return;
  *target.x = tag.x;
  *target.y = tag.y;
  target.BringIntoView();
}

void JumpToZone(const CursorTarget& target) {
  static constexpr std::array<std::string_view, 4> kLetters = {"A", "B", "C", "D"};
  static constexpr std::array<std::string_view, 8> kDigits = {"1", "2", "3", "4",
                                                              "5", "6", "7", "8"};
  const std::uint16_t letter = ui::PopupList(kLetters, ui::LetterSelect::kOn, "Jump to Reference ");
  // A choice of 0, or one past the end of the list, is taken as no choice and ends the command.
  if (letter == 0 || letter > kLetters.size()) return;
  const std::string title = "Jump to Reference " + std::string(kLetters[letter - 1]);
  const std::uint16_t digit = ui::PopupList(kDigits, ui::LetterSelect::kOn, title);
  if (digit == 0 || digit > kDigits.size()) return;
  const worksheet::SheetGeometry& sheet = worksheet::CurrentSheet();
  // letter and digit are the 1-based choices from the two lists, which are the numbering
  // ZoneCentre expects.
  const ZonePoint point = ZoneCentre(letter, digit, sheet.MaxX, sheet.MaxY, target.DistanceUnit());
  *target.x = static_cast<std::int16_t>(point.x);
  *target.y = static_cast<std::int16_t>(point.y);
  target.BringIntoView();
}

void JumpByDistance(const CursorTarget& target, bool along_x) {
  const std::string_view prompt = along_x ? "Jump X " : "Jump Y ";
  ui::TextBuffer answer;
  for (;;) {
    ui::AskText(prompt, answer);
    // The answer buffer is kept across tries, so after the bell an invalid answer is shown again
    // for editing.
    const JumpDistance distance =
        ParseJumpDistance(answer.Text(), target.DistanceUnit(), target.unsigned_is_position);
    if (distance.kind == JumpDistance::Kind::kInvalid) {
      ui::ErrorBell(ui::BellPause::kNone);
      continue;
    }
    if (distance.kind != JumpDistance::Kind::kEmpty) {
      std::int16_t& coordinate = along_x ? *target.x : *target.y;
      // With a cursor at 100 and a unit of 10, "-3" gives 100 - 30 = 70, while in the library
      // editor "3" is the position 30. Either result is clamped to 16 bits before it is stored.
      const std::int32_t moved = distance.kind == JumpDistance::Kind::kPosition
                                     ? distance.amount
                                     : coordinate + distance.amount;
      coordinate = ClampToWord(moved);
      target.BringIntoView();
    }
    // Also reached on an empty answer, which leaves the cursor where it was.
    ui::ClearPrompt();
    return;
  }
}

// Is `position` the start of a record of the list (and not past its end)?
bool IsRecordStart(worksheet::Position position) {
  const worksheet::Position end = worksheet::List().end;
  // Walks from the header. The end record counts as a start, and the walk stops once it passes
  // position or reaches end.
  for (worksheet::Position p = worksheet::kHeaderPosition;; p = worksheet::NextObject(p)) {
    if (p == position) return true;
    if (p >= end || p > position) return false;
  }
}

// The first visible matching object from `from` up to the end record.
std::optional<worksheet::Position> SearchFrom(worksheet::Position from, std::string_view text) {
  const worksheet::Position end = worksheet::List().end;
  // The end record itself is never examined, so a from equal to end finds nothing.
  for (worksheet::Position p = from; p != end; p = worksheet::NextObject(p)) {
    const std::uint8_t first = worksheet::FirstByte(p);
    if (!worksheet::IsVisible(first)) continue;
    if (ObjectMatches(first, worksheet::RecordData(p), text)) return p;
  }
  return std::nullopt;
}

}  // namespace

std::array<Tag, kTagCount>& Tags() { return g_tags; }
FindState& Finder() { return g_find; }

// Points at the viewport's cursor fields; unsigned distances stay relative moves, and the Jump
// list offers zones.
SchematicCursorTarget::SchematicCursorTarget() {
  x = &View().CursorX;
  y = &View().CursorY;
  unsigned_is_position = false;
  zones = true;
}

std::uint16_t SchematicCursorTarget::DistanceUnit() const { return View().CursorStep; }
void SchematicCursorTarget::BringIntoView() const { EnsureCursorVisible(); }

SchematicCursorTarget SchematicCursor() { return {}; }

JumpDistance ParseJumpDistance(std::string_view answer, std::uint16_t unit,
                               bool unsigned_is_position) {
  const std::string text = TrimmedUpper(answer);
  JumpDistance result;
  // Only an empty or all-space answer is kEmpty; every early return after this point is kInvalid.
  if (text.empty()) return result;
  std::string_view digits = text;
  int sign = 0;
  if (digits.front() == '-' || digits.front() == '+') {
    sign = digits.front() == '-' ? -1 : 1;
    digits.remove_prefix(1);
  }
  result.kind = JumpDistance::Kind::kInvalid;
  // A lone "+" or "-" is invalid.
  if (digits.empty()) return result;
  std::int32_t amount = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return result;
    amount = amount * 10 + (c - '0');
    // Checked after every digit, so a long answer cannot overflow: with a unit of 10, "1638" gives
    // 16380 and is accepted, while "1639" gives 16390 and is invalid.
    if (amount * std::int32_t{unit} > kLargestJump) return result;
  }
  amount *= unit;
  // Only an unsigned answer can be a position, so "+5" is a move even in the library editor.
  if (sign == 0 && unsigned_is_position) {
    result.kind = JumpDistance::Kind::kPosition;
    result.amount = amount;
  } else {
    result.kind = JumpDistance::Kind::kRelative;
    result.amount = sign < 0 ? -amount : amount;
  }
  return result;
}

ZonePoint ZoneCentre(unsigned letter_number, unsigned digit, std::uint16_t max_x,
                     std::uint16_t max_y, std::uint16_t step) {
  // A step of 0 is treated as 1, which avoids a division by zero.
  const unsigned s = std::max<unsigned>(step, 1);
  ZonePoint point;
  // Odd sixteenths and odd eighths are zone middles, snapped down to the step. Digit 1 with max_x
  // 1600 and step 10 gives 15 * 1600 / 16 = 1500; letter 1 with max_y 800 gives 700.
  point.x = static_cast<std::uint16_t>((((17 - 2 * digit) * unsigned{max_x}) / 16) / s * s);
  point.y = static_cast<std::uint16_t>((((9 - 2 * letter_number) * unsigned{max_y}) / 8) / s * s);
  return point;
}

void TagCommand(const CursorTarget& target) {
  const std::uint16_t choice = ui::PopupList(kTagItems, ui::LetterSelect::kOn, "Tag set");
  if (choice == 0 || choice > kTagCount) return;
  // Overwrites any earlier position stored in that tag.
  g_tags[choice - 1] = Tag{true, *target.x, *target.y};
}

void JumpCommand(const CursorTarget& target) {
  std::array<std::string_view, 11> items{};
  std::copy(kTagItems.begin(), kTagItems.end(), items.begin());
  std::size_t count = kTagItems.size();
  // With zones, Reference is item 9 and X and Y are items 10 and 11. Without zones, reference_item
  // stays 0 and X and Y are 9 and 10. A choice of 0 returns before the dispatch, so a
  // reference_item of 0 is never matched.
  const std::size_t reference_item = target.zones ? ++count : 0;
  const std::size_t x_item = ++count;
  const std::size_t y_item = ++count;
  if (target.zones) items[reference_item - 1] = "Reference";
  items[x_item - 1] = "X location";
  items[y_item - 1] = "Y location";

  const std::uint16_t choice = ui::PopupList(std::span<const std::string_view>(items.data(), count),
                                             ui::LetterSelect::kOn, "Jump");
  if (choice == 0 || choice > count) return;
  if (choice <= kTagCount) {
    JumpToTag(target, choice - 1);
  } else if (choice == reference_item) {
    JumpToZone(target);
  } else {
    // The only choices left are X and Y.
    JumpByDistance(target, choice == x_item);
  }
}

void TagCommand() { TagCommand(SchematicCursor()); }
void JumpCommand() { JumpCommand(SchematicCursor()); }

bool ObjectMatches(std::uint8_t first_byte, std::span<const std::uint8_t> data,
                   std::string_view text) {
  using worksheet::CountedTextAt;
  using worksheet::ObjectKind;
  // Each kind compares its own counted strings; a missing string fails the match, and kinds not
  // listed never match.
  switch (static_cast<ObjectKind>(worksheet::KindOf(first_byte))) {
    case ObjectKind::kPart: {
      // A part matches on its reference or on the value stored right after it.
      const worksheet::CountedText reference = CountedTextAt(data, worksheet::part::kReference);
      if (!reference.present) return false;
      if (SameTextIgnoringCase(reference.text, text)) return true;
      const worksheet::CountedText value = CountedTextAt(data, reference.next);
      return value.present && SameTextIgnoringCase(value.text, text);
    }
    case ObjectKind::kSheet: {
      // A sheet's file name is skipped, and only the name stored after it is compared.
      const worksheet::CountedText file = CountedTextAt(data, worksheet::sheet::kFileName);
      if (!file.present) return false;
      const worksheet::CountedText name = CountedTextAt(data, file.next);
      return name.present && SameTextIgnoringCase(name.text, text);
    }
    case ObjectKind::kModulePort: {
      const worksheet::CountedText name = CountedTextAt(data, worksheet::port::kName);
      return name.present && SameTextIgnoringCase(name.text, text);
    }
    case ObjectKind::kLabel: {
      const worksheet::CountedText name = CountedTextAt(data, worksheet::text::kText);
      return name.present && SameTextIgnoringCase(name.text, text);
    }
    case ObjectKind::kPower: {
      const worksheet::CountedText value = CountedTextAt(data, worksheet::power::kValue);
      return value.present && SameTextIgnoringCase(value.text, text);
    }
    default:
      return false;
  }
}

void FindCommand() {
  // The remembered text is edited where it is kept, so an empty answer
  // (Esc, or everything rubbed out) leaves it empty.
  const std::string previous(g_find.FindText.Text());
  ui::EditText("Find?", g_find.FindText);
  if (g_find.FindText.Length() == 0) {
    ui::ClearPrompt();
    return;
  }
  const std::string_view text = g_find.FindText.Text();
  worksheet::ListState& flags = worksheet::ListFlags();
  worksheet::Position start = g_find.FindPosition;
  // The search restarts from the header when the text differs from the last one, when the list has
  // changed, or when the remembered position is no longer a record start. Otherwise it continues
  // after the last hit.
  if (text != previous || flags.ListChanged || !IsRecordStart(start)) {
    start = worksheet::kHeaderPosition;
  }
  // Cleared whether or not a match is found.
  flags.ListChanged = false;

  std::optional<worksheet::Position> found = SearchFrom(start, text);
  if (!found) found = SearchFrom(worksheet::kHeaderPosition, text);  // wraps once
  if (!found) {
    // On no match, the remembered position is left as it was and the prompt line shows the error
    // instead of being cleared.
    ui::ShowError(std::string(kNotFound) + std::string(text));
    return;
  }
  const std::span<const std::uint8_t> data = worksheet::RecordData(*found);
  Viewport& view = View();
  // The cursor takes the record's first two signed words as x and y.
  view.CursorX = bytes::ReadSignedWord(data, 0);
  view.CursorY = bytes::ReadSignedWord(data, 2);
  EnsureCursorVisible();
  // The next Find with the same text resumes after this hit.
  g_find.FindPosition = worksheet::NextObject(*found);
  ui::ClearPrompt();
}

}  // namespace view
