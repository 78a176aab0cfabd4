/*
 * Runs the Name, Reference and Get commands on the editor's current part. Names are entered
 * through AskName, chosen through PickName and added only through AddName, which checks the list's
 * entry and text limits. PrefixName toggles bits of one name's prefix mask, with bit 0x8000
 * standing for the first defined prefix slot. Get fetches a part by name or, once confirmed,
 * starts a new part with one name and runs the Body command; each return from Get goes through
 * FinishGet.
 */
#include "parsmith/part_identity_commands.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parsmith/body_command.h"
#include "parsmith/library_editor.h"
#include "parsmith/library_operations.h"
#include "parsmith/part_display.h"
#include "partlib/library_format.h"
#include "partlib/part_library.h"
#include "ui/messages.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"

namespace parsmith {
namespace {

// AskNo and AskYes use different codes for Yes, so each answer is compared with its own constant.
constexpr std::uint8_t kNoYes = 2;   // AskNo's "Yes"
constexpr std::uint8_t kYesYes = 1;  // AskYes's "Yes"
constexpr std::string_view kNameListFull = "<<<Name list is full>>>";
constexpr std::string_view kNoPrefixDefined = "<<<NO PREFIX defined>>>";
constexpr std::size_t kPrefixSlotBytes = 8;

CurrentPart& Part() { return Editor().part; }

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The text the name list's pool holds for the part's names.
std::size_t NameText(const CurrentPart& part) {
  // Each name counts one leading byte plus its text, and a sheet path adds one more byte plus its
  // text: "ABC" with path "X" counts 1+3+1+1 = 6.
  std::size_t bytes = 0;
  for (const partlib::PartName& name : part.names) {
    bytes += 1 + name.name.size() + (name.sheet_path ? 1 + name.sheet_path->size() : 0);
  }
  return bytes;
}

bool NameFits(const CurrentPart& part, const partlib::PartName& name) {
  const std::size_t added = 1 + name.name.size() + (name.sheet_path ? 1 + name.sheet_path->size() : 0);
  // Both the entry count and the pooled text must stay within their limits once the new name is
  // included.
  return part.names.size() < kNameListLimit && NameText(part) + added <= kNameTextLimit;
}

// "Name?" and "Sheet Path?" answered, upper-cased; nothing after Esc or for
// an empty name (the empty name is the directory's end mark).
std::optional<partlib::PartName> AskName(const partlib::PartName* current) {
  ui::TextBuffer answer;
  if (current != nullptr) answer.Assign(current->name);
  ui::EditText("Name?", answer);
  // Name? is tested only for length and Sheet Path? only for Esc; an empty path answer means no
  // path.
  if (answer.Length() == 0) return std::nullopt;
  partlib::PartName name{Upper(answer.Text()), std::nullopt, 0};
  // When editing, the current sheet path is offered for change; a new name starts with an empty
  // path.
  answer.Assign(current != nullptr && current->sheet_path ? *current->sheet_path : "");
  ui::EditText("Sheet Path?", answer);
  if (answer.Escaped()) return std::nullopt;
  if (answer.Length() > 0) name.sheet_path = Upper(answer.Text());
  return name;
}

// The name list as a pick list; the entry index, or nothing after Esc or
// for an empty list.
std::optional<std::size_t> PickName(std::string_view title) {
  const CurrentPart& part = Part();
  if (part.names.empty()) return std::nullopt;
  std::vector<std::string_view> entries;
  entries.reserve(part.names.size());
  for (const partlib::PartName& name : part.names) entries.push_back(name.name);
  const std::uint16_t chosen = ui::PopupList(entries, ui::LetterSelect::kOn, title);
  ui::ClearPrompt();
  // PopupList positions start at 1, so 0 or a number past the list yields nothing.
  if (chosen == 0 || chosen > entries.size()) return std::nullopt;
  return chosen - 1u;
}

void AddName(partlib::PartName name) {
  if (!NameFits(Part(), name)) {
    ui::ShowError(kNameListFull);
    return;
  }
  Part().names.push_back(std::move(name));
  Part().changed = true;
}

// Slot n starts at byte 8n and holds a length byte followed by the text; a length over 7 is cut to
// 7.
std::string PrefixSlot(const partlib::PartLibrary& library, std::size_t slot) {
  const std::uint8_t* bytes = library.prefix_table.data() + slot * kPrefixSlotBytes;
  const std::size_t length = std::min<std::size_t>(bytes[0], kPrefixSlotBytes - 1);
  return std::string(reinterpret_cast<const char*>(bytes + 1), length);
}

void PrefixName() {
  const std::uint8_t defined = partlib::CountDefinedPrefixes(Editor().library);
  if (defined == 0) {
    ui::ShowError(kNoPrefixDefined);
    ui::InfoPause();
    return;
  }
  const std::optional<std::size_t> entry = PickName("Prefix Current Name");
  if (!entry) return;
  partlib::PartName& name = Part().names[*entry];
  std::uint16_t mask = name.prefix_mask;
  for (;;) {
    std::vector<std::string> items;
    // Each item is the slot's prefix padded to 10 characters, then YES or NO for its bit; slot 0
    // is bit 0x8000 and slot 2 is bit 0x2000.
    for (std::size_t slot = 0; slot < defined; ++slot) {
      std::string item = PrefixSlot(Editor().library, slot);
      item.resize(10, ' ');
      item += (mask & (0x8000u >> slot)) != 0 ? "YES" : "NO ";
      items.push_back(std::move(item));
    }
    const std::vector<std::string_view> views(items.begin(), items.end());
    const std::uint16_t chosen = ui::PopupList(views, ui::LetterSelect::kOn, name.name);
    // The list reappears after each answer and the loop ends only on 0 or an out-of-range choice.
    // Changes collect in a local mask that is written back once, after the loop.
    if (chosen == 0 || chosen > items.size()) break;
    const std::uint16_t bit = static_cast<std::uint16_t>(0x8000u >> (chosen - 1u));
    switch (ui::AskYes(items[chosen - 1u])) {
      case kYesYes:
        mask = static_cast<std::uint16_t>(mask | bit);
        break;
      // Esc at the question leaves the bit as it was; any answer other than Yes clears it.
      case ui::kAnswerEsc:
        break;
      default:
        mask = static_cast<std::uint16_t>(mask & ~bit);
        break;
    }
  }
  name.prefix_mask = mask;
  Part().changed = true;
  ui::ClearPrompt();
}

// The end of Get: the cursor and the coordinate origin on the normal body's
// top-left corner, and the screen drawn again.
void FinishGet() {
  LibraryEditor& editor = Editor();
  ui::ClearPrompt();
  // The coordinate origin moves with the cursor, so the display reads 0.0,0.0 at the body's
  // corner.
  editor.CursorX = editor.OriginX = kBodyLeft;
  editor.CursorY = editor.OriginY = kBodyTop;
  // This is set here as well, so the first position shown after Get is written even if the redraw
  // paints nothing.
  editor.LastShownX = -32768;
  Redraw(true, true);
}

}  // namespace

void NameCommand() {
  for (;;) {
    const std::uint16_t chosen = ui::PopupList(
        {"Add        ", "Delete     ", "Edit       ", "Prefix     "}, ui::LetterSelect::kOn, "Name");
    ui::ClearPrompt();
    switch (chosen) {
      case 1:
        if (std::optional<partlib::PartName> name = AskName(nullptr)) AddName(std::move(*name));
        break;
      case 2:
        if (const std::optional<std::size_t> entry = PickName("Delete Current Name")) {
          // Deleting takes no confirmation.
          Part().names.erase(Part().names.begin() + static_cast<std::ptrdiff_t>(*entry));
          Part().changed = true;
        }
        break;
      case 3:
        if (const std::optional<std::size_t> entry = PickName("Edit Current Name")) {
          std::optional<partlib::PartName> name = AskName(&Part().names[*entry]);
          if (name) {
            // The old entry is removed first, so the limits are checked without it; the edited
            // name goes to the end of the list.
            Part().names.erase(Part().names.begin() + static_cast<std::ptrdiff_t>(*entry));
            AddName(std::move(*name));
          }
        }
        break;
      case 4:
        PrefixName();
        break;
      default:
        // Any other result from the list ends the command with a redraw.
        ui::ClearPrompt();
        Redraw(false, false);
        return;
    }
  }
}

void ReferenceCommand() {
  CurrentPart& part = Part();
  ui::TextBuffer answer;
  answer.Assign(part.reference_prefix.empty() ? "U" : part.reference_prefix);
  ui::EditText("Initial Reference Designator?", answer);
  if (answer.Escaped()) return;
  const std::string prefix = Upper(answer.Text());
  // U is the default and is stored as an empty prefix, so entering U or u clears a custom prefix.
  part.reference_prefix = prefix == "U" ? std::string() : prefix;
  part.changed = true;
  ui::ClearPrompt();
  Redraw(false, false);
}

void GetCommand() {
  CurrentPart& part = Part();
  // Declining to abandon the changes still ends through FinishGet, which moves the cursor and
  // redraws.
  if (part.changed && ui::AskNo("Abandon Changes to Current Part?") != kNoYes) {
    FinishGet();
    return;
  }
  const std::optional<std::string> name = AskLibraryName("Get?", "Get");
  if (!name) {
    FinishGet();
    return;
  }
  // A new part keeps the reference prefix of the part current before it.
  const std::string reference_prefix = part.reference_prefix;
  if (FetchLibraryPart(*name)) {
    FinishGet();
    return;
  }
  if (ui::AskYes(*name + " - New Part?") != kYesYes) {
    FinishGet();
    return;
  }
  // Only the name list is cleared before the new name is added; the part's other fields are not
  // reset here.
  part.names.clear();
  ui::TextBuffer answer;
  ui::AskText("Name?", answer);
  if (answer.Length() == 0) {
    FinishGet();
    return;
  }
  // This follows AskName's rules for upper-casing and the sheet path, reusing the same answer
  // buffer for the path.
  partlib::PartName new_name{Upper(answer.Text()), std::nullopt, 0};
  ui::AskText("Sheet Path?", answer);
  if (answer.Escaped()) {
    FinishGet();
    return;
  }
  if (answer.Length() > 0) new_name.sheet_path = Upper(answer.Text());
  part.names.push_back(std::move(new_name));
  part.reference_prefix = reference_prefix;
  // The new part gets its body through BodyCommand before Get finishes.
  BodyCommand();
  FinishGet();
}

}  // namespace parsmith
