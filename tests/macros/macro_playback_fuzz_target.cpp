// Fuzz target for playback: any bytes, read as a macro file, then the
// first bound key pressed and its macro played through the real key reader
// on the real machine: the emulated memory and adapters, the EGA driver
// (the module's code and entry, linked in), the keyboard fed by the host's
// script, and the program's macro services. Nothing the reader relies on is
// replaced.
//
// Whatever the bodies hold (names, nesting, delays, waits, breaks), the
// reader hands out keys until the macro ends or an error abandons the
// command; the nesting never passes 127 levels; afterwards (the abort's
// input reset included) nothing plays any more and the buffer still holds
// whole definitions.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "dos/dos_services.h"
#include "drivers/common/module_entry.h"
#include "drivers/ega/ega_driver.h"
#include "host/input_script.h"
#include "macros/macro_file.h"
#include "macros/macro_services.h"
#include "macros/macro_state.h"
#include "shell/driver_loading.h"
#include "shell/machine_boot.h"
#include "shell/program.h"
#include "tests/support/fuzz_require.h"
#include "ui/command_abort.h"
#include "ui/interaction.h"
#include "ui/key_input.h"
#include "ui/key_script.h"
#include "ui/painter.h"

namespace {

constexpr std::size_t kMostKeys = 4000;

struct ScriptEnded {};
void OnScriptEnd() { throw ScriptEnded{}; }

struct Machine {
  macros::MacroServices services;
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(8192);
  bool ready = false;
};

Machine& TheMachine() {
  static Machine machine;
  if (machine.ready) return machine;
  ::setenv("RACOD_VIDEO", "headless", 1);
  ::setenv("RACOD_CLOCK", "virtual", 1);
  // The program keeps its load size; the driver gets a block of its own.
  const std::uint16_t program = shell::BootMachine();
  ui::ResetInteraction(shell::kTreskProfile.interaction);
  dos::DosStatus status = 0;
  dos::MemResize(program, shell::kTreskProfile.load_size_paragraphs, status);
  Require(status == 0);
  const std::uint16_t block = dos::MemAlloc(2048, status);
  Require(status == 0);
  // The EGA driver entered as its module's entry enters it, linked in.
  static const drivers::HostServices services = shell::DriverHostServices(block);
  drivers::DriverEntryRecord record;
  drivers::ModuleEntry<drivers::ega::EgaDriver>::Enter(&record, &services, services.ega);
  Require(record.Dispatcher != nullptr);
  ui::Drivers().ScreenDriver = record.Dispatcher;
  ui::SelectScreenDriver();
  std::uint16_t buffer_segment = 0;
  std::uint8_t open_status = 0;
  ui::CurrentPainter().OpenGraphics(&buffer_segment, 20, &open_status);
  Require(open_status == 0);
  ui::SetServices(&machine.services);
  host::SetScriptEndHandler(OnScriptEnd);
  machine.ready = true;
  return machine;
}

// The first key with a macro, as the keyboard types it.
std::optional<host::BiosKey> FirstBoundKey(const macros::MacroBuffer& buffer) {
  for (std::size_t index = 1; index < macros::kBindingCount; ++index) {
    if (buffer.MacroBinding[index] == macros::kUnbound) continue;
    if (const auto key = ui::BiosKeyForName(ui::KeyName(index))) return key;
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Machine& machine = TheMachine();
  macros::ResetMacroState(machine.buffer, {});
  ui::ResetInput();
  ui::Input().ShowDuringMacro = false;
  host::DiscardScriptSteps();
  macros::ReadMacroDefinitions(macros::Macros(), std::span(data, size));
  const auto key = FirstBoundKey(macros::Macros().buffer);
  if (!key) return 0;
  host::QueueScriptStep(*key);

  std::size_t keys = 0;
  try {
    while (keys < kMostKeys) {
      ui::GetKeyRaw();
      ++keys;
      Require(macros::Macros().MacroPosition.size() <= ui::kMaxMacroDepth);
      if (!ui::MacroPlaying()) break;
    }
  } catch (const ScriptEnded&) {
  } catch (const ui::CommandAbort&) {
    Require(!ui::MacroPlaying());
  }
  ui::ResetInput();
  Require(!ui::MacroPlaying());
  const macros::MacroBuffer& buffer = macros::Macros().buffer;
  Require(buffer.MacroFill <= buffer.Capacity());
  for (const std::uint32_t at : buffer.MacroBinding) {
    Require(at == macros::kUnbound || buffer.Text().substr(at).starts_with("{"));
  }
  return 0;
}
