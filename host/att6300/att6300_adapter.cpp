/*
 * Backs the emulated card with 32 KiB of directly addressed memory. Every bus write bumps a
 * generation counter so that the video output can tell the picture changed. Switching to mode 40h
 * clears the memory and makes this card the screen's output. Rendering reads each row from its
 * interleaved bank.
 */
#include "host/att6300/att6300_adapter.h"

#include "host/hercules/monochrome_monitor.h"

namespace host::att6300 {
namespace {

Att6300Adapter& Card(void* context) { return *static_cast<Att6300Adapter*>(context); }

void RenderCard(void* context, Frame& frame) { Card(context).Render(frame); }
std::uint64_t CardGeneration(void* context) { return Card(context).generation(); }

void ActivateMode40h(std::uint8_t) {
  Att6300Adapter& card = TheAtt6300Adapter();
  card.SetMode40h();
  // The video output gets the card as a context pointer, along with functions that render it and
  // report its generation.
  SetVideoOutput(VideoOutput{&card, RenderCard, CardGeneration});
}

}  // namespace

Att6300Adapter::Att6300Adapter() {
  bus_ = PlainMemoryBus(this);
}

void Att6300Adapter::Write(std::uint16_t offset, std::uint8_t value) {
  memory_.Write(offset, value);
  ++generation_;
}

void Att6300Adapter::WriteRun(std::uint16_t offset, std::uint8_t value, std::uint16_t count) {
  memory_.Fill(offset, value, count);
  ++generation_;
}

void Att6300Adapter::WriteBytes(std::uint16_t offset, const std::uint8_t* values,
                                std::uint16_t count) {
  memory_.WriteBytes(offset, values, count);
  ++generation_;
}

void Att6300Adapter::Copy(std::uint16_t destination, std::uint16_t source, std::uint16_t count) {
  memory_.Copy(destination, source, count);
  ++generation_;
}

void Att6300Adapter::SetMode40h() {
  memory_.Fill(0, 0, kMemoryBytes);
  ++generation_;
}

void Att6300Adapter::Render(Frame& frame) const {
  hercules::RenderBitmap(
      memory_.Bytes(0), kMemoryBytes, kScreenWidth, kScreenHeight,
      [](int y) { return std::uint32_t{RowStart(y)}; }, frame);
}

std::uint64_t Att6300Adapter::generation() const {
  // The monochrome monitor's own generation is added, so a change there also counts as a new
  // picture.
  return generation_ + hercules::MonochromeGeneration();
}

Att6300Adapter& TheAtt6300Adapter() {
  static Att6300Adapter adapter;
  return adapter;
}

}  // namespace host::att6300

namespace host {

void InstallAtt6300Adapter() { RegisterVideoMode(att6300::kMode40h, att6300::ActivateMode40h); }

const AdapterBus& Att6300AdapterBus() { return att6300::TheAtt6300Adapter().bus(); }

}  // namespace host
