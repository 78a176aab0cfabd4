// The window under a virtual X server: the picture it shows, pixel for
// pixel; F12's screenshot; keys and the mouse reaching the host queue.
//
// Needs Xvfb, xdotool and ImageMagick's import; skips when one is missing.
// Every wait is bounded and every process started here is ended here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/png_file.h"
#include "tests/screen/window_probe.h"
#include "tests/support/pictures.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const fs::path candidate = fs::path(folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

// A child process with optional pipes to its standard input and output.
struct Child {
  pid_t pid = -1;
  int input = -1;   // our end of its standard input
  int output = -1;  // our end of its standard output
};

// Starts `argv` with the environment plus `extra` ("NAME=value"); the fd
// `keep` stays open in the child (for Xvfb's -displayfd).
Child Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
            bool pipe_input, bool pipe_output, int keep = -1) {
  int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1};
  if (pipe_input && ::pipe2(in_pipe, O_CLOEXEC) != 0) return {};
  if (pipe_output && ::pipe2(out_pipe, O_CLOEXEC) != 0) return {};
  // `extra` replaces variables of the same name.
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string setting = *e;
    const std::string name = setting.substr(0, setting.find('=') + 1);
    bool replaced = false;
    for (const std::string& mine : extra) replaced = replaced || mine.rfind(name, 0) == 0;
    if (!replaced) environment.push_back(setting);
  }
  for (const std::string& setting : extra) environment.push_back(setting);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  Child child;
  child.pid = ::fork();
  if (child.pid == 0) {
    ::setpgid(0, 0);
    if (pipe_input) ::dup2(in_pipe[0], 0);
    if (pipe_output) ::dup2(out_pipe[1], 1);
    if (keep >= 0) ::fcntl(keep, F_SETFD, 0);
    const int null = ::open("/dev/null", O_RDWR);
    if (!pipe_input) ::dup2(null, 0);
    if (!pipe_output) ::dup2(null, 1);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  if (pipe_input) {
    ::close(in_pipe[0]);
    child.input = in_pipe[1];
  }
  if (pipe_output) {
    ::close(out_pipe[1]);
    child.output = out_pipe[0];
  }
  return child;
}

// Waits for the child to end within `limit`; kills its process group when it
// does not. Returns its exit status, or -1 when it had to be killed.
int Reap(Child& child, Clock::duration limit) {
  if (child.pid <= 0) return -1;
  if (child.input >= 0) ::close(child.input);
  child.input = -1;
  const auto deadline = Clock::now() + limit;
  int status = 0;
  int result = -1;
  while (true) {
    const pid_t done = ::waitpid(child.pid, &status, WNOHANG);
    if (done == child.pid) {
      result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (Clock::now() >= deadline) {
      ::kill(-child.pid, SIGKILL);
      ::kill(child.pid, SIGKILL);
      ::waitpid(child.pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(milliseconds(10));
  }
  if (child.output >= 0) ::close(child.output);
  child = Child{};
  return result;
}

// Runs a command to its end (at most `limit`), returning its exit status and
// what it printed.
int RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
        std::string& printed, Clock::duration limit = seconds(10)) {
  Child child = Spawn(argv, extra, false, true);
  if (child.pid <= 0) return -1;
  printed.clear();
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    pollfd p{child.output, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char buffer[512];
    const ssize_t n = ::read(child.output, buffer, sizeof buffer);
    if (n <= 0) break;
    printed.append(buffer, static_cast<std::size_t>(n));
  }
  return Reap(child, deadline - Clock::now() > seconds(0) ? deadline - Clock::now() : milliseconds(1));
}

// Lines from a child's output, read with a time limit.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  std::optional<std::string> Next(Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    while (true) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[256];
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  // Reads lines until one starts with `prefix`.
  std::optional<std::string> Until(const std::string& prefix, Clock::duration limit,
                                   std::vector<std::string>* skipped = nullptr) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      auto line = Next(deadline - Clock::now());
      if (!line) return std::nullopt;
      if (line->rfind(prefix, 0) == 0) return line;
      if (skipped) skipped->push_back(*line);
    }
    return std::nullopt;
  }

 private:
  int fd_;
  std::string buffer_;
};

// What the window shows for a picture: whole lines repeated to 4:3, then
// every pixel `scale` times across and down.
host::Frame Expected(int width, int height, int scale) {
  host::Frame frame;
  frame.width = width * scale;
  const int four_by_three = width * 3 / 4;
  frame.height = four_by_three * scale;
  for (int y = 0; y < frame.height; ++y) {
    const int source_y = (y / scale) * height / four_by_three;
    for (int x = 0; x < frame.width; ++x) {
      frame.pixels.push_back(window_probe::PatternPixel(x / scale, source_y));
    }
  }
  return frame;
}

