#include "shell/quit_command.h"

#include <cstdint>

#include "sheets/hierarchy.h"
#include "sheets/sheet_commands.h"
#include "sheets/sheet_files.h"
#include "shell/shutdown.h"
#include "ui/messages.h"
#include "ui/popup_list.h"
#include "ui/suspend.h"
#include "worksheet/object_list.h"

namespace shell {
namespace {

constexpr std::uint8_t kAnswerYes = 2;

enum QuitItem : std::uint16_t {
  kEscape = 0,
  kEnterSheet,
  kLeaveSheet,
  kUpdateFile,
  kWriteToFile,
  kInitialize,
  kSuspend,
  kAbandonEdits,
};

// No unsaved changes, or the user says Yes to losing them.
bool ChangesMayGo(std::string_view question) {
  return !worksheet::ListFlags().WorksheetModified || ui::AskNo(question) == kAnswerYes;
}

bool AtRoot() { return sheets::Hierarchy().CurrentNameOffset == 0; }

// Descends (and, through "L", climbs) as many levels as the user asks.
void EnterSheets() {
  while (sheets::EnterSheetPrompt()) sheets::OpenWorksheet();
}

// A copy under another name; the current name stays (unless the worksheet
// had none, when it takes the new one). False when no level could be made.
bool WriteToFile() {
  sheets::HierarchyState& hierarchy = sheets::Hierarchy();
  const std::uint32_t kept = hierarchy.CurrentNameOffset;
  if (!sheets::PushName("")) return false;
  sheets::UpdateFile();
  hierarchy.CurrentNameOffset = kept;
  return true;
}

void Initialize() {
  if (!ChangesMayGo("Initialize - Are you sure?")) return;
  if (!AtRoot()) {
    if (ui::AskNo("Abandon Hierarchy?") == kAnswerYes) {
      sheets::Hierarchy().CurrentNameOffset = 0;
    } else if (!sheets::PushName("")) {
      return;
    }
  }
  sheets::ClearCurrentName();
  sheets::OpenWorksheet();
}

void AbandonEdits() {
  if (!ChangesMayGo("Abandon - Are you sure?")) return;
  if (!AtRoot() && ui::AskNo("Abandon Hierarchy?") != kAnswerYes) return;
  ShutdownAndExit(0);
}

}  // namespace

void QuitCommand() {
  for (;;) {
    const std::string title = sheets::CurrentName();
    switch (ui::PopupList(kQuitItems, ui::LetterSelect::kOn, title)) {
      case kEscape:
        return;
      case kEnterSheet:
        if (!ChangesMayGo("Enter - Abandon changes made?")) continue;
        EnterSheets();
        return;
      case kLeaveSheet:
        sheets::LeaveSheet();
        continue;
      case kUpdateFile:
        sheets::UpdateFile();
        continue;
      case kWriteToFile:
        if (!WriteToFile()) return;
        continue;
      case kInitialize:
        Initialize();
        return;
      case kSuspend:
        ui::RunCommandInterpreter("");
        return;
      case kAbandonEdits:
        AbandonEdits();
        return;
      default:  // the outside tools come with the netlist
        ui::ErrorBell(ui::BellPause::kNone);
        continue;
    }
  }
}

}  // namespace shell
