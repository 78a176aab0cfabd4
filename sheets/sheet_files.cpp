/*
 * Loads, saves, imports and exports worksheet files, each name first made absolute by
 * AbsoluteName. OpenWorksheet and UpdateFile tie these calls to the hierarchy's current name: a
 * named level is loaded from its file, and an unnamed one asks for a name, which is pushed before
 * any file is read or written. Loading starts from an empty worksheet. A LoadInProgress guard
 * empties it again and makes it unnamed if the load is left by an exception. Read events turn
 * library misses into errors and the off-sheet question into a No/Yes list.
 */
#include "sheets/sheet_files.h"

#include <exception>
#include <string>

#include "editing/edit_options.h"
#include "editing/new_worksheet.h"
#include "editing/object_edits.h"
#include "editing/worksheet_size.h"
#include "sheets/hierarchy.h"
#include "ui/messages.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"
#include "view/viewport.h"
#include "worksheet/object_list.h"
#include "worksheet/worksheet_file.h"

namespace sheets {
namespace {

constexpr std::uint8_t kAnswerYes = 2;

// Parts missing from the libraries are reported one by one; the off-sheet
// question is a No/Yes list.
class CommandReadEvents final : public worksheet::ReadEvents {
 public:
  void PartNotInLibrary(std::string_view name) override {
    // Each part missing from the libraries is reported in its own error message.
    ui::ShowError(std::string(worksheet::kPartNotInLibrary) + std::string(name));
  }
  worksheet::OffSheetAnswer AskDeleteOffSheet() override {
    switch (ui::AskNo(worksheet::kOffSheetQuestion)) {
      // Escape is passed on as its own answer; any other answer means No.
      case kAnswerYes:
        return worksheet::OffSheetAnswer::kYes;
      case ui::kAnswerEsc:
        return worksheet::OffSheetAnswer::kEscape;
      default:
        return worksheet::OffSheetAnswer::kNo;
    }
  }
};

void NewWorksheetWithoutReserved() {
  editing::NewWorksheet();
  // The reserved header field is cleared, so a fresh worksheet does not keep the previous file's
  // value.
  worksheet::WorksheetFiles().Reserved = {};
}

// The loaded file's view: its cursor and zoom (a block file has no zoom and
// keeps scale 1), the title-block setting from its header record, and its
// size applied without a new date, with the view centred on the cursor.
void TakeLoadedView(const worksheet::FileHeader& header) {
  view::Viewport& view = view::View();
  view.CursorX = header.X.Signed();
  view.CursorY = header.Y.Signed();
  // A zoom of 0 leaves the current scale in place.
  if (header.Zoom.Value() != 0) view.Scale = header.Zoom.Value();
  worksheet::WorksheetFiles().Reserved = header.Reserved;
  const std::uint8_t size_byte = worksheet::HeaderData()[worksheet::kHeaderSizeByte];
  editing::Options().TitleBlock = (size_byte & worksheet::kNoTitleBlock) == 0;
  // The size letter is applied again with false, so no new date is set.
  editing::SelectWorksheetSize(editing::CurrentSizeLetter(), false);
  worksheet::ListFlags().WorksheetModified = false;
}

// A load abandoned half-way (Control-Break at the off-sheet question)
// leaves no part of the file under the file's name, where Update File would
// write it over the whole file: the worksheet becomes new and unnamed, and
// the restart point redraws it.
class LoadInProgress {
 public:
  LoadInProgress() = default;
  LoadInProgress(const LoadInProgress&) = delete;
  LoadInProgress& operator=(const LoadInProgress&) = delete;
  ~LoadInProgress() {
    // Acts only when an exception unwinds after construction, since the count of uncaught
    // exceptions is higher than when the guard was made.
    if (std::uncaught_exceptions() <= exceptions_) return;
    ClearCurrentName();
    worksheet::ResetObjectList();
  }

