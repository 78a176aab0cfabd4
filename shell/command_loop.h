// The command loop: one key at a time, a letter runs its command from the
// 26-entry table (slot A keeping the last command run), Enter opens the same
// commands as the main menu, and while a macro plays a few keys draw
// captions, pause, or reset the view. AbortToCommandLoop from any depth
// comes back here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/key_names.h"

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
struct CaptionPlace {
  std::int16_t x = 10;
  std::int16_t y = 20;
};

// What the loop needs from the view, the worksheet and the title block.
// Each may stay empty until its subsystem is there.
struct CommandLoopHooks {
  // Cursor and view keys; false for keys they do not use.
  bool (*cursor_and_view_keys)(ui::KeyCode key) = nullptr;
  bool (*worksheet_modified)() = nullptr;
  void (*refresh_title_date)() = nullptr;
  // A worksheet file left open by an interrupted read is closed.
  void (*close_open_worksheet_file)() = nullptr;
  // The view recomputed and the screen redrawn after an abort.
  void (*redraw_after_abort)() = nullptr;
  void (*cursor_off)() = nullptr;
  void (*cursor_on)() = nullptr;
  // Where the cursor shows: ((CursorX - WindowXMin) / Scale + WindowXMin,
  // (CursorY - WindowYMin) / Scale + WindowYMin).
  CaptionPlace (*caption_place)() = nullptr;
  // The cursor put at a caption's end.
  void (*place_cursor)(std::int16_t x, std::int16_t y) = nullptr;
  // Scale 1, the cursor at (10, 20), the view recomputed and redrawn.
  void (*reset_view)() = nullptr;
};

struct CommandLoopState {
  const LoopProgram* program = nullptr;
  std::array<CommandRoutine, kCommandLetters> CommandTable{};
  bool FirstPass = true;
  CommandLoopHooks hooks;
};

CommandLoopState& Loop();

// Takes the program's table; the Again slot starts as NoCommand.
void PrepareCommandLoop(const LoopProgram& program);
// The restart point and the loop, forever. Aborted commands come back to
// the restart point, which closes a worksheet file left open, resets the
// input, puts back a box left on the screen, redraws and shows the cursor.
[[noreturn]] void RunCommandLoop();
// One key read and acted on.
void CommandLoopPass();
// The main menu; a chosen item's command goes into the Again slot and runs.
void ShowMainMenu();

}  // namespace shell
