#include "parsmith/library_operations.h"

#include "parsmith/library_editor.h"
#include "parsmith/part_display.h"
#include "parsmith/part_model.h"
#include "partlib/space_compaction.h"
#include "ui/command_abort.h"
#include "ui/messages.h"

namespace parsmith {
namespace {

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
    default:
      return;
  }
  CompactLibrarySpaces();
  ui::AbortToCommandLoop();
}

}  // namespace parsmith
