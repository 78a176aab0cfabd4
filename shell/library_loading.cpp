/*
 * Loads one part library with its console announcement. A library the loader skips is reported
 * with the bell and a pause and counts as success, while a DOS error is passed back for the caller
 * to end the program.
 */
#include "shell/library_loading.h"

#include <string>

#include "dos/console_channels.h"
#include "host/machine.h"
#include "ui/host_input.h"

namespace shell {

void ReportSkippedLibrary(partlib::LoadOutcome outcome, std::string_view path) {
  // Ends the open "Loading" line first.
  dos::WriteLine(dos::kConsoleChannel);
  dos::WriteText(dos::kConsoleChannel, partlib::SkippedLibraryText(outcome));
  dos::WriteText(dos::kConsoleChannel, "\"");
  dos::WriteText(dos::kConsoleChannel, path);
  dos::WriteText(dos::kConsoleChannel, "\"");
  dos::WriteLine(dos::kConsoleChannel);
  dos::WriteText(dos::kConsoleChannel, "This library will be ignored.");
  dos::WriteLine(dos::kConsoleChannel);
  host::RingBell();
  // On the host clock: real time in a window, nothing at all headless.
  for (std::uint16_t tick = 0; tick < partlib::kSkippedLibraryPauseTicks; ++tick) {
    ui::WaitForTick();
  }
}

dos::DosStatus AnnounceAndLoadLibrary(std::string_view directory, std::string_view file_name) {
  const std::string path = std::string(directory) + std::string(file_name);
  dos::WriteText(dos::kConsoleChannel, "Loading \"");
  dos::WriteText(dos::kConsoleChannel, path);
  dos::WriteText(dos::kConsoleChannel, "\"");
  const partlib::LoadResult result = partlib::LoadLibrary(directory, file_name);
  if (result.Skipped()) {
    ReportSkippedLibrary(result.outcome, path);
    return 0;
  }
  // Returns before the line end, leaving the "Loading" line open.
  if (result.outcome == partlib::LoadOutcome::kDosError) return result.status;
  dos::WriteLine(dos::kConsoleChannel);
  return 0;
}

}  // namespace shell
