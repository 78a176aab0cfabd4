/*
 * Prepares the library editor and loads its first library. Setup resets the context, allocates the
 * library tables and one working bitmap area per body, clears everything, and installs the
 * editor's services and commands. A failed allocation ends the program with the DOS status.
 * Reading a library clears the current part, reports each reader message, and rebuilds and
 * redraws. At start the command line's name is used; if that name is empty, the user is asked.
 */
#include "parsmith/library_editor_start.h"

#include <memory>
#include <string>

#include "dos/dos_services.h"
#include "host/memory_arena.h"
#include "parsmith/editor_commands.h"
#include "parsmith/editor_services.h"
#include "parsmith/library_editor.h"
#include "parsmith/part_display.h"
#include "partlib/library_reader.h"
#include "shell/program.h"
#include "shell/program_services.h"
#include "shell/shutdown.h"
#include "ui/messages.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"

namespace parsmith {
namespace {

std::span<std::uint8_t> WorkingArea() {
  dos::DosStatus status = 0;
  // DOS allocates in 16-byte paragraphs, so the byte count is rounded up: 32784 bytes need 2049
  // paragraphs.
  const auto paragraphs = static_cast<std::uint16_t>((kWorkingBitmapBytes + 15) / 16);
  const std::uint16_t segment = dos::MemAlloc(paragraphs, status);
  if (status != 0) shell::ShutdownAndExit(status);
  return host::ArenaBlock(segment).first(kWorkingBitmapBytes);
}

}  // namespace

void SetUpLibraryEditor() {
  LibraryEditor& editor = Editor();
  // The whole context is reset to its defaults before any table or bitmap is attached to it.
  editor = LibraryEditor{};
  const dos::DosStatus status = partlib::AllocateLibraryTables(editor.library);
  if (status != 0) shell::ShutdownAndExit(status);
  // Two separate areas are allocated, indexed by Body: the normal body first, then the convert
  // body.
  editor.bitmaps = {WorkingArea(), WorkingArea()};
  ClearAll();
  shell::InstallServices(std::make_unique<EditorServices>());
  RegisterEditorCommands();
}

void ReadLibraryCommand(std::string_view name) {
  LibraryEditor& editor = Editor();
  std::string file(name);
  if (file.empty()) {
    ui::TextBuffer answer;
    ui::AskText("Read Library?", answer);
    ui::ClearPrompt();
    // Escape keeps the current library and part and only redraws. An empty typed answer goes on
    // with an empty name and shows no working indicator.
    if (answer.Escaped()) {
      Redraw(false, false);
      return;
    }
    file = std::string(answer.Text());
  }
  ClearPart(editor.part);
  if (!file.empty()) ui::ShowWorking();
  const partlib::ReadReport report = partlib::ReadLibrary(editor.library, file);
  if (!file.empty()) ui::HideWorking();
  // Every message in the reader's report is shown in turn.
  for (const std::string_view message : partlib::ReadMessages(report)) ui::ShowError(message);
  ui::ClearPrompt();
  RebuildBitmaps(Rebuild::kForce);
  Redraw(true, true);
}

void BeginLibraryEditor() { ReadLibraryCommand(shell::Shell().command_line.Name()); }

}  // namespace parsmith
