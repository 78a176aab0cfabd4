/*
 * Runs the Library menu and routes a directory listing to the screen, the printer or a file.
 * LibraryCommand offers Directory or Browse. Directory picks a library and a target and calls
 * ListDirectory, which adds the library's file name and the line width of the current video mode
 * before ListLibrary dispatches on the target. The screen route closes graphics, writes page by
 * page to the console and then rebuilds the display. The prompt line is cleared after the menu,
 * whatever was chosen.
 */
#include "library_command/library_command.h"

#include <string>

#include "dos/console_channels.h"
#include "host/video_output.h"
#include "library_command/library_choice.h"
#include "library_command/part_browser.h"
#include "partlib/directory_listing.h"
#include "partlib/loaded_libraries.h"
#include "ui/key_input.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "ui/popup_list.h"
#include "ui/program_services.h"
#include "ui/prompt_line.h"

namespace library_command {
namespace {

// The screen listing's line width: the text columns of the current video
// mode less one.
std::uint16_t ScreenLineWidth() {
  const std::uint8_t mode = host::GetVideoMode();
  // Modes 0 and 1 count as 40 columns and every other mode as 80, so mode 3 gives a line width of
  // 79.
  const std::uint16_t columns = mode <= 1 ? 40 : 80;
  return static_cast<std::uint16_t>(columns - 1);
}

void Console(std::string_view text) { dos::WriteText(dos::kConsoleChannel, text); }

void ListToScreen(const partlib::LibraryView& view, std::string_view name,
                  std::uint16_t line_width) {
  ui::CurrentPainter().CloseGraphics();
  const partlib::ScreenListing listing = partlib::ScreenListingPages(view, name, line_width);
  for (const std::string& page : listing.pages) {
    Console(page);
    Console(partlib::kListingPausePrompt);
    // Each full page waits for a key or button; the final tail follows without a pause.
    ui::WaitForKeyOrButton();
    Console(partlib::kListingLineEnd);
  }
  Console(listing.tail);
  Console(partlib::kListingEndMark);
  // Graphics were closed for the listing, so the display is reinitialised and the whole screen
  // redrawn.
  ui::Services().ReinitialiseDisplay();
  ui::Services().RedrawScreen();
}

void ListToFile(const partlib::LibraryView& view, std::string_view library_name) {
  ui::TextBuffer name;
  ui::AskText("File?", name);
  // An empty file name cancels before any file is created.
  if (name.Length() == 0) return;
  const dos::DosStatus status =
      partlib::ListDirectoryToFile(view, library_name, std::string(name.Text()));
  if (status != 0) ui::ShowError("<<<DOS Error>>> Unable to create file");
}

void Directory() {
  const std::uint8_t chosen = ChooseLibrary();
  if (chosen == 0) return;
  switch (ui::PopupList({"Screen", "Printer", "File"}, ui::LetterSelect::kOn, "To?")) {
    case 1:
      // ChooseLibrary answers with the library number plus one, hence the subtraction.
      ListDirectory(static_cast<std::uint8_t>(chosen - 1), ListingTarget::kScreen);
      break;
    case 2:
      ListDirectory(static_cast<std::uint8_t>(chosen - 1), ListingTarget::kPrinter);
      break;
    case 3:
      ListDirectory(static_cast<std::uint8_t>(chosen - 1), ListingTarget::kFile);
      break;
    default:
      break;
  }
}

}  // namespace

void ListDirectory(std::uint8_t library, ListingTarget target) {
  ListLibrary(partlib::LibraryViewAt(library), partlib::LibraryFileName(library), target,
              ScreenLineWidth());
}

void ListLibrary(const partlib::LibraryView& view, std::string_view name, ListingTarget target,
                 std::uint16_t screen_line_width) {
  switch (target) {
    case ListingTarget::kScreen:
      ListToScreen(view, name, screen_line_width);
      break;
    case ListingTarget::kPrinter:
      // The printer route gets no line width; only the screen listing uses one.
      partlib::ListDirectoryToPrinter(view, name);
      break;
    case ListingTarget::kFile:
      ListToFile(view, name);
      break;
  }
}

void LibraryCommand() {
  switch (ui::PopupList({"Directory", "Browse"}, ui::LetterSelect::kOn, "Library")) {
    case 1:
      Directory();
      break;
    case 2:
      BrowseCommand();
      break;
    default:
      break;
  }
  ui::ClearPrompt();
}

}  // namespace library_command
