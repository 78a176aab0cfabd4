/*
 * Routes text to DOS handles through a three-entry channel table: channels 0 and 1 start on handle
 * 1, and channel 2 has no handle until CreateListFile gives it one. WriteText is the only path to
 * FileWrite. The number writers format into the shared number buffer and pass that view straight
 * on.
 */
#include "dos/console_channels.h"

#include <array>

#include "dos/number_format.h"

namespace dos {
namespace {

std::array<ConsoleChannel, 3> g_channels = {{{1, 0}, {1, 0}, {kNoHandle, 0}}};

}  // namespace

ConsoleChannel& Channel(int channel) { return g_channels[static_cast<std::size_t>(channel)]; }

void WriteText(int channel, std::string_view text) {
  ConsoleChannel& out = Channel(channel);
  // Empty text returns before the handle test, so it never marks a closed channel with status 6.
  if (text.empty()) return;
  if (out.handle == kNoHandle) {
    out.status = 6;  // "Invalid Handle": no listing file is open
    return;
  }
  DosStatus status = 0;
  FileWrite(out.handle, text.data(), static_cast<std::uint16_t>(text.size()), status);
  // A later successful write leaves an earlier error in place, so the status holds the last
  // failure.
  if (status != 0) out.status = status;
}

void WriteLine(int channel) { WriteText(channel, "\r\n"); }
void WriteNumber3(int channel, std::uint8_t value) { WriteText(channel, FormatByte3(value)); }
void WriteNumber5(int channel, std::uint16_t value) { WriteText(channel, FormatWord5(value)); }
void WriteNumber6(int channel, std::int16_t value) { WriteText(channel, FormatSigned6(value)); }
void WriteNumber10(int channel, std::uint32_t value) { WriteText(channel, FormatLong10(value)); }

DosStatus CreateListFile(std::string name) {
  ConsoleChannel& out = Channel(kListFileChannel);
  out.handle = FileCreate(name, 0, out.status);
  return out.status;
}

void CloseListFile() {
  ConsoleChannel& out = Channel(kListFileChannel);
  if (out.handle == kNoHandle) return;
  DosStatus status;
  FileClose(out.handle, status);
  out.handle = kNoHandle;
}

}  // namespace dos
