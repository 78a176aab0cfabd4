#include "shell/driver_loading.h"

#include <dlfcn.h>

#include "host/data_paths.h"
#include "host/dos_error.h"
#include "host/att6300/att6300_adapter.h"
#include "host/ega/ega_adapter.h"
#include "host/hercules/hercules_adapter.h"
#include "host/memory_arena.h"
#include "host/timer.h"
#include "host/video_output.h"

namespace shell {
namespace {

std::uint8_t* SegmentAddress(std::uint16_t segment) { return host::ArenaAddress(segment, 0); }

}  // namespace

drivers::HostServices DriverHostServices(std::uint16_t block_segment) {
  drivers::HostServices services;
  services.allocate = host::ArenaAllocate;
  services.release = host::ArenaFree;
  services.resize = host::ArenaResize;
  services.segment_address = SegmentAddress;
  services.get_tick_vector = host::GetTickVector;
  services.set_tick_vector = host::SetTickVector;
  services.set_video_mode = host::SetVideoMode;
  services.get_video_mode = host::GetVideoMode;
  // The host's video BIOS has one display page and no text cursor call yet:
  // the driver then takes page 0 and leaves the cursor alone.
  services.ega = &host::EgaAdapterBus();
  services.hercules = &host::HerculesAdapterBus();
  services.att6300 = &host::Att6300AdapterBus();
  services.driver_block_segment = block_segment;
  return services;
}

dos::DosStatus LoadDriverModule(std::string_view dos_path, std::uint16_t block_segment,
                               drivers::DriverEntryRecord& record) {
  const auto path = host::FindDataFile(dos_path);
  if (!path) return host::ToStatus(host::DosError::kFileNotFound);
  // The module stays loaded for the whole run, like the overlay it stands for.
  void* module = ::dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return host::ToStatus(host::DosError::kInvalidFormat);
  auto entry =
      reinterpret_cast<drivers::DriverEntryFunction>(::dlsym(module, drivers::kDriverEntrySymbol));
  if (entry == nullptr) {
    ::dlclose(module);
    return host::ToStatus(host::DosError::kInvalidFormat);
  }
  // The driver keeps a copy of the table for as long as it is loaded.
  const drivers::HostServices services = DriverHostServices(block_segment);
  entry(&record, &services);
  return 0;
}

dos::DosStatus LoadDriverModule(std::string_view dos_path, drivers::DriverEntryRecord& record) {
  return LoadDriverModule(dos_path, 0, record);
}

}  // namespace shell
