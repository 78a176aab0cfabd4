/*
 * Connects the schematic editor's worksheet commands and services to the shell at start-up.
 * StartWorksheetEditor copies the configuration's size tables, screen extent and colours into the
 * editing and interaction modules. It then installs TreskServices, registers the command letters
 * and loads the part field labels. Finally it starts the sheet hierarchy and opens the first
 * worksheet. Register writes each routine to the Tresk command table, and also to the running
 * loop's table when that loop already runs the Tresk program.
 */
#include "shell/worksheet_editor.h"

#include <cstring>
#include <memory>
#include <string>

#include "changing/block_command.h"
#include "changing/delete_command.h"
#include "changing/edit_command.h"
#include "editing/part_extents.h"
#include "editing/worksheet_size.h"
#include "hardcopy/hardcopy_command.h"
#include "library_command/library_command.h"
#include "placing/get_command.h"
#include "placing/place_command.h"
#include "placing/repeat_command.h"
#include "sheets/hierarchy.h"
#include "sheets/sheet_files.h"
#include "shell/command_loop.h"
#include "shell/command_tables.h"
#include "shell/conditions.h"
#include "shell/program.h"
#include "shell/program_services.h"
#include "shell/quit_command.h"
#include "shell/set_command.h"
#include "shell/shutdown.h"
#include "ui/interaction.h"
#include "view/navigation.h"
#include "view/viewport.h"
#include "view/zoom_command.h"
#include "worksheet/object_list.h"

namespace shell {
namespace {

// The letter indexes the live table from 'A', so 'B' lands at 1. The live table is patched only
// while the loop is running the Tresk program.
void Register(char letter, CommandRoutine routine) {
  SetTreskCommand(letter, routine);
  CommandLoopState& loop = Loop();
  if (loop.program == &TreskLoopProgram()) {
    loop.CommandTable[static_cast<std::size_t>(letter - 'A')] = routine;
  }
}

// Copies each size's extent and its rows of dimensions from the shell's configuration tables into
// the editing module's size tables.
void CopySizeTables() {
  const SheetTables& tables = Shell().sheet_tables;
  editing::SizeTables& sizes = editing::Sizes();
  for (std::size_t s = 0; s < editing::kSizeCount; ++s) {
    sizes.Extents[s] = {tables.Extents[s].MaxX, tables.Extents[s].MaxY};
    for (std::size_t row = 0; row < editing::kDimensionRows; ++row) {
      sizes.Dimensions[row][s] = tables.SizeDimensions[row][s];
    }
  }
}

}  // namespace

void RegisterWorksheetCommands() {
  Register('B', changing::BlockCommand);
  Register('C', ConditionsCommand);
  Register('D', changing::DeleteCommand);
  Register('E', changing::EditCommand);
  Register('F', view::FindCommand);
  Register('G', placing::GetCommand);
  Register('H', hardcopy::HardcopyCommand);
  Register('J', view::JumpCommand);
  Register('L', library_command::LibraryCommand);
  Register('P', placing::PlaceCommand);
  Register('Q', QuitCommand);
  Register('R', placing::RepeatCommand);
  Register('S', SetCommand);
  Register('T', view::TagCommand);
  Register('Z', view::ZoomCommand);
}

void StartWorksheetEditor() {
  const ShellState& shell = Shell();
  CopySizeTables();
  ui::Interaction& framework = ui::Ui();
  framework.ScreenMaxX = shell.ScreenMaxX;
  framework.ScreenMaxY = shell.ScreenMaxY;
  framework.ColourTable = shell.config.ColourTable;

  // The services are installed before the commands are registered and the worksheet is opened.
  InstallServices(std::make_unique<TreskServices>());
  RegisterWorksheetCommands();
  for (std::size_t i = 0; i < changing::PartFieldLabels().size(); ++i) {
    const auto& name = shell.config.FieldNames[i];
    // Configured names fill fixed arrays that may lack a terminator. strnlen stops at the array
    // size, so a full-length name is still read correctly.
    changing::PartFieldLabels()[i] = std::string(name.data(), strnlen(name.data(), name.size()));
  }
  editing::UseLibraryPartExtents();

  const auto& home = shell.LibraryDirectory;
  sheets::StartHierarchy(shell.hierarchy_segment, shell.hierarchy_capacity_bytes,
                         {reinterpret_cast<const char*>(home.data()) + 1, home[0]});
  const dos::DosStatus status = sheets::OpenWorksheet();
  // A nonzero DOS status from opening the worksheet ends the program with that code.
  if (status != 0) ShutdownAndExit(status);
}

}  // namespace shell