 private:
  int exceptions_ = std::uncaught_exceptions();
};

}  // namespace

bool LoadWorksheet(std::string_view name) {
  // Starting from a new worksheet means the file loads into an empty list.
  NewWorksheetWithoutReserved();
  const LoadInProgress in_progress;
  ui::ShowWorking();
  CommandReadEvents events;
  worksheet::FileHeader header{};
  const worksheet::FileOutcome outcome =
      worksheet::LoadWorksheetFile(AbsoluteName(name), events, header);
  ui::HideWorking();
  switch (outcome) {
    case worksheet::FileOutcome::kDone:
      TakeLoadedView(header);
      return true;
    case worksheet::FileOutcome::kNotFound:
      ui::ShowNotice(worksheet::kNewWorksheetNotice);
      // A missing file is not an error: the empty worksheet keeps the name, and the first save
      // creates the file.
      return true;
    default:
      break;
  }
  // On any other failure the name is cleared and the list made new again, so a partial load is
  // never saved under the file's name.
  ClearCurrentName();
  NewWorksheetWithoutReserved();
  if (outcome == worksheet::FileOutcome::kListFull) {
    editing::AbandonUnlessDone(worksheet::ListOutcome::kListFull);
  }
  ui::ShowError(worksheet::FileOutcomeMessage(outcome));
  return false;
}

bool SaveWorksheet(std::string_view name) {
  ui::ShowPrompt(std::string(kWritingPrompt) + std::string(name));
  ui::ShowWorking();
  const view::Viewport& view = view::View();
  const worksheet::FileOutcome outcome =
      worksheet::SaveWorksheetFile(AbsoluteName(name), {view.CursorX, view.CursorY, view.Scale});
  if (outcome == worksheet::FileOutcome::kDone) return true;
  ui::ShowError(worksheet::FileOutcomeMessage(outcome));
  return false;
}

bool ImportWorksheetFile(std::string_view name, std::int16_t cx, std::int16_t cy) {
  ui::ShowWorking();
  CommandReadEvents events;
  const worksheet::FileOutcome outcome =
      worksheet::ImportFile(AbsoluteName(name), cx, cy, events);
  ui::HideWorking();
  if (outcome == worksheet::FileOutcome::kListFull) {
    editing::AbandonUnlessDone(worksheet::ListOutcome::kListFull);
  }
  if (outcome != worksheet::FileOutcome::kDone) {
    ui::ShowError(worksheet::FileOutcomeMessage(outcome));
    return false;
  }
  ui::ClearPrompt();
  view::RecomputeView(false, false);
  return true;
}

bool ExportBlock(std::string_view name, const worksheet::HitRectangle& rectangle,
                 std::int16_t x, std::int16_t y) {
  ui::ShowPrompt(std::string(kWritingPrompt) + std::string(name));
  ui::ShowWorking();
  const worksheet::FileOutcome outcome =
      worksheet::ExportBlockFile(AbsoluteName(name), rectangle, x, y);
  ui::HideWorking();
  if (outcome != worksheet::FileOutcome::kDone) {
    ui::ShowError(worksheet::FileOutcomeMessage(outcome));
    return false;
  }
  ui::ClearPrompt();
  return true;
}

dos::DosStatus OpenWorksheet() {
  HierarchyState& hierarchy = Hierarchy();
  // FirstLoad is read and cleared together, so only the first call skips the file-name question.
  const bool first_load = hierarchy.FirstLoad;
  hierarchy.FirstLoad = false;
  const std::string current = CurrentName();
  // A named level just loads its file; the load's result is not returned.
  if (!current.empty()) {
    LoadWorksheet(current);
    return 0;
  }
  ui::TextBuffer answer;
  if (!first_load) ui::AskText(kLoadFilePrompt, answer);
  // An empty answer (always the case on the first load) gives a new unnamed worksheet, unless it
  // was escaped.
  if (answer.Length() == 0) {
    if (answer.Escaped()) {
      ui::ClearPrompt();
      return 0;
    }
    // A non-zero status from creating the worksheet is passed back to the caller.
    const dos::DosStatus status = editing::NewWorksheet();
    if (status != 0) return status;
    worksheet::WorksheetFiles().Reserved = {};
    ui::ShowPrompt(editing::kUnnamedWorksheet);
    if (first_load) ui::ClearPrompt();
    return 0;
  }
  const std::string name(answer.Text());
  // The name is loaded only after it has been pushed; a full buffer leaves the worksheet as it
  // was.
  if (PushName(name)) LoadWorksheet(name);
  return 0;
}

bool UpdateFile() {
  if (CurrentName().empty()) {
    ui::TextBuffer answer;
    ui::AskText(kWriteToFilePrompt, answer);
    // An empty answer is pushed as an empty name, which leaves the level unnamed and is caught
    // just below.
    if (!PushName(answer.Text())) return false;
  }
  const std::string name = CurrentName();
  if (name.empty()) {
    ui::ClearPrompt();
    return false;
  }
  const bool written = SaveWorksheet(name);
  // Saving leaves the working indicator shown, so it is hidden here on both success and failure.
  ui::HideWorking();
  ui::ClearPrompt();
  return written;
}

}  // namespace sheets
