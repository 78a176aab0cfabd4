// The PC keyboard as the programs see it through the BIOS and DOS.
//
// Keys wait in the BIOS keyboard buffer as (character, scan code) pairs.
// DOS's direct console input hands them out one byte at a time: an extended
// key (character 0) arrives as 0 and then its scan code. Ctrl+Break and Print
// Screen do not enter the buffer: they call the handlers the program hooked
// into their interrupt vectors.
//
// Input that a script supplies (see key_script.h) waits in a queue of its
// own behind the buffer: it is consulted only when the buffer is empty, one
// step per poll, so a program sees every step in order.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace host {

struct BiosKey {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  bool operator==(const BiosKey&) const = default;
};

inline constexpr std::size_t kKeyboardBufferSize = 15;  // keys the BIOS buffer holds

// Puts a key into the buffer; a full buffer drops it and rings the bell.
void PushKey(BiosKey key);
// Whether a character is waiting (including the scan code of an extended key
// whose 0 was already read).
bool KeyWaiting();
// DOS direct console input without waiting: false when nothing is there.
bool DirectConsoleInput(std::uint8_t& character);
// Empties the buffer and any half-read extended key.
void ClearKeyboard();

// The interrupt vectors the program hooks.
using InterruptHandler = void (*)(void* context);
struct InterruptVector {
  InterruptHandler handler = nullptr;
  void* context = nullptr;
};
enum class Interrupt : std::uint8_t { kControlBreak, kPrintScreen, kCriticalError };
InterruptVector GetInterruptVector(Interrupt which);
void SetInterruptVector(Interrupt which, InterruptVector vector);
// Ctrl+Break or Print Screen pressed: the hooked handler runs.
void RaiseInterrupt(Interrupt which);

// DOS's break-checking flag.
void SetBreakChecking(bool on);
bool BreakChecking();

// Steps a script can take besides typing.
struct ScriptMouseMove {
  int dx = 0;
  int dy = 0;  // mouse-driver counts, positive downwards
};
struct ScriptButtons {
  std::uint8_t mask = 0;  // 1 left, 2 right, 4 middle
};
struct ScriptBreak {};
struct ScriptPrintScreen {};
struct ScriptScreenshot {
  std::string path;
};
struct ScriptWait {
  std::uint32_t ticks = 0;
};
using ScriptStep = std::variant<BiosKey, ScriptMouseMove, ScriptButtons, ScriptBreak,
                                ScriptPrintScreen, ScriptScreenshot, ScriptWait>;

void QueueScriptStep(ScriptStep step);
std::size_t ScriptStepsLeft();
// Called when a program polls an empty keyboard and the script has run out;
// the headless screen uses it to end the program.
void SetScriptEndHandler(void (*handler)());
// Called for a screenshot step with the path to write.
void SetScreenshotHandler(void (*handler)(const std::string& path));
// Called for a wait step: the clock lets that many ticks pass.
void SetWaitHandler(void (*handler)(std::uint32_t ticks));

}  // namespace host
