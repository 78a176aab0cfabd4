#include "host/hercules/hercules_adapter.h"

#include <array>

#include "host/hercules/monochrome_monitor.h"

namespace host::hercules {
namespace {

HerculesAdapter& Card(void* context) { return *static_cast<HerculesAdapter*>(context); }

void RenderCard(void* context, Frame& frame) { Card(context).Render(frame); }
std::uint64_t CardGeneration(void* context) { return Card(context).generation(); }

// The 6845 values a monochrome card is started with: 80 x 25 cells of
// 9 x 14 dots.
constexpr std::array<std::uint8_t, 13> kStartCrtcValues = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19,
                                                           0x19, 0x02, 0x0D, 0x0B, 0x0C, 0x00};
constexpr std::uint8_t kStartModeControl = 0x29;  // text, video on, blinking

constexpr std::uint32_t kWindowBytes = 0x10000;
constexpr int kTextBytesPerPage = 0x1000;  // text addresses wrap within 4 KiB

void BlackPicture(int width, int height, Frame& frame) {
  frame.width = width;
  frame.height = height;
  frame.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

}  // namespace

HerculesAdapter::HerculesAdapter() {
  bus_ = PlainMemoryBus(this);
  Reset();
}

void HerculesAdapter::Reset() {
  for (std::size_t r = 0; r < kStartCrtcValues.size(); ++r) {
    crtc_.WriteIndex(static_cast<std::uint8_t>(r));
    crtc_.WriteData(kStartCrtcValues[r]);
  }
  crtc_.WriteIndex(0);
  mode_ = DecodeModeControl(kStartModeControl);
  configuration_ = DecodeConfigurationSwitch(0);
  memory_.set_upper_half_mapped(false);
  ++generation_;
}

void HerculesAdapter::PortOut(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case CrtController::kIndexPort:
      crtc_.WriteIndex(value);
      return;
    case CrtController::kDataPort:
      crtc_.WriteData(value);
      break;
    case kModeControlPort:
      mode_ = DecodeModeControl(value);
      // Switching the video on puts the card's picture on the screen.
      if (mode_.video_enabled) SetVideoOutput(VideoOutput{this, RenderCard, CardGeneration});
      break;
    case kConfigurationPort:
      configuration_ = DecodeConfigurationSwitch(value);
      memory_.set_upper_half_mapped(configuration_.map_second_page);
      break;
    default:
      return;  // a port the card does not decode (3B9h among them)
  }
  ++generation_;
}

std::uint8_t HerculesAdapter::PortIn(std::uint16_t port) {
  switch (port) {
    case CrtController::kIndexPort:
      return crtc_.ReadIndex();
    case CrtController::kDataPort:
      return crtc_.ReadData();
    case kStatusPort:
      // Bit 7 low during vertical retrace, bit 0 high during horizontal
      // retrace: they turn at every read so that a loop waiting for either
      // ends.
      retrace_ = !retrace_;
      return retrace_ ? std::uint8_t{0x01} : std::uint8_t{0x80};
    default:
      return 0xFF;  // nothing answers
  }
}

void HerculesAdapter::Write(std::uint16_t offset, std::uint8_t value) {
  memory_.Write(offset, value);
  ++generation_;
}

void HerculesAdapter::WriteRun(std::uint16_t offset, std::uint8_t value, std::uint16_t count) {
  memory_.Fill(offset, value, count);
  ++generation_;
}

void HerculesAdapter::WriteBytes(std::uint16_t offset, const std::uint8_t* values,
                                 std::uint16_t count) {
  memory_.WriteBytes(offset, values, count);
  ++generation_;
}

void HerculesAdapter::Copy(std::uint16_t destination, std::uint16_t source, std::uint16_t count) {
  memory_.Copy(destination, source, count);
  ++generation_;
}

// Graphics: each character clock shows two bytes (16 dots); scan line s of
// a character row comes from bank s mod 4, so row y starts at
// 2000h * (y mod 4) + 2 * (start + R1 * floor(y / 4)) within 8 KiB banks.
// Text: each character clock shows a cell of character and attribute.
void HerculesAdapter::Render(Frame& frame) const {
  const DisplayState state = display();
  const CrtGeometry& g = crtc_.geometry();
  const bool graphics = mode_.graphics && configuration_.allow_graphics;
  const int width = g.characters_across * (graphics ? 16 : 9);
  const int height = g.rows_down * g.scan_lines_per_row;
  if (width <= 0 || height <= 0 || width > kLargestPicture || height > kLargestPicture) {
    BlackPicture(kGraphicsWidth, kGraphicsHeight, frame);
    return;
  }
  if (state.picture == Picture::kBlack) {
    BlackPicture(width, height, frame);
    return;
  }
  const std::uint8_t* window = memory_.Bytes(0);
  if (state.picture == Picture::kText) {
    const std::uint32_t first =
        state.page_offset + (2u * g.start_address) % static_cast<std::uint32_t>(kTextBytesPerPage);
    RenderText(window, kWindowBytes, first, g.characters_across, g.rows_down, g.scan_lines_per_row,
               frame);
    return;
  }
  const std::uint32_t page = state.page_offset;
  const int lines = g.scan_lines_per_row;
  const int across = g.characters_across;
  const std::uint16_t start = g.start_address;
  RenderBitmap(
      window, kWindowBytes, width, height,
      [&](int y) {
        const std::uint32_t row_start =
            (2u * (start + static_cast<std::uint32_t>(across * (y / lines)))) % kBankBytes;
        return page + kBankBytes * static_cast<std::uint32_t>((y % lines) & 3) + row_start;
      },
      frame);
}

std::uint64_t HerculesAdapter::generation() const { return generation_ + MonochromeGeneration(); }

HerculesAdapter& TheHerculesAdapter() {
  static HerculesAdapter adapter;
  return adapter;
}

}  // namespace host::hercules

namespace host {

void InstallHerculesAdapter() { hercules::TheHerculesAdapter().Reset(); }

const AdapterBus& HerculesAdapterBus() { return hercules::TheHerculesAdapter().bus(); }

}  // namespace host
