/*
 * Runs the Quit menu and the library write that it shares with other commands. LibraryQuitCommand
 * shows the menu in a loop: the two write choices call WriteLibraryFile and then show the menu
 * again, while Initialize, Suspend and Abandon end the command. WriteLibraryFile reads the
 * library's changed flag before writing, and whether it redraws afterwards depends on that
 * reading.
 */
#include "parsmith/library_quit_command.h"

#include <string_view>

#include "parsmith/library_editor.h"
#include "parsmith/library_editor_start.h"
#include "parsmith/part_display.h"
#include "partlib/library_writer.h"
#include "shell/shutdown.h"
#include "ui/messages.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"
#include "ui/suspend.h"

namespace parsmith {
namespace {

// Only this exact code counts as a confirmation; every other AskNo answer leaves the library as it
// is.
constexpr std::uint8_t kYes = 2;  // AskNo's "Yes"

}  // namespace

std::string WriteLibraryFile(std::string name) {
  LibraryEditor& editor = Editor();
  if (name.empty()) {
    ui::TextBuffer answer;
    ui::AskText("Write to?", answer);
    ui::ClearPrompt();
    // An empty answer returns the empty string, which LibraryQuitCommand takes to mean nothing was
    // written.
    if (answer.Length() == 0) return {};
    name = std::string(answer.Text());
  }
  // The flag is read before the write, so the decision to rebuild and redraw rests on the state
  // the write started from.
  const bool reordered = editor.library.changed;
  ui::ShowWorking();
  const partlib::WriteReport report = partlib::WriteLibrary(
      editor.library, name,
      editor.options.BackupFile ? partlib::BackupOption::kMakeBackup
                                : partlib::BackupOption::kNoBackup);
  ui::HideWorking();
  // An empty message from WriteMessage means success; any other text is shown and no name is
  // returned.
  const std::string_view message = partlib::WriteMessage(report);
  if (!message.empty()) {
    ui::ShowError(message);
    return {};
  }
  ui::ClearPrompt();
  if (reordered) {
    RebuildBitmaps(Rebuild::kForce);
    Redraw(false, false);
  }
  return name;
}

void LibraryQuitCommand() {
  LibraryEditor& editor = Editor();
  for (;;) {
    // The title is rebuilt on each pass, so it shows a name that Update File has just given to an
    // unnamed library.
    const std::string title = "Quit " + editor.library.name;
    const std::uint16_t chosen = ui::PopupList({"Update File   ", "Write to File ", "Initialize    ",
                                                "Suspend to DOS", "Abandon Edits "},
                                               ui::LetterSelect::kOn, title);
    ui::ClearPrompt();
    switch (chosen) {
      case 1: {
        // An unnamed library takes the name it was first written under.
        const std::string written = WriteLibraryFile(editor.library.name);
        if (!written.empty()) editor.library.name = written;
        break;
      }
      case 2:
        WriteLibraryFile({});
        break;
      case 3:
        // Initialize asks for confirmation only when the library has changes.
        if (editor.library.changed && ui::AskNo("Initialize - Are you sure?") != kYes) return;
        ReadLibraryCommand({});
        return;
      case 4:
        // After the command interpreter returns, the bitmaps are rebuilt and the screen is redrawn
        // before the command ends.
        ui::RunCommandInterpreter({});
        RebuildBitmaps(Rebuild::kForce);
        Redraw(false, false);
        return;
      case 5:
        if (editor.library.changed && ui::AskNo("Abandon - Are you sure?") != kYes) return;
        shell::ShutdownAndExit(0);
      // Any other result from the list ends the command without action.
      default:
        return;
    }
  }
}

}  // namespace parsmith
