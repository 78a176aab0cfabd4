/*
 * Scoped folders for tests. TemporaryFolder makes a unique folder with mkdtemp and removes it,
 * with its contents, when destroyed. TestFolder also makes that folder the host's file root, and
 * WorkingFolder makes it the current directory; each undoes this in its destructor body, which
 * runs before the folder member is removed.
 */
#include "tests/support/temporary_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "host/dos_files.h"

namespace testing_support {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp fills in the six X characters in place, so the pattern must be a writable buffer.
  path_ = ::mkdtemp(pattern.data());
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

TestFolder::TestFolder() { host::SetFileRoot(path().string()); }

TestFolder::~TestFolder() {
  host::CloseAllFiles();
  host::SetFileRoot({});
}

WorkingFolder::WorkingFolder(const std::string& prefix)
    : folder_(prefix), previous_(fs::current_path()) {
  fs::current_path(path());
}

WorkingFolder::~WorkingFolder() { fs::current_path(previous_); }

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
