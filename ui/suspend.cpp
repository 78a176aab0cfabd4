/*
 * Suspends the editor to run the host's shell as the command interpreter, then brings the editor
 * back. RunCommandInterpreter builds the program's environment and stores the child's copy, with
 * PROMPT marked by "$G", in a DOS memory block. For each try it reads that block back as the
 * environment handed to Execute, and it frees the block at the end. Execute spawns the shell with
 * posix_spawn, turning a "/C" tail into "-c", and polls for the shell's exit while keeping the
 * window served. Failures come back as DOS status values and are reported on the console; a
 * missing interpreter may be retried until Esc is pressed.
 */
#include "ui/suspend.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "dos/console_channels.h"
#include "dos/dos_error_text.h"
#include "dos/dos_services.h"
#include "host/dos_error.h"
#include "host/keyboard.h"
#include "host/memory_arena.h"
#include "host/screen/input_events.h"
#include "host/screen/screen.h"
#include "ui/interaction.h"
#include "ui/interrupt_handlers.h"
#include "ui/key_input.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "ui/program_services.h"

// The process environment, copied by ProgramEnvironment.
extern char** environ;

namespace ui {
namespace {

constexpr std::string_view kPromptName = "PROMPT=";
constexpr std::string_view kComspecName = "COMSPEC=";
constexpr std::string_view kPromptMark = "$G";
constexpr std::string_view kNewPrompt = "PROMPT=$N$G$G";
// Status values this file produces itself; RunCommandInterpreter treats kStatusFileNotFound as
// retryable and reports every other nonzero status once through PrintDosError.
constexpr dos::DosStatus kStatusFileNotFound = 2;
constexpr dos::DosStatus kStatusMemoryLimit = 8;
constexpr dos::DosStatus kStatusBadEnvironment = 10;
constexpr dos::DosStatus kStatusBadFormat = 11;

void Console(std::string_view text) { dos::WriteText(dos::kConsoleChannel, text); }
void ConsoleLine() { dos::WriteLine(dos::kConsoleChannel); }

// One byte for each string's terminating zero plus one for the closing empty string: {"A=1",
// "BB=2"} gives 1 + 4 + 5 = 10 bytes.
std::size_t EnvironmentBytes(const std::vector<std::string>& environment) {
  std::size_t bytes = 1;  // the empty string that ends it
  for (const std::string& entry : environment) bytes += entry.size() + 1;
  return bytes;
}

// The child's environment in a block of DOS memory, as the interpreter
// would receive it: zero-terminated strings, then an empty one.
struct EnvironmentBlock {
  std::uint16_t segment = 0;
  bool obtained = false;
};

EnvironmentBlock StoreEnvironment(const std::vector<std::string>& environment,
                                  const std::vector<std::string>& child) {
  const bool has_prompt = FindVariable(environment, kPromptName) != nullptr;
  // The extra bytes cover what ChildEnvironment adds: 2 for "$G" on an existing PROMPT, or 14 for
  // "PROMPT=$N$G$G" and its zero. Example: 100 bytes round up to (100 + 15) / 16 = 7 paragraphs of
  // 16 bytes.
  const std::size_t bytes = EnvironmentBytes(environment) + (has_prompt ? 2 : 14);
  EnvironmentBlock block;
  const auto paragraphs = static_cast<std::uint32_t>((bytes + 15) / 16);
  // More than 0xFFFF paragraphs cannot be requested, so the block comes back unobtained and
  // RunCommandInterpreter reports the memory status.
  if (paragraphs > 0xFFFF) return block;
  dos::DosStatus status = 0;
  block.segment = dos::MemAlloc(static_cast<std::uint16_t>(paragraphs), status);
  // On failure obtained stays false, so RunCommandInterpreter never calls MemFree for this block.
  if (status != 0) return block;
  block.obtained = true;
  std::span<std::uint8_t> memory = host::ArenaBlock(block.segment);
  std::size_t at = 0;
  for (const std::string& entry : child) {
    // Two bytes are kept past each entry, one for its zero and one for the closing empty string;
    // an entry that would not fit ends the copy and drops all later entries.
    if (at + entry.size() + 2 > memory.size()) break;
    std::memcpy(memory.data() + at, entry.data(), entry.size());
    at += entry.size();
    memory[at++] = 0;
  }
  // The closing empty string, written only when there is room for it.
  if (at < memory.size()) memory[at] = 0;
  return block;
}

// Splits a block back into strings, stopping at the first empty string or at the block's end; an
// unterminated last string runs to the end of the block.
std::vector<std::string> ReadEnvironmentBlock(std::uint16_t segment) {
  std::vector<std::string> strings;
  const std::span<const std::uint8_t> memory = host::ArenaBlock(segment);
  std::size_t at = 0;
  while (at < memory.size() && memory[at] != 0) {
    const std::size_t start = at;
    while (at < memory.size() && memory[at] != 0) ++at;
    strings.emplace_back(reinterpret_cast<const char*>(memory.data() + start), at - start);
    ++at;
  }
  return strings;
}

// The interpreter's arguments for a tail: "/C WORDS" runs WORDS, an empty
// tail starts it interactively, any other tail is handed over word by word.
std::vector<std::string> InterpreterArguments(const std::string& interpreter,
                                              std::string_view tail) {
  std::vector<std::string> arguments = {interpreter};
  // An empty tail or one of spaces only yields just the interpreter's path, which starts an
  // interactive shell.
  std::size_t start = tail.find_first_not_of(' ');
  if (start == std::string_view::npos) return arguments;
  tail = tail.substr(start);
  // "/C" or "/c" must stand alone or be followed by a space, so "/CX" is split as ordinary words.
  // Example: "  /c dir  a" gives {interpreter, "-c", "dir  a"}, keeping the spacing inside the
  // command.
  if (tail.size() >= 2 && tail[0] == '/' && (tail[1] == 'C' || tail[1] == 'c') &&
      (tail.size() == 2 || tail[2] == ' ')) {
    arguments.emplace_back("-c");
    const std::size_t words = tail.find_first_not_of(' ', 2);
    // A bare "/C" passes an empty command string to -c.
    arguments.emplace_back(words == std::string_view::npos ? std::string_view{}
                                                           : tail.substr(words));
    return arguments;
  }
  // Runs of spaces separate words and never produce empty arguments: "a  b" gives "a" and "b".
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && tail[i] == ' ') ++i;
    const std::size_t word = i;
    while (i < tail.size() && tail[i] != ' ') ++i;
    if (i > word) arguments.emplace_back(tail.substr(word, i - word));
  }
  return arguments;
}

