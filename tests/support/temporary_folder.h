// Fresh folders for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A fresh folder under the system's temporary folder, named
// PREFIX-XXXXXX; removed with everything in it when this object goes.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& prefix = "racod");
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A file's whole contents as bytes in a string; empty when it cannot be
// read.
std::string FileText(const std::filesystem::path& path);

// A fresh folder in which DOS names resolve (the host's file root) while
// this object lives; open files are closed before it goes.
class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  TemporaryFolder folder_;
};

// A fresh folder that is the process's working directory while this object
// lives.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& prefix = "racod");
  ~WorkingFolder();
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  TemporaryFolder folder_;
  std::filesystem::path previous_;
};

}  // namespace testing_support
