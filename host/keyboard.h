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

#include <cstddef>
#include <cstdint>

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
// Runs the handler hooked into the vector, if any.
void RaiseInterrupt(Interrupt which);

// Ctrl+Break, as the BIOS handles it: the buffer is emptied and given a
// 0000h key, so a program waiting for a key wakes up; then the break
// interrupt runs.
void RaiseControlBreak();
// Takes the 0000h key that Ctrl+Break left, when it is the next key waiting:
// a program that acts on the break does not also read it as a key.
void DiscardBreakKey();

// DOS's break-checking flag.
void SetBreakChecking(bool on);
bool BreakChecking();

}  // namespace host
