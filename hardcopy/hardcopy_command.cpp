/*
 * Runs the hardcopy menu and prints the worksheet through the printer module. HardcopyCommand
 * toggles the settings shown in a popup until the hardcopy is made or Esc is pressed. MakeHardcopy
 * hands the settings over, opens the print path, draws the whole sheet on the hardcopy driver, and
 * closes the path. Any status the printer module returns is turned into a message for the user.
 * The screen's ScreenRedrawn flag is saved around the drawing so that printing does not count as a
 * screen redraw.
 */
#include "hardcopy/hardcopy_command.h"

#include "editing/worksheet_drawing.h"
#include "hardcopy/hardcopy_messages.h"
#include "hardcopy/printer_binding.h"
#include "ui/interaction.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"
#include "worksheet/sheet_geometry.h"

namespace hardcopy {
namespace {

using printer::PrinterEntryIndex;
using printer::PrinterStatus;

// The status byte from the printer module is read as a PrinterStatus to pick its message.
void ShowStatus(std::uint8_t status) {
  ui::ShowError(HardcopyMessage(static_cast<PrinterStatus>(status)));
}

// The sheet on the hardcopy slot: false when the module could not start
// the page (the message is shown).
bool DrawSheet() {
  // DrawAllObjects sets this flag, but paper output leaves the screen untouched, so its value is
  // put back afterwards.
  const bool screen_redrawn = ui::Ui().ScreenRedrawn;
  // Without a hardcopy driver nothing is drawn, yet this counts as drawn, so the caller still
  // reports the close status.
  if (!ui::SelectHardcopyDriver()) return true;
  const ui::Painter paper = ui::CurrentPainter();
  std::uint16_t buffer_segment = 0;
  std::uint8_t status = 0;
  paper.OpenGraphics(&buffer_segment, 1, &status);
  // A non-zero status means the page could not be opened; the screen driver is restored before the
  // message is shown.
  if (status != 0) {
    ui::RestoreScreenDriver();
    ui::ShowError(kMemoryLimit);
    return false;
  }
  const worksheet::SheetGeometry& sheet = worksheet::CurrentSheet();
  // Scale 1, origin at 0 and a window over the full extent put the whole sheet on the page.
  paper.SetScale(1);
  paper.SetViewportOrigin(0, 0);
  paper.SetWindow(0, 0, ui::Wrap16(sheet.MaxX), ui::Wrap16(sheet.MaxY));
  paper.SetNormalMode();
  editing::DrawAllObjects();
  ui::RestoreScreenDriver();  // CloseGraphics ends the page
  ui::Ui().ScreenRedrawn = screen_redrawn;
  return true;
}

// Pads the name so the value ends at column 22: "Destination" with "FILE" gets 7 blanks between
// them.
std::string Padded(std::string_view name, std::string_view value) {
  constexpr std::size_t kLineWidth = 22;
  std::string line(name);
  line.resize(kLineWidth - value.size(), ' ');
  return line + std::string(value);
}

// The name is typed afresh; an empty answer keeps the one shown.
void AskPrintFile() {
  ui::TextBuffer answer;
  ui::AskText("Print File Name (" + Settings().PrintFile + ")?", answer);
  if (answer.Length() > 0) Settings().PrintFile = std::string(answer.Text());
}

}  // namespace

std::vector<std::string> HardcopyMenuLines() {
  const HardcopySettings& s = Settings();
  const bool to_file = s.Destination == printer::PrintDestination::kFile;
  const bool appended = s.Mode == printer::FileMode::kAppended;
  const bool wide = s.Paper == printer::PaperWidth::kWide;
  return {Padded("Destination", to_file ? "FILE" : "LPT:"),
          Padded("File Mode", appended ? "Appended" : "Replaced"), Padded("Make Hardcopy", ""),
          Padded("Width of Paper", wide ? "Wide" : "Narrow")};
}

void HardcopyCommand() {
  if (!Printer().PrinterPresent) {
    ui::ShowError(kNotPresent);
    return;
  }
  HardcopySettings& s = Settings();
  for (;;) {
    // Rebuilt on each pass so the list shows the values just toggled.
    const std::vector<std::string> lines = HardcopyMenuLines();
    const std::vector<std::string_view> items(lines.begin(), lines.end());
    switch (ui::PopupList(items, ui::LetterSelect::kOn, "Hardcopy")) {
      case 1:
        if (s.Destination == printer::PrintDestination::kPrinter) {
          s.Destination = printer::PrintDestination::kFile;
          // Only a switch to a file asks for the file name; switching back to the printer keeps
          // it.
          AskPrintFile();
        } else {
          s.Destination = printer::PrintDestination::kPrinter;
        }
        break;
      case 2:
        s.Mode = s.Mode == printer::FileMode::kReplaced ? printer::FileMode::kAppended
                                                        : printer::FileMode::kReplaced;
        break;
      case 3:
        MakeHardcopy();
        // Making the hardcopy also leaves the menu.
        return;
      case 4:
        s.Paper = s.Paper == printer::PaperWidth::kNarrow ? printer::PaperWidth::kWide
                                                          : printer::PaperWidth::kNarrow;
        break;
      default:
        return;  // Esc
    }
  }
}

void MakeHardcopy() {
  if (!Printer().PrinterPresent) {
    ui::ShowError(kNotPresent);
    return;
  }
  // The printer module gets the current settings before the print path is opened.
  HandOverSettings();
  const std::uint8_t opened =
      CallPrinter(PrinterEntryIndex::kOpenPrintPath, printer::kHardcopyMode).al;
  if (opened != 0) {
    ShowStatus(opened);
    return;
  }
  ui::ShowWorking();
  const bool drawn = DrawSheet();
  ui::HideWorking();
  // The path is closed even when drawing failed, but its status is shown only after a drawn sheet,
  // so it does not replace the memory message.
  const std::uint8_t closed = CallPrinter(PrinterEntryIndex::kClosePrintPath).al;
  if (drawn && closed != 0) ShowStatus(closed);
  if (drawn && closed == 0) ui::ClearPrompt();
}

}  // namespace hardcopy