// ENOEXEC and E2BIG get statuses of their own; other errors go through the host's errno mapping,
// and a mapping to 0 becomes 1 so that a failed spawn never reads as success.
dos::DosStatus StatusOfSpawnError(int error) {
  if (error == ENOEXEC) return kStatusBadFormat;
  if (error == E2BIG) return kStatusBadEnvironment;
  const dos::DosStatus status = host::ToStatus(host::DosErrorFromErrno(error));
  return status != 0 ? status : 1;
}

// Runs the interpreter and waits for it, keeping the window alive. The
// program itself ignores the terminal's interrupt and quit keys meanwhile,
// as they are meant for the child.
dos::DosStatus Execute(const std::string& interpreter, std::string_view tail,
                       const std::vector<std::string>& environment) {
  std::vector<std::string> arguments = InterpreterArguments(interpreter, tail);
  std::vector<char*> argv;
  // argv and envp point into arguments and strings, so both vectors must outlive the posix_spawn
  // call; strings is a copy because posix_spawn takes non-const pointers.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> strings = environment;
  std::vector<char*> envp;
  for (std::string& entry : strings) envp.push_back(entry.data());
  envp.push_back(nullptr);

  // The old handlers saved here are put back after the spawn, on the success path and on the
  // failure path alike.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_int {
  }, old_quit{};
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGQUIT, &ignore, &old_quit);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // An ignored disposition would be inherited by the child; POSIX_SPAWN_SETSIGDEF resets SIGINT
  // and SIGQUIT to their defaults in the child, so those keys still act on the shell.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  // Flushes every stdio stream so that output buffered before the spawn reaches the terminal ahead
  // of the child's output.
  std::fflush(nullptr);
  pid_t child = 0;
  const int error =
      ::posix_spawn(&child, interpreter.c_str(), nullptr, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  dos::DosStatus status = 0;
  // Only a failed spawn sets a nonzero status; the child's own exit code is never examined.
  if (error != 0) {
    status = StatusOfSpawnError(error);
  } else {
    for (;;) {
      int wait_status = 0;
      // Polled with WNOHANG every 10 ms so that PumpScreen keeps the window served. The loop ends
      // when the child is reaped or when waitpid fails with any error other than EINTR.
      const pid_t done = ::waitpid(child, &wait_status, WNOHANG);
      if (done == child || (done < 0 && errno != EINTR)) break;
      host::PumpScreen();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // What was typed into the window meanwhile was not meant for the editor.
    while (host::PopHostKeyEvent()) {
    }
    host::ClearKeyboard();
  }
  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
  return status;
}

// "type any key to continue..." and the wait; true when the key was Esc.
bool WaitForAnyKey() {
  ConsoleLine();
  Console(kTypeAnyKeyMessage);
  const KeyOrButton key = WaitForKeyOrButton();
  ConsoleLine();
  // Only a character key equal to kKeyEsc counts; a button or any other key returns false.
  return key.kind == KeyOrButton::Kind::kCharacter && key.value == kKeyEsc;
}

}  // namespace

