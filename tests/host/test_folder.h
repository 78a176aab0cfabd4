// A fresh folder for one test, removed afterwards; DOS names resolve in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/dos_files.h"

namespace testing_support {

class TestFolder {
 public:
  TestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "racod-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    host::SetFileRoot(path_.string());
  }
  ~TestFolder() {
    host::CloseAllFiles();
    host::SetFileRoot({});
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
