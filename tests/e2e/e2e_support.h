// Running the real programs for end-to-end tests: child processes with a
// time limit, fresh working folders, pictures compared with golden files.
//
// Goldens live in tests/e2e/golden. They are only ever written when the
// test runs with RACOD_UPDATE_GOLDENS=1 (scripts/update-e2e-goldens.sh);
// otherwise a missing or different golden fails the test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/video_output.h"

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::optional<std::string> FindProgram(const std::string& name);

// A fresh folder, removed afterwards.
class Folder {
 public:
  Folder();
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A started child: its process (leader of its own group) and, when asked
// for, our ends of its standard output and error.
struct Child {
  pid_t pid = -1;
  int output = -1;
};

// Starts `argv` in `folder` with the environment plus `extra`
// ("NAME=value"; "NAME=" alone removes NAME). Standard output and error go
// to the files "stdout.txt" and "stderr.txt" in the folder.
Child Start(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
            const fs::path& folder);

struct Ending {
  bool exited = false;  // false: killed by a signal, or by us at the limit
  int status = -1;      // exit status, or the signal
  bool timed_out = false;
};
// Waits at most `limit`, then kills the child's group.
Ending Finish(Child& child, Clock::duration limit);

// Runs a program to its end in `folder`.
struct ProgramRun {
  Ending ending;
  std::string out;
  std::string err;
};
ProgramRun RunIn(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
                 const fs::path& folder, Clock::duration limit);

std::string ReadText(const fs::path& path);

// A virtual X server for window tests, on a display number it picks itself;
// ended when this object goes.
class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  // Starts the server; returns what went wrong, empty on success.
  std::string Start(const std::string& xvfb_path);
  // "DISPLAY=:N", for a child's environment.
  const std::string& Setting() const { return setting_; }

 private:
  pid_t pid_ = -1;
  std::string setting_;
};

// Where two pictures first differ; empty when they are the same.
std::string FirstDifference(const host::Frame& got, const host::Frame& want);

// Compares a picture file with the golden of that name (or writes the golden
// when updating); returns what is wrong, empty when all is well.
std::string CheckGolden(const fs::path& picture, const std::string& golden_name);

}  // namespace e2e
