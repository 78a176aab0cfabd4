// Text output to DOS handles: start-up lines, fatal messages, listings.
//
// Channels 0 and 1 write to standard output; channel 2 writes to a file
// created on request (a listing sent to a file). Each channel keeps its own
// status byte; a failed write only records the error there, because the
// stop-on-error switch is off throughout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_services.h"

namespace dos {

inline constexpr int kConsoleChannel = 0;
inline constexpr int kListFileChannel = 2;

struct ConsoleChannel {
  std::uint16_t handle;
  DosStatus status;
};

ConsoleChannel& Channel(int channel);

void WriteText(int channel, std::string_view text);
void WriteLine(int channel);  // carriage return, line feed
void WriteNumber3(int channel, std::uint8_t value);
void WriteNumber5(int channel, std::uint16_t value);
void WriteNumber6(int channel, std::int16_t value);
void WriteNumber10(int channel, std::uint32_t value);

// Creates the listing file behind channel 2; returns its status.
DosStatus CreateListFile(std::string name);
void CloseListFile();

}  // namespace dos
