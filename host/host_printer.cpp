/*
 * Sends printer output to a host file or to a command's standard input, whichever RACOD_PRINTER
 * chooses at the time of each write.
 */
#include "host/host_printer.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>

namespace host {

std::string HostPrinterTarget() {
  const char* value = std::getenv("RACOD_PRINTER");
  // An empty variable counts as unset, so the target is never empty and front() below is always
  // valid.
  return value != nullptr && value[0] != '\0' ? value : kDefaultPrinterFile;
}

bool WriteToHostPrinter(const std::uint8_t* bytes, std::size_t count) {
  const std::string target = HostPrinterTarget();
  if (target.front() == '|') {
    // A command that stops reading must not end the program: the write
    // fails instead.
    struct sigaction ignore {
    }, previous{};
    // With SIGPIPE ignored, a command that quits early makes the write fail instead of ending the
    // emulator. The previous action is restored whether or not the pipe opened.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    std::FILE* pipe = ::popen(target.c_str() + 1, "w");
    bool delivered = false;
    if (pipe != nullptr) {
      const bool written = std::fwrite(bytes, 1, count, pipe) == count;
      // pclose runs even after a short write, and a nonzero exit status of the command counts as a
      // failure.
      delivered = ::pclose(pipe) == 0 && written;
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    return delivered;
  }
  std::FILE* file = std::fopen(target.c_str(), "ab");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes, 1, count, file) == count;
  return std::fclose(file) == 0 && written;
}

}  // namespace host
