/*
 * Ties the adapter's parts together. Port accesses are routed by port number to the sequencer, the
 * graphics controller or the attribute controller. Memory accesses go to video memory along with
 * the graphics controller's decoded write path and the sequencer's plane enable. The free
 * functions adapt these members to the AdapterBus pointer table by casting the context back to the
 * adapter. Every memory write, palette change and mode set bumps a generation counter that the
 * video output reads to know a frame must be redrawn.
 */
#include "host/ega/ega_adapter.h"

namespace host::ega {
namespace {

// The context each bus function gets is the pointer the constructor stores in bus_.
EgaAdapter& Adapter(void* context) { return *static_cast<EgaAdapter*>(context); }

void BusPortOut(void* context, std::uint16_t port, std::uint8_t value) {
  Adapter(context).PortOut(port, value);
}
std::uint8_t BusPortIn(void* context, std::uint16_t port) { return Adapter(context).PortIn(port); }
std::uint8_t BusRead(void* context, std::uint16_t offset) { return Adapter(context).Read(offset); }
void BusWrite(void* context, std::uint16_t offset, std::uint8_t value) {
  Adapter(context).Write(offset, value);
}
void BusReadWrite(void* context, std::uint16_t offset, std::uint8_t value) {
  Adapter(context).ReadWrite(offset, value);
}
void BusReadWriteRun(void* context, std::uint16_t offset, std::uint8_t value, std::uint16_t count) {
  Adapter(context).ReadWriteRun(offset, value, count);
}
void BusReadWriteBytes(void* context, std::uint16_t offset, const std::uint8_t* values,
                       std::uint16_t count) {
  Adapter(context).ReadWriteBytes(offset, values, count);
}
void BusCopy(void* context, std::uint16_t destination, std::uint16_t source, std::uint16_t count) {
  Adapter(context).Copy(destination, source, count);
}
void BusReadBytes(void* context, std::uint16_t offset, std::uint8_t* destination,
                  std::uint16_t count) {
  Adapter(context).ReadBytes(offset, destination, count);
}

void RenderAdapter(void* context, Frame& frame) { Adapter(context).Render(frame); }
std::uint64_t AdapterGeneration(void* context) { return Adapter(context).generation(); }

// The mode number is ignored, since InstallEgaAdapter registers this handler for mode 10h alone;
// the adapter is reprogrammed before it becomes the video output, so the first frame shown is the
// reset screen.
void ActivateMode10h(std::uint8_t) {
  EgaAdapter& adapter = TheEgaAdapter();
  adapter.SetMode10h();
  SetVideoOutput(VideoOutput{&adapter, RenderAdapter, AdapterGeneration});
}

}  // namespace

EgaAdapter::EgaAdapter() {
  // The parts start in their mode 10h state, so the registers are set before any mode switch.
  sequencer_.ResetForMode10h();
  graphics_.ResetForMode10h();
  attributes_.ResetForMode10h();
  // The order of these values follows the AdapterBus fields; write and read_write have the same
  // type, so swapping them would still compile.
  bus_ = AdapterBus{this,         BusPortOut,      BusPortIn,         BusRead, BusWrite,
                    BusReadWrite, BusReadWriteRun, BusReadWriteBytes, BusCopy, BusReadBytes};
}

void EgaAdapter::PortOut(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case Sequencer::kIndexPort:
      sequencer_.WriteIndex(value);
      break;
    case Sequencer::kDataPort:
      sequencer_.WriteData(value);
      break;
    case GraphicsController::kIndexPort:
      graphics_.WriteIndex(value);
      break;
    case GraphicsController::kDataPort:
      graphics_.WriteData(value);
      break;
    case AttributeController::kPort:
      // Only a palette change bumps the generation, because the other attribute registers do not
      // alter the picture.
      if (attributes_.Write(value)) ++generation_;
      break;
    default:
      break;  // a port this adapter does not decode
  }
}

