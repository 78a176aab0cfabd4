// The schematic editor's worksheet, viewport and their commands joined to
// the shell: the commands of the table, the schematic editor's services, the
// size tables and colours of the configuration, and the first worksheet.
#pragma once

namespace shell {

// Puts Conditions, Find, Jump, Set, Tag and Zoom into the schematic
// editor's command table (also into the running loop's table when it was
// prepared already).
void RegisterWorksheetCommands();

// At start-up, after the display is on and the prompt line's origin set:
// the size tables, colours and screen extent handed over, the schematic
// editor's services (TreskServices) installed in place of the shell's, and
// a new unnamed worksheet opened and drawn. Memory for the worksheet that cannot be had
// ends the program with the DOS error.
void StartWorksheetEditor();

}  // namespace shell
