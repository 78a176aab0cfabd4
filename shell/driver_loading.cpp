#include "shell/driver_loading.h"

#include <dlfcn.h>

#include "host/data_paths.h"
#include "host/dos_error.h"

namespace shell {

ui::DosStatus LoadDriverModule(std::string_view dos_path, drivers::DriverEntryRecord& record) {
  const auto path = host::FindDataFile(dos_path);
  if (!path) return host::ToStatus(host::DosError::kFileNotFound);
  // The module stays loaded for the whole run, like the overlay it stands for.
  void* module = ::dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return host::ToStatus(host::DosError::kInvalidFormat);
  auto entry = reinterpret_cast<drivers::DriverEntryFunction>(
      ::dlsym(module, drivers::kDriverEntrySymbol));
  if (entry == nullptr) {
    ::dlclose(module);
    return host::ToStatus(host::DosError::kInvalidFormat);
  }
  entry(&record);
  return 0;
}

}  // namespace shell
