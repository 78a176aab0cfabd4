#include "drivers/hercules/hercules_adapter_layer.h"

#include <array>

#include "drivers/common/display_driver.h"
#include "drivers/hercules/hercules_registers.h"
#include "drivers/hercules/monochrome_layer.h"
#include "drivers/hercules/private/monochrome_state.h"

namespace drivers::hercules {
namespace {

MonochromeState& State(DisplayDriver& driver) {
  return *static_cast<MonochromeState*>(driver.adapter_context);
}

void Out(const MonochromeState& state, std::uint16_t port, std::uint8_t value) {
  state.bus->port_out(state.bus->context, port, value);
}

template <std::size_t kCount>
void ProgramCrtc(const MonochromeState& state, const std::array<std::uint8_t, kCount>& values) {
  for (std::size_t r = 0; r < kCount; ++r) {
    Out(state, kCrtcIndexPort, static_cast<std::uint8_t>(r));
    Out(state, kCrtcDataPort, values[r]);
  }
}

// Graphics with the video off while the CRT controller is reprogrammed and
// page 0 cleared; the video comes on only once the WorkBuffer exists.
void Open(DisplayDriver& driver, std::uint16_t* buffer_segment_out, std::uint8_t* error_out) {
  MonochromeState& state = State(driver);
  const HostServices& host = driver.services;
  state.saved_mode = host.get_video_mode();
  state.saved_page = host.get_display_page != nullptr ? host.get_display_page() : 0;
  Out(state, kModeControlPort, kGraphicsVideoOff);
  Out(state, kConfigurationPort, kAllowGraphics);
  ProgramCrtc(state, kGraphicsCrtcValues);
  state.bus->read_write_run(state.bus->context, 0, 0, kPageBytes);
  AllocateWorkBuffer(driver, buffer_segment_out, error_out);
  if (driver.work_buffer == nullptr) return;  // the video stays off
  Out(state, kModeControlPort, kGraphicsVideoOn);
}

// A card found in any mode but monochrome text is put back into text mode
// by hand (blank cells, the text values, video on) before the video BIOS
// sets the mode it was found in.
void Close(DisplayDriver& driver) {
  const MonochromeState& state = State(driver);
  const HostServices& host = driver.services;
  Out(state, kModeControlPort, kGraphicsVideoOff);
  if (state.saved_mode != kMonochromeTextMode) {
    static constexpr auto kBlankCells = [] {
      std::array<std::uint8_t, 2 * kTextCells> cells{};
      for (std::size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = kBlankCharacter;
        cells[i + 1] = kBlankAttribute;
      }
      return cells;
    }();
    state.bus->read_write_bytes(state.bus->context, 0, kBlankCells.data(),
                                static_cast<std::uint16_t>(kBlankCells.size()));
    Out(state, kModeControlPort, kTextVideoOff);
    ProgramCrtc(state, kTextCrtcValues);
    Out(state, kModeControlPort, kTextVideoOn);
    Out(state, kAfterTextPort, 0x00);
  }
  host.set_video_mode(state.saved_mode);
  if (host.select_display_page != nullptr) host.select_display_page(state.saved_page);
  if (host.set_text_cursor != nullptr) host.set_text_cursor(state.saved_page, 0, 0);
}

const AdapterLayer kHerculesLayer =
    MonochromeAdapterLayer(AdapterConstants{kMaxX, kMaxY, kMaxX + 1, kBytesPerRow,
                                            "Hercules Graphics Card 720x348 monochrome",
                                            "   V3.01    2-JAN-88\r\n", kMonochromeColorMap},
                           Open, Close);

}  // namespace

const AdapterLayer& HerculesAdapterLayer() { return kHerculesLayer; }

}  // namespace drivers::hercules
