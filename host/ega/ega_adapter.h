// The emulated Enhanced Graphics Adapter with 256 KiB of memory: the
// sequencer, the graphics controller, the attribute controller and video
// memory, reached through their ports and the window at A000h, and the
// picture of mode 10h (640 x 350, 16 colours of 64).
//
// There is one adapter in the machine. `InstallEgaAdapter` registers mode
// 10h with the video BIOS; setting that mode programs the registers as the
// BIOS does, clears video memory, loads the default palette and puts the
// adapter's picture on the screen. Drivers reach the adapter through its
// `AdapterBus`; tests read the planes back through `memory()`.
#pragma once

#include <cstdint>

#include "host/ega/adapter_bus.h"
#include "host/ega/attribute_controller.h"
#include "host/ega/graphics_controller.h"
#include "host/ega/sequencer.h"
#include "host/ega/video_memory.h"
#include "host/video_output.h"

namespace host::ega {

inline constexpr std::uint8_t kMode10h = 0x10;
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kBytesPerRow = 80;

class EgaAdapter {
 public:
  inline static constexpr std::uint16_t kInputStatusPort = 0x3DA;

  EgaAdapter();

  void PortOut(std::uint16_t port, std::uint8_t value);
  std::uint8_t PortIn(std::uint16_t port);

  std::uint8_t Read(std::uint16_t offset);
  void Write(std::uint16_t offset, std::uint8_t value);
  void ReadWrite(std::uint16_t offset, std::uint8_t value);
  void ReadWriteRun(std::uint16_t offset, std::uint8_t value, std::uint16_t count);
  void ReadWriteBytes(std::uint16_t offset, const std::uint8_t* values, std::uint16_t count);
  void Copy(std::uint16_t destination, std::uint16_t source, std::uint16_t count);
  void ReadBytes(std::uint16_t offset, std::uint8_t* destination, std::uint16_t count);

  // What the video BIOS does on a switch to mode 10h: registers to their
  // mode 10h values, memory cleared, default palette.
  void SetMode10h();

  // The 640 x 350 picture: each pixel's four plane bits through the palette.
  void Render(Frame& frame) const;
  // Changes whenever video memory, the palette or the mode is written.
  std::uint64_t generation() const { return generation_; }

  const AdapterBus& bus() const { return bus_; }
  VideoMemory& memory() { return memory_; }
  const VideoMemory& memory() const { return memory_; }
  const Sequencer& sequencer() const { return sequencer_; }
  const GraphicsController& graphics() const { return graphics_; }
  const AttributeController& attributes() const { return attributes_; }

 private:
  Sequencer sequencer_;
  GraphicsController graphics_;
  AttributeController attributes_;
  VideoMemory memory_;
  std::uint64_t generation_ = 0;
  AdapterBus bus_;
};

// The machine's adapter.
EgaAdapter& TheEgaAdapter();

}  // namespace host::ega

namespace host {

// Registers mode 10h with the video BIOS; called once when the machine
// boots (and by tests that draw on the adapter).
void InstallEgaAdapter();

// The bus through which a driver reaches the machine's adapter.
const AdapterBus& EgaAdapterBus();

}  // namespace host