std::uint8_t EgaAdapter::PortIn(std::uint16_t port) {
  switch (port) {
    case Sequencer::kIndexPort:
      return sequencer_.ReadIndex();
    case Sequencer::kDataPort:
      return sequencer_.ReadData();
    case GraphicsController::kIndexPort:
      return graphics_.ReadIndex();
    case GraphicsController::kDataPort:
      return graphics_.ReadData();
    case AttributeController::kPort:
      return attributes_.ReadIndex();
    case kInputStatusPort:
      // Reading input status 1 makes the next 3C0h write an index; the status bits returned are
      // always 0.
      attributes_.ResetFlipFlop();
      return 0;
    default:
      return 0xFF;  // nothing answers
  }
}

std::uint8_t EgaAdapter::Read(std::uint16_t offset) {
  // A read leaves the generation alone; the write path's read_plane_shift chooses the plane
  // returned.
  return memory_.Read(offset, graphics_.path());
}

void EgaAdapter::Write(std::uint16_t offset, std::uint8_t value) {
  memory_.Write(offset, value, graphics_.path(), sequencer_.plane_enable());
  // The generation is bumped even in write modes 2 and 3, where the write stores nothing.
  ++generation_;
}

void EgaAdapter::ReadWrite(std::uint16_t offset, std::uint8_t value) {
  memory_.ReadWrite(offset, value, graphics_.path(), sequencer_.plane_enable());
  ++generation_;
}

void EgaAdapter::ReadWriteRun(std::uint16_t offset, std::uint8_t value, std::uint16_t count) {
  memory_.ReadWriteRun(offset, value, count, graphics_.path(), sequencer_.plane_enable());
  ++generation_;
}

void EgaAdapter::ReadWriteBytes(std::uint16_t offset, const std::uint8_t* values,
                                std::uint16_t count) {
  memory_.ReadWriteBytes(offset, values, count, graphics_.path(), sequencer_.plane_enable());
  ++generation_;
}

void EgaAdapter::Copy(std::uint16_t destination, std::uint16_t source, std::uint16_t count) {
  memory_.Copy(destination, source, count, graphics_.path(), sequencer_.plane_enable());
  ++generation_;
}

void EgaAdapter::ReadBytes(std::uint16_t offset, std::uint8_t* destination, std::uint16_t count) {
  memory_.ReadBytes(offset, destination, count, graphics_.path());
}

void EgaAdapter::SetMode10h() {
  sequencer_.ResetForMode10h();
  graphics_.ResetForMode10h();
  attributes_.ResetForMode10h();
  // The BIOS mode switch clears video memory; bumping the generation gets the cleared screen
  // redrawn.
  memory_.Clear();
  ++generation_;
}

void EgaAdapter::Render(Frame& frame) const {
  frame.width = kScreenWidth;
  frame.height = kScreenHeight;
  // 640 x 350 gives 224000 pixels; resize to the same size keeps the vector's storage from frame
  // to frame.
  frame.pixels.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  const auto& palette = attributes_.rgb_palette();
  std::uint32_t* pixel = frame.pixels.data();
  for (int row = 0; row < kScreenHeight; ++row) {
    for (int column = 0; column < kBytesPerRow; ++column) {
      // Each row is 80 bytes of 8 pixels; the last byte, row 349 column 79, is at offset 349 x 80
      // + 79 = 27999, well inside the 16-bit range.
      const auto offset = static_cast<std::uint16_t>(row * kBytesPerRow + column);
      // Pixels are stored in the order of bits 0 to 7 given to PixelValue; each 4-bit value from 0
      // to 15 indexes the decoded palette.
      for (int bit = 0; bit < 8; ++bit) *pixel++ = palette[memory_.PixelValue(offset, bit)];
    }
  }
}

EgaAdapter& TheEgaAdapter() {
  // A function-local static, built on the first call, whose initialisation C++ makes thread-safe.
  static EgaAdapter adapter;
  return adapter;
}

}  // namespace host::ega

namespace host {

// Only registers the mode; the adapter is not shown until a program selects mode 10h.
void InstallEgaAdapter() { RegisterVideoMode(ega::kMode10h, ega::ActivateMode10h); }

// Builds the adapter on the first call if no mode set has done so yet.
const AdapterBus& EgaAdapterBus() { return ega::TheEgaAdapter().bus(); }

}  // namespace host