using testing_support::FirstDifference;

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    xvfb_path_ = FindProgram("Xvfb");
    xdotool_path_ = FindProgram("xdotool");
    import_path_ = FindProgram("import");
    if (!xvfb_path_ || !xdotool_path_ || !import_path_) {
      GTEST_SKIP() << "Xvfb, xdotool and ImageMagick's import are needed for the window test "
                      "(scripts/install-packages.sh installs them)";
    }
    std::string pattern = (fs::temp_directory_path() / "racod-window-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    StartXvfb();
    StartProbe();
  }

  void TearDown() override {
    if (probe_.pid > 0) {
      Send("quit");
      const int status = Reap(probe_, seconds(10));
      EXPECT_EQ(status, 0) << "the probe did not end cleanly";
    }
    if (xvfb_.pid > 0) {
      ::kill(xvfb_.pid, SIGTERM);
      Reap(xvfb_, seconds(5));
    }
    if (!folder_.empty()) {
      std::error_code ignored;
      fs::remove_all(folder_, ignored);
    }
  }

  void StartXvfb() {
    int display_pipe[2];
    ASSERT_EQ(::pipe2(display_pipe, O_CLOEXEC), 0);
    xvfb_ = Spawn({*xvfb_path_, "-displayfd", std::to_string(display_pipe[1]), "-screen", "0",
                   "1600x1200x24", "-nolisten", "tcp", "-noreset"},
                  {}, false, false, display_pipe[1]);
    ::close(display_pipe[1]);
    LineReader reader(display_pipe[0]);
    const auto number = reader.Next(seconds(15));
    ::close(display_pipe[0]);
    ASSERT_TRUE(number.has_value()) << "Xvfb did not report a display";
    display_ = "DISPLAY=:" + *number;
  }

  void StartProbe() {
    title_ = "racod-window-probe-" + std::to_string(::getpid());
    // In the sanitizer build the probe runs without leak detection: the
    // window library, the X client libraries it loads and unloads, and D-Bus
    // keep allocations to the end of the process, reported from modules no
    // longer loaded. Our own code's leaks are the headless tests' business;
    // memory errors are still caught here.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options =
        std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
    probe_ = Spawn({RACOD_WINDOW_PROBE, folder_.string(), title_},
                   {display_, "SDL_AUDIODRIVER=dummy", asan_options}, true, true);
    ASSERT_GT(probe_.pid, 0);
    probe_output_.emplace(probe_.output);
    const auto ready = probe_output_->Next(seconds(15));
    ASSERT_TRUE(ready.has_value()) << "the probe did not start";
    ASSERT_EQ(*ready, "ready");
    // The window exists once the X server knows it by its title.
    const auto deadline = Clock::now() + seconds(10);
    std::string found;
    while (Clock::now() < deadline) {
      if (Xdotool({"search", "--name", title_}, found) == 0 && !found.empty()) break;
      std::this_thread::sleep_for(milliseconds(50));
    }
    ASSERT_FALSE(found.empty()) << "no window titled " << title_;
    window_id_ = found.substr(0, found.find('\n'));
  }

  int Xdotool(const std::vector<std::string>& words, std::string& printed) {
    std::vector<std::string> argv = {*xdotool_path_};
    for (const std::string& word : words) argv.push_back(word);
    return RunCommand(argv, {display_}, printed);
  }
  void Xdotool(const std::vector<std::string>& words) {
    std::string ignored;
    ASSERT_EQ(Xdotool(words, ignored), 0);
  }

  void Send(const std::string& command) {
    const std::string line = command + "\n";
    ASSERT_EQ(::write(probe_.input, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  void SendAndWait(const std::string& command) {
    Send(command);
    ASSERT_TRUE(probe_output_->Until("done " + command, seconds(10)).has_value());
  }

  std::optional<host::Frame> Capture() {
    const fs::path file = folder_ / "capture.png";
    std::string printed;
    if (RunCommand({*import_path_, "-window", window_id_, "png24:" + file.string()}, {display_},
            printed) != 0) {
      return std::nullopt;
    }
    return host::ReadPng(file.string());
  }

  // Captures until the window shows `want` (drawing and capturing race at
  // first), then reports the difference, if any.
  std::string CaptureDifference(const host::Frame& want) {
    std::string difference = "nothing captured";
    const auto deadline = Clock::now() + seconds(10);
    while (Clock::now() < deadline) {
      if (const auto got = Capture()) {
        difference = FirstDifference(*got, want);
        if (difference.empty()) break;
      }
      std::this_thread::sleep_for(milliseconds(100));
    }
    return difference;
  }

  fs::path folder_;
  std::optional<std::string> xvfb_path_, xdotool_path_, import_path_;
  Child xvfb_, probe_;
  std::string display_, title_, window_id_;
  std::optional<LineReader> probe_output_;
};

TEST_F(WindowTest, ThePictureIsShownAtAWholeScaleInFourByThree) {
  // 1600 x 1200 has room for twice 640 x 480 and twice 720 x 540.
  EXPECT_EQ(CaptureDifference(Expected(640, 350, 2)), "");
  SendAndWait("hercules");
  EXPECT_EQ(CaptureDifference(Expected(720, 348, 2)), "");
  SendAndWait("ega");
  EXPECT_EQ(CaptureDifference(Expected(640, 350, 2)), "");
  SendAndWait("bell");  // the tone must not disturb the window
}

TEST_F(WindowTest, F12WritesAScreenshotAndNeverReachesThePrograms) {
  Xdotool({"windowfocus", window_id_});
  Xdotool({"key", "F12"});
  Xdotool({"key", "b"});
  std::vector<std::string> before;
  const auto key = probe_output_->Until("key 05 press", seconds(10), &before);
  ASSERT_TRUE(key.has_value()) << "the B key did not arrive";
  for (const std::string& line : before) {
    EXPECT_EQ(line.rfind("key 45", 0), std::string::npos) << "F12 reached the queue: " << line;
  }
  const fs::path shot = folder_ / "racod-screen-001.png";
  std::optional<host::Frame> read;
  const auto deadline = Clock::now() + seconds(10);
  while (!read && Clock::now() < deadline) {
    read = host::ReadPng(shot.string());
    if (!read) std::this_thread::sleep_for(milliseconds(50));
  }
  ASSERT_TRUE(read.has_value()) << "no screenshot at " << shot;
  EXPECT_EQ(FirstDifference(*read, window_probe::Pattern(640, 350)), "");
}

TEST_F(WindowTest, KeysAndTheMouseReachTheHostQueue) {
  Xdotool({"windowfocus", window_id_});
  Xdotool({"key", "shift+a"});
  // Left Shift (E1h) goes down, then A (04h) with Shift held; both come up
  // (xdotool lets go of Shift first). Each event carries the modifier state
  // with its own change applied.
  std::vector<std::string> lines;
  const auto shift = probe_output_->Until("key e1 press", seconds(10));
  ASSERT_TRUE(shift.has_value());
  EXPECT_EQ(*shift, "key e1 press 01");
  const auto press = probe_output_->Until("key 04 press", seconds(10), &lines);
  ASSERT_TRUE(press.has_value());
  EXPECT_EQ(*press, "key 04 press 01");
  const auto release = probe_output_->Until("key 04 release", seconds(10), &lines);
  ASSERT_TRUE(release.has_value());
  EXPECT_EQ(lines, std::vector<std::string>{"key e1 release 00"});
  EXPECT_EQ(*release, "key 04 release 00");

  // Into the window first; what that first move counts depends on where the
  // pointer was, so it is let pass.
  Xdotool({"mousemove", "--window", window_id_, "200", "200"});
  probe_output_->Until("motion", seconds(2));
  std::this_thread::sleep_for(milliseconds(300));
  SendAndWait("ega");  // everything before this line is read
  // At scale 2, 40 window pixels across are 20 adapter pixels; the 350 rows
  // are shown 960 window rows high, so -96 window rows are -35 adapter rows.
  Xdotool({"mousemove_relative", "--", "40", "-96"});
  int dx = 0, dy = 0;
  const auto deadline = Clock::now() + seconds(10);
  while ((dx != 20 || dy != -35) && Clock::now() < deadline) {
    const auto line = probe_output_->Until("motion", deadline - Clock::now());
    if (!line) break;
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(line->c_str(), "motion %d %d", &x, &y), 2) << *line;
    dx += x;
    dy += y;
  }
  EXPECT_EQ(dx, 20);
  EXPECT_EQ(dy, -35);

  Xdotool({"mousedown", "1"});
  EXPECT_EQ(probe_output_->Until("buttons", seconds(10)).value_or("none"), "buttons 1");
  Xdotool({"mousedown", "3"});
  EXPECT_EQ(probe_output_->Until("buttons", seconds(10)).value_or("none"), "buttons 3");
  Xdotool({"mouseup", "1"});
  EXPECT_EQ(probe_output_->Until("buttons", seconds(10)).value_or("none"), "buttons 2");
  Xdotool({"mouseup", "3"});
  EXPECT_EQ(probe_output_->Until("buttons", seconds(10)).value_or("none"), "buttons 0");
}

}  // namespace
