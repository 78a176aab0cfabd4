/*
 * Supplies the AT&T 6300 open and close steps and its constants. hercules::MonochromeAdapterLayer
 * builds the rest of the table around them. Every step reaches the same MonochromeState, which the
 * driver stored as adapter_context.
 */
#include "drivers/att6300/att6300_adapter_layer.h"

#include "drivers/att6300/att6300_layout.h"
#include "drivers/common/display_driver.h"
#include "drivers/hercules/monochrome_layer.h"
#include "drivers/hercules/private/monochrome_state.h"

namespace drivers::att6300 {
namespace {

hercules::MonochromeState& State(DisplayDriver& driver) {
  return *static_cast<hercules::MonochromeState*>(driver.adapter_context);
}

// The BIOS switch to mode 40h clears video memory and shows it at once; no
// port is written.
void Open(DisplayDriver& driver, std::uint16_t* buffer_segment_out, std::uint8_t* error_out) {
  hercules::MonochromeState& state = State(driver);
  const HostServices& host = driver.services;
  state.saved_mode = host.get_video_mode();
  // A host without get_display_page gets page 0 remembered, and Close selects that page again.
  state.saved_page = host.get_display_page != nullptr ? host.get_display_page() : 0;
  host.set_video_mode(kGraphicsMode);
  AllocateWorkBuffer(driver, buffer_segment_out, error_out);
}

void Close(DisplayDriver& driver) {
  const hercules::MonochromeState& state = State(driver);
  const HostServices& host = driver.services;
  host.set_video_mode(state.saved_mode);
  // The page and cursor restores are skipped when the host leaves those services null. The cursor
  // goes to row 0, column 0 of the saved page.
  if (host.select_display_page != nullptr) host.select_display_page(state.saved_page);
  if (host.set_text_cursor != nullptr) host.set_text_cursor(state.saved_page, 0, 0);
}

const AdapterLayer kAtt6300Layer = hercules::MonochromeAdapterLayer(
    AdapterConstants{kMaxX, kMaxY, kMaxX + 1, kBytesPerRow, "AT&T 6300 Graphics Card 640x400 B&W",
                     "   V3.01    2-JAN-88\r\n", hercules::kMonochromeColorMap},
    Open, Close);

}  // namespace

const AdapterLayer& Att6300AdapterLayer() { return kAtt6300Layer; }

}  // namespace drivers::att6300
