/*
 * Starts test programs as child processes and reaps them. Start forks a child that leads its own
 * process group, moves into the given folder, reads standard input from /dev/null and writes
 * standard output and error to files in that folder, then execs with an edited copy of this
 * process's environment. Finish polls the child until it ends or the limit passes, then kills the
 * whole group, and RunIn chains the two and reads both files back. VirtualDisplay forks an Xvfb
 * that reports its display number through a pipe and terminates it when the object is destroyed.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace testing_support {

// Tries each PATH folder in order and returns the first file there that this process may execute;
// an unset PATH searches nothing, and an empty PATH entry gives the bare name, checked against the
// current folder.
std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const fs::path candidate = fs::path(folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

Child Start(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
            const fs::path& folder) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string setting = *e;
    // The name keeps its '=', so "PATH=" replaces only PATH and not a variable whose name merely
    // starts the same, such as PATHS.
    const std::string name = setting.substr(0, setting.find('=') + 1);
    bool replaced = false;
    for (const std::string& mine : extra) replaced = replaced || mine.starts_with(name);
    if (!replaced) environment.push_back(setting);
  }
  // Settings written as "NAME=" only remove; the others are appended after the inherited ones.
  for (const std::string& setting : extra) {
    if (!setting.ends_with("=")) environment.push_back(setting);
  }
  std::vector<char*> args;
  std::vector<char*> envp;
  // execve takes arrays of non-const char* ending in a null pointer; the strings stay alive in
  // argv and environment until the call.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const std::string out = (folder / "stdout.txt").string();
  const std::string err = (folder / "stderr.txt").string();

  Child child;
  child.pid = ::fork();
  if (child.pid == 0) {
    ::setpgid(0, 0);
    // 127 is what Finish reports when the folder cannot be entered or the exec fails.
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    const int null = ::open("/dev/null", O_RDONLY);
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(null, 0);
    ::dup2(out_fd, 1);
    ::dup2(err_fd, 2);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  return child;
}

Ending Finish(Child& child, Clock::duration limit) {
  Ending ending;
  // A failed fork (-1) or a Child already finished gives the default Ending: not exited, status
  // -1, not timed out.
  if (child.pid <= 0) return ending;
  const auto deadline = Clock::now() + limit;
  int status = 0;
  for (;;) {
    // WNOHANG lets the loop check the deadline between polls, every 5 ms.
    const pid_t done = ::waitpid(child.pid, &status, WNOHANG);
    if (done == child.pid) {
      ending.exited = WIFEXITED(status);
      ending.status = ending.exited ? WEXITSTATUS(status) : WTERMSIG(status);
      break;
    }
    if (Clock::now() >= deadline) {
      ::kill(-child.pid, SIGKILL);
      ::kill(child.pid, SIGKILL);
      ::waitpid(child.pid, &status, 0);
      ending.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Reset, so a second Finish on the same Child returns at once.
  child = Child{};
  return ending;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // A file that cannot be opened gives an empty string.
  text << in.rdbuf();
  return text.str();
}

ProgramRun RunIn(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
                 const fs::path& folder, Clock::duration limit) {
  Child child = Start(argv, extra, folder);
  ProgramRun run;
  run.ending = Finish(child, limit);
  // The files are read after a timeout too, holding whatever the program wrote before it was
  // killed.
  run.out = ReadText(folder / "stdout.txt");
  run.err = ReadText(folder / "stderr.txt");
  return run;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

std::string VirtualDisplay::Start(const std::string& xvfb_path) {
  int display_pipe[2];
  // Close-on-exec keeps the pipe out of other children; only Xvfb's copy of the write end is made
  // inheritable below.
  if (::pipe2(display_pipe, O_CLOEXEC) != 0) return "no pipe for the display number";
  const std::string fd = std::to_string(display_pipe[1]);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::fcntl(display_pipe[1], F_SETFD, 0);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(xvfb_path.c_str(), xvfb_path.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
            "1600x1200x24", "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(display_pipe[1]);
  std::string number;
  const auto deadline = Clock::now() + std::chrono::seconds(15);
  // Reads until a newline arrives or 15 s pass; poll waits 100 ms at a time so the deadline is
  // rechecked.
  while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
    pollfd p{display_pipe[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char chunk[32];
    const ssize_t n = ::read(display_pipe[0], chunk, sizeof chunk);
    if (n <= 0) break;
    number.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(display_pipe[0]);
  if (number.find('\n') == std::string::npos) return "Xvfb did not report a display";
  // Xvfb writes the display number followed by a newline; "3\n" gives "DISPLAY=:3".
  setting_ = "DISPLAY=:" + number.substr(0, number.find('\n'));
  return {};
}

}  // namespace testing_support
