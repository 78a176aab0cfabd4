#include "host/data_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "host/dos_files.h"
#include "host/dos_names.h"

namespace host {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string ExecutableDirectory() {
  std::array<char, 4096> buffer{};
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return ".";
  std::string path(buffer.data(), static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::optional<std::string> FindDataFile(std::string_view dos_name) {
  const std::string local = HostPathOf(dos_name);
  if (IsRegularFile(local)) return local;
  const std::string directory = ExecutableDirectory();
  for (const std::string& base : {directory, directory + "/../share/racod"}) {
    const std::string installed = MapDosName(dos_name, base);
    if (IsRegularFile(installed)) return installed;
  }
  return std::nullopt;
}

}  // namespace host
