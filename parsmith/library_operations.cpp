/*
 * Turns the library layer's load and store results into the editor's messages and screen state.
 * LoadLibraryPart and FetchLibraryPart both pass their LoadReport through Report. Report shows the
 * capacity messages, abandons the command on an unknown vector record, forces a bitmap rebuild and
 * then returns whether a part loaded. FinishStore and CompactLibrarySpaces share one path, so each
 * full space ends with compacted spaces, rebuilt bitmaps, a redraw and an abandoned command.
 */
#include "parsmith/library_operations.h"

#include <cctype>
#include <vector>

#include "parsmith/library_editor.h"
#include "parsmith/part_display.h"
#include "parsmith/part_model.h"
#include "partlib/space_compaction.h"
#include "ui/command_abort.h"
#include "ui/messages.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"

namespace parsmith {
namespace {

// Both capacity messages can appear for one load. The rebuild is forced whether or not a part
// loaded, because the loaded flag is only handed back, not tested here.
bool Report(const LoadReport& report) {
  if (report.normal_capacity_exceeded) ui::ShowError(kNormalCapacityMessage);
  if (report.convert_capacity_exceeded) ui::ShowError(kConvertCapacityMessage);
  if (report.unknown_vector_type) {
    ui::ShowError(kInternalDatabaseError);
    ui::AbortToCommandLoop();
  }
  RebuildBitmaps(Rebuild::kForce);
  return report.loaded;
}

}  // namespace

bool LoadLibraryPart(std::uint16_t entry) {
  LibraryEditor& editor = Editor();
  return Report(LoadPart(editor.library, entry, editor.part));
}

bool FetchLibraryPart(std::string_view name) {
  LibraryEditor& editor = Editor();
  return Report(FetchPart(editor.library, name, editor.part));
}

std::optional<std::string> AskLibraryName(std::string_view prompt, std::string_view list_title) {
  const partlib::PartLibrary& library = Editor().library;
  for (;;) {
    ui::TextBuffer answer;
    ui::AskText(prompt, answer);
    if (answer.Escaped()) return std::nullopt;
    // A non-empty answer is returned upper-cased without being looked up in the library; an empty
    // line falls through to the pick list.
    if (answer.Length() > 0) {
      std::string name(answer.Text());
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return name;
    }
    std::vector<std::string_view> names;
    // Entry 0 is left out, so list position k is directory entry k (names[k-1]). A result of 0, or
    // one past the list's end, loops back to the prompt.
    for (std::uint16_t entry = 1; entry < library.entry_count; ++entry) {
      names.push_back(partlib::NameOf(library, entry));
    }
    const std::uint16_t chosen = ui::PopupList(names, ui::LetterSelect::kOn, list_title);
    if (chosen != 0 && chosen <= names.size()) return std::string(names[chosen - 1u]);
  }
}

void CompactLibrarySpaces() {
  partlib::CompactSpaces(Editor().library);
  RebuildBitmaps(Rebuild::kForce);
  Redraw(false, false);
}

void FinishStore(partlib::StoreOutcome outcome) {
  switch (outcome) {
    case partlib::StoreOutcome::kSymbolSpaceFull:
      ui::ShowError(kSymbolSpaceFull);
      break;
    case partlib::StoreOutcome::kBodySpaceFull:
      ui::ShowError(kBodySpaceFull);
      break;
    case partlib::StoreOutcome::kVectorSpaceFull:
      ui::ShowError(kVectorSpaceFull);
      break;
    // Any other outcome returns at once, with no compaction and no abort.
    default:
      return;
  }
  CompactLibrarySpaces();
  ui::AbortToCommandLoop();
}

}  // namespace parsmith
