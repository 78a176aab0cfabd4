/*
 * Routes DOS printer output to a file, or to a command chosen by an environment variable.
 * Descriptors opened on a command are recorded in a shared map, so ClosePrinter knows to wait for
 * the command instead of merely closing the descriptor. Handle 4 opens one descriptor on its first
 * use and keeps it until it is released.
 */
#include "host/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace host {
namespace {

struct PrinterState {
  std::map<int, FILE*> pipes;  // descriptors of started commands
  int standard = -1;           // handle 4's descriptor
};

PrinterState& State() {
  static PrinterState state;
  return state;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

bool IsPrinterDevice(std::string_view dos_name) {
  std::string name = Upper(dos_name);
  // One trailing colon is dropped, so "lpt1:" and "LPT1" both match.
  if (!name.empty() && name.back() == ':') name.pop_back();
  return name == "PRN" || name == "LPT" || name == "LPT1" || name == "LPT2" || name == "LPT3";
}

int OpenPrinter(DosError& error) {
  error = DosError::kNone;
  const char* setting = std::getenv(std::string(kPrinterVariable).c_str());
  // An unset or empty variable falls back to the default file, so target is never empty and
  // front() below is valid.
  const std::string target = setting != nullptr && *setting != '\0'
                                 ? std::string(setting)
                                 : std::string(kDefaultPrinterFile);
  if (target.front() == '|') {
    // A command that exits early must not end the program with SIGPIPE;
    // its writes then fail instead.
    std::signal(SIGPIPE, SIG_IGN);
    FILE* pipe = ::popen(target.c_str() + 1, "w");
    if (pipe == nullptr) {
      error = DosError::kFileNotFound;
      return -1;
    }
    const int fd = ::fileno(pipe);
    State().pipes[fd] = pipe;
    return fd;
  }
  // The file is appended to and created if needed, and the descriptor is not inherited by commands
  // started later.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) error = DosErrorFromErrno(errno);
  return fd;
}

bool ClosePrinter(int fd) {
  if (fd < 0) return false;
  const auto pipe = State().pipes.find(fd);
  if (pipe != State().pipes.end()) {
    const int status = ::pclose(pipe->second);
    State().pipes.erase(pipe);
    return status == 0;
  }
  return ::close(fd) == 0;
}

bool WriteToPrinter(const std::uint8_t* bytes, std::size_t count) {
  DosError error = DosError::kNone;
  const int fd = OpenPrinter(error);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < count) {
    const ssize_t step = ::write(fd, bytes + written, count - written);
    // An interrupted write is retried. A zero or failed write ends the loop, and the descriptor is
    // still closed below.
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) break;
    written += static_cast<std::size_t>(step);
  }
  const bool closed = ClosePrinter(fd);
  return closed && written == count;
}

bool IsPrinterDescriptor(int fd) { return State().pipes.count(fd) != 0; }

int StandardPrinter(DosError& error) {
  error = DosError::kNone;
  // When opening fails, -1 is kept, so the next call tries to open the printer again.
  if (State().standard < 0) State().standard = OpenPrinter(error);
  return State().standard;
}

void ReleaseStandardPrinter() {
  ClosePrinter(State().standard);
  State().standard = -1;
}

}  // namespace host
