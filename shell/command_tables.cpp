/*
 * Holds each program's LoopProgram, built on first use and kept for the program's life.
 * SetTreskCommand and SetParsmithCommand edit these tables. PrepareCommandLoop copies a table when
 * the loop is prepared, so a command set after that copy does not reach the running loop.
 */
#include "shell/command_tables.h"

namespace shell {
namespace {

// Letters without a command, and commands whose subsystem is not in the
// program yet, hold NoCommand: the key only rings the bell.
LoopProgram MakeTresk() {
  LoopProgram program;
  // Every slot starts as NoCommand, including those for letters that have no menu item.
  program.table.fill(NoCommand);
  program.menu_words = {"Again", "Block",    "Conditions", "Delete",  "Edit",  "Find",
                        "Get",   "Hardcopy", "Jump",       "Library", "Macro", "Place",
                        "Quit",  "Repeat",   "Set",        "Tag",     "Zoom"};
  // Has one letter per menu word, in the same order; item 5, "Edit" here or "Get Part" in the
  // library editor, maps to 'E' or 'G'.
  program.menu_letters = "ABCDEFGHJLMPQRSTZ";
  program.pause_text = "::: Press any key to continue :::";
  program.refreshes_title_date = true;
  return program;
}

LoopProgram MakeParsmith() {
  LoopProgram program;
  program.table.fill(NoCommand);
  program.menu_words = {"Again", "Body",      "Conditions", "Export", "Get Part", "Import",
                        "Jump",  "Library",   "Macro",      "Name",   "Origin",   "Pin",
                        "Quit",  "Reference", "Set",        "Tag",    "Zoom"};
  program.menu_letters = "ABCEGIJLMNOPQRSTZ";
  program.pause_text = "::: Press any key :::";
  program.refreshes_title_date = false;
  return program;
}

LoopProgram& Tresk() {
  static LoopProgram program = MakeTresk();
  return program;
}

LoopProgram& Parsmith() {
  static LoopProgram program = MakeParsmith();
  return program;
}

void Set(LoopProgram& program, char letter, CommandRoutine routine) {
  // Only uppercase B to Z are accepted, so the Again slot can never be preset and lowercase
  // letters are silently ignored.
  if (letter < 'B' || letter > 'Z') return;  // A is the Again slot
  // A null routine is stored as NoCommand, which keeps the table free of null pointers.
  program.table[static_cast<std::size_t>(letter - 'A')] = routine != nullptr ? routine : NoCommand;
}

}  // namespace

const LoopProgram& TreskLoopProgram() { return Tresk(); }
const LoopProgram& ParsmithLoopProgram() { return Parsmith(); }

void SetTreskCommand(char letter, CommandRoutine routine) { Set(Tresk(), letter, routine); }
void SetParsmithCommand(char letter, CommandRoutine routine) { Set(Parsmith(), letter, routine); }

}  // namespace shell
