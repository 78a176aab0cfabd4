// What the host hands a display driver when it binds it: the DOS memory
// services, the timer-tick vector, the video BIOS and the adapters.
//
// A driver is a loaded module and must not carry its own copy of the host
// (its memory, its video mode, its timer vector); everything it needs of the
// machine comes through this table, which the host fills from its own
// functions and the driver copies when its entry is called.
#pragma once

#include <cstdint>

#include "host/dos_error.h"
#include "host/ega/adapter_bus.h"
#include "host/timer.h"

namespace drivers {

struct HostServices {
  // DOS memory (INT 21h functions 48h, 49h and 4Ah). A failing allocation
  // returns the largest free block and sets the error.
  std::uint16_t (*allocate)(std::uint16_t paragraphs, host::DosError& error) = nullptr;
  void (*release)(std::uint16_t segment, host::DosError& error) = nullptr;
  std::uint16_t (*resize)(std::uint16_t segment, std::uint16_t paragraphs,
                          host::DosError& error) = nullptr;
  // The host address of segment:0000 of conventional memory.
  std::uint8_t* (*segment_address)(std::uint16_t segment) = nullptr;

  // The timer-tick vector 1Ch (INT 21h functions 35h and 25h).
  host::TickVector (*get_tick_vector)() = nullptr;
  void (*set_tick_vector)(host::TickVector vector) = nullptr;

  // The video BIOS (INT 10h): set mode (AH=00h, false when no adapter
  // provides it) and current mode (AH=0Fh, AL). The display page (AH=0Fh BH,
  // AH=05h) and the text cursor (AH=02h) may be missing (null) on a host
  // with a single page; the driver then takes page 0 and leaves the cursor.
  bool (*set_video_mode)(std::uint8_t mode) = nullptr;
  std::uint8_t (*get_video_mode)() = nullptr;
  std::uint8_t (*get_display_page)() = nullptr;
  void (*select_display_page)(std::uint8_t page) = nullptr;
  void (*set_text_cursor)(std::uint8_t page, std::uint8_t row, std::uint8_t column) = nullptr;

  // The adapters the machine has (null when it has none of that kind).
  const host::AdapterBus* ega = nullptr;
  const host::AdapterBus* hercules = nullptr;  // ports 3B4h-3BFh, memory at B000h
  const host::AdapterBus* att6300 = nullptr;   // memory at B800h

  // The memory block the driver was loaded into, which the entry shrinks to
  // what it keeps; 0 when the host does not give one.
  std::uint16_t driver_block_segment = 0;
};

}  // namespace drivers
