// The emulated Hercules Graphics Card: 64 KiB of memory at B000h in two
// pages, the 6845 CRT controller, the display mode control port and the
// configuration switch, and the picture they make: text (80 x 25 cells of
// 9 x 14) or graphics (720 x 348, one bit a pixel, four interleaved banks).
//
// The card has no video BIOS mode; a driver programs it through its ports.
// Its picture becomes the screen's when its video is switched on through
// the mode control port, and stays so until the video BIOS sets a mode of
// another adapter. Drivers reach the card through its `AdapterBus`; tests
// read its pages back through `memory()`.
#pragma once

#include <cstdint>

#include "host/ega/adapter_bus.h"
#include "host/hercules/crt_controller.h"
#include "host/hercules/direct_memory.h"
#include "host/hercules/mode_control.h"
#include "host/video_output.h"

namespace host::hercules {

inline constexpr std::uint16_t kHerculesSegment = 0xB000;
inline constexpr std::uint16_t kSecondPageOffset = 0x8000;
inline constexpr std::uint16_t kBankBytes = 0x2000;

// The largest picture a monitor would take; registers that ask for more (or
// for nothing) give a black 720 x 348 picture.
inline constexpr int kLargestPicture = 1024;
inline constexpr int kGraphicsWidth = 720;
inline constexpr int kGraphicsHeight = 348;

class HerculesAdapter {
 public:
  HerculesAdapter();

  // As the card is after the machine's start: text values in the CRT
  // controller, text mode with video on, the configuration switch at 0
  // (no graphics, one page). Memory is left as it is.
  void Reset();

  void PortOut(std::uint16_t port, std::uint8_t value);
  std::uint8_t PortIn(std::uint16_t port);

  // The bus's memory operations. The card has no latches: a load followed
  // by a store is a store.
  std::uint8_t Read(std::uint16_t offset) const { return memory_.Read(offset); }
  void Write(std::uint16_t offset, std::uint8_t value);
  void WriteRun(std::uint16_t offset, std::uint8_t value, std::uint16_t count);
  void WriteBytes(std::uint16_t offset, const std::uint8_t* values, std::uint16_t count);
  void Copy(std::uint16_t destination, std::uint16_t source, std::uint16_t count);
  void ReadBytes(std::uint16_t offset, std::uint8_t* destination, std::uint16_t count) const {
    memory_.ReadBytes(offset, destination, count);
  }

  // The picture the card sends to the monitor now.
  void Render(Frame& frame) const;
  // Changes whenever memory, a register or the monitor's colour is written.
  std::uint64_t generation() const;

  const AdapterBus& bus() const { return bus_; }
  DirectVideoMemory& memory() { return memory_; }
  const DirectVideoMemory& memory() const { return memory_; }
  const CrtController& crtc() const { return crtc_; }
  const ModeControl& mode_control() const { return mode_; }
  const ConfigurationSwitch& configuration() const { return configuration_; }
  DisplayState display() const { return ResolveDisplay(mode_, configuration_); }

 private:
  CrtController crtc_;
  ModeControl mode_;
  ConfigurationSwitch configuration_;
  DirectVideoMemory memory_{kHerculesSegment};
  std::uint64_t generation_ = 0;
  bool retrace_ = false;  // what the status port shows, turning at each read
  AdapterBus bus_;
};

// The machine's card.
HerculesAdapter& TheHerculesAdapter();

}  // namespace host::hercules

namespace host {

// Puts the card in the machine as it is after the start (see Reset); called
// once when the machine boots, and by tests.
void InstallHerculesAdapter();

// The bus through which a driver reaches the machine's card.
const AdapterBus& HerculesAdapterBus();

}  // namespace host
