#include "shell/machine_boot.h"

#include "host/memory_arena.h"
#include "shell/initialise.h"

namespace shell {

std::uint16_t BootMachine() {
  const std::uint16_t kib = PeekConfiguredMemoryKib();
  const auto end = static_cast<std::uint16_t>(host::kDefaultFirstSegment + kib * 64u);
  return host::BootArena(host::kDefaultFirstSegment,
                         end < host::kConventionalEnd ? end : host::kConventionalEnd);
}

}  // namespace shell
