/*
 * Finds the suite's data files. The name mapped under the file root is tried first, then the
 * executable's folder, then share/racod beside that folder's parent. The first path that is a
 * regular file is returned.
 */
#include "host/data_paths.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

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
  std::error_code error;
  const std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  // When the link cannot be read, or holds no slash, the working directory "." is used.
  if (error || path.empty()) return ".";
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
