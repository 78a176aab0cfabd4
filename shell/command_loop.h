// The command loop: one key at a time, a letter runs its command from the
// 26-entry table (slot A keeping the last command run), Enter opens the same
// commands as the main menu, and while a macro plays a few keys draw
// captions, pause, or reset the view. AbortToCommandLoop from any depth
// comes back here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/key_names.h"
#include "ui/program_services.h"

namespace shell {

using CommandRoutine = void (*)();

// The error bell (when the option is on and no macro plays), nothing else.
void NoCommand();

inline constexpr std::size_t kCommandLetters = 26;
inline constexpr std::size_t kMainMenuItems = 17;
inline constexpr std::uint16_t kMacroPauseTicks = 540;
inline constexpr std::uint16_t kCaptionCharacterTicks = 4;

// One program's loop: its table at start, its main menu (item n stands for
// the n-th letter of `menu_letters`), its macro pause text, and whether the
// title-block date follows a modified worksheet.
struct LoopProgram {
  std::array<CommandRoutine, kCommandLetters> table{};
  std::array<std::string_view, kMainMenuItems> menu_words{};
  std::string_view menu_letters;
  std::string_view pause_text;
  bool refreshes_title_date = false;
};

// A position on the screen in world units at scale 1.
using CaptionPlace = ui::CaptionPlace;

// What the loop needs from the view, the worksheet and the title block
// comes through the program's services (ui/program_services.h).
struct CommandLoopState {
  const LoopProgram* program = nullptr;
  std::array<CommandRoutine, kCommandLetters> CommandTable{};
  bool FirstPass = true;
};

// Part of the shell's state (ShellState::loop), reset with it.
CommandLoopState& Loop();

// Takes the program's table; the Again slot starts as NoCommand.
void PrepareCommandLoop(const LoopProgram& program);

// What runs once before the first key is read, within the loop's reach:
// `run`; when an abort interrupts it, `recover`, and then the restart
// point. Either may be empty.
struct LoopStart {
  std::function<void()> run;
  std::function<void()> recover;
};

// The restart point and the loop, forever. Aborted commands come back to
// the restart point, which closes a worksheet file left open, resets the
// input, puts back a box left on the screen, redraws and shows the cursor.
// This is the one place a CommandAbort is caught.
[[noreturn]] void RunCommandLoop(const LoopStart& start = {});
// One key read and acted on.
void CommandLoopPass();
// The main menu; a chosen item's command goes into the Again slot and runs.
void ShowMainMenu();

}  // namespace shell