// Copies environ in order. A COMSPEC entry is built from SHELL only when none exists and SHELL is
// set and non-empty; with neither present, RunCommandInterpreter fails with kStatusBadEnvironment.
std::vector<std::string> ProgramEnvironment() {
  std::vector<std::string> environment;
  bool has_comspec = false;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    environment.emplace_back(*entry);
    if (environment.back().starts_with(kComspecName)) has_comspec = true;
  }
  if (!has_comspec) {
    if (const char* shell = std::getenv("SHELL"); shell != nullptr && *shell != '\0') {
      environment.push_back(std::string(kComspecName) + shell);
    }
  }
  return environment;
}

// The name includes the "=", so "PROMPT=" does not match "PROMPTX=...". The first match wins, and
// the returned pointer refers into environment, so it stays valid only while that vector is
// unchanged.
const std::string* FindVariable(const std::vector<std::string>& environment,
                                std::string_view name_with_equals) {
  for (const std::string& entry : environment) {
    if (entry.starts_with(name_with_equals)) return &entry;
  }
  return nullptr;
}

// Only the first PROMPT entry is changed; any later ones are copied as they are.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& environment) {
  std::vector<std::string> child = environment;
  bool marked = false;
  for (std::string& entry : child) {
    if (!entry.starts_with(kPromptName)) continue;
    entry += kPromptMark;
    marked = true;
    break;
  }
  if (!marked) child.emplace_back(kNewPrompt);
  return child;
}

void RunCommandInterpreter(std::string_view tail) {
  // Graphics are closed and handlers removed before the child runs, and both are restored after
  // the loop, handlers second.
  CurrentPainter().CloseGraphics();
  RemoveHandlers();

  const std::vector<std::string> environment = ProgramEnvironment();
  // The block is built once and reused by every retry; ReadEnvironmentBlock turns it back into
  // strings for each Execute.
  const EnvironmentBlock block = StoreEnvironment(environment, ChildEnvironment(environment));
  // The "type EXIT" hint appears only when an interactive shell is started.
  if (tail.find_first_not_of(' ') == std::string_view::npos) {
    Console(kTypeExitMessage);
    ConsoleLine();
  }

  for (;;) {
    dos::DosStatus status = 0;
    std::string interpreter;
    if (!block.obtained) {
      status = kStatusMemoryLimit;
    } else if (const std::string* comspec = FindVariable(environment, kComspecName)) {
      interpreter = comspec->substr(kComspecName.size());
      // An empty COMSPEC value counts as file not found, and no spawn is attempted.
      status = interpreter.empty()
                   ? kStatusFileNotFound
                   : Execute(interpreter, tail, ReadEnvironmentBlock(block.segment));
    } else {
      status = kStatusBadEnvironment;
    }
    if (status == 0) break;
    if (status == kStatusFileNotFound) {
      ConsoleLine();
      Console(kInsertDiskMessage);
      // The drive shown is the first character of the interpreter's path, or nothing when the path
      // is empty.
      Console(interpreter.substr(0, 1));
      ConsoleLine();
      Console(kEscReturnsMessage);
      ErrorBell(BellPause::kNone);
      // Esc gives up; any other key retries the same spawn.
      if (WaitForAnyKey()) break;
      continue;
    }
    // Any other failure is reported once and ends the loop.
    dos::PrintDosError(status);
    ErrorBell(BellPause::kNone);
    WaitForAnyKey();
    break;
  }

  Services().ReinitialiseDisplay();
  InstallHandlers();
  Services().RedrawScreen();
  // The status returned by the free is not checked.
  if (block.obtained) {
    dos::DosStatus status = 0;
    dos::MemFree(block.segment, status);
  }
}

}  // namespace ui
