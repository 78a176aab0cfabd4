#include "shell/machine_boot.h"

#include "host/att6300/att6300_adapter.h"
#include "host/ega/ega_adapter.h"
#include "host/hercules/hercules_adapter.h"
#include "host/memory_arena.h"
#include "host/screen/screen.h"
#include "shell/initialise.h"

namespace shell {

std::uint16_t BootMachine() {
  const std::uint16_t kib = PeekConfiguredMemoryKib();
  const auto end = static_cast<std::uint16_t>(host::kDefaultFirstSegment + kib * 64u);
  const std::uint16_t program = host::BootArena(
      host::kDefaultFirstSegment, end < host::kConventionalEnd ? end : host::kConventionalEnd);
  // The adapters, then the screen (in text mode) before the first console
  // output; a test or tool may have started the screen already.
  host::InstallEgaAdapter();
  host::InstallHerculesAdapter();
  host::InstallAtt6300Adapter();
  if (host::ActiveScreen() == host::ScreenKind::kNone) host::StartScreen();
  return program;
}

}  // namespace shell
