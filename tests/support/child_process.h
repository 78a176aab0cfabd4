// Child processes for tests that run the real programs and tools: started
// in a folder with a changed environment, waited for with a time limit, and
// a virtual X server for window tests.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::optional<std::string> FindProgram(const std::string& name);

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

}  // namespace testing_support
