#include "host/host_printer.h"

#include <cstdio>
#include <cstdlib>

namespace host {

std::string HostPrinterTarget() {
  const char* value = std::getenv("RACOD_PRINTER");
  return value != nullptr && value[0] != '\0' ? value : kDefaultPrinterFile;
}

bool WriteToHostPrinter(const std::uint8_t* bytes, std::size_t count) {
  const std::string target = HostPrinterTarget();
  if (target.front() == '|') {
    std::FILE* pipe = ::popen(target.c_str() + 1, "w");
    if (pipe == nullptr) return false;
    const bool written = std::fwrite(bytes, 1, count, pipe) == count;
    return ::pclose(pipe) == 0 && written;
  }
  std::FILE* file = std::fopen(target.c_str(), "ab");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes, 1, count, file) == count;
  return std::fclose(file) == 0 && written;
}

}  // namespace host
