/*
 * Owns the MonochromeState behind an AT&T 6300 DisplayDriver. The constructor fills in the layout
 * and the card before LoadDriver hands that state over as the adapter context.
 */
#include "drivers/att6300/att6300_driver.h"

#include "drivers/att6300/att6300_adapter_layer.h"
#include "drivers/att6300/att6300_layout.h"
#include "drivers/hercules/private/monochrome_state.h"

namespace drivers::att6300 {

Att6300Driver::Att6300Driver(const HostServices& services)
    : state_(std::make_unique<hercules::MonochromeState>()) {
  state_->layout = &kAtt6300Layout;
  state_->bus = services.att6300;
  LoadDriver(driver_, Att6300AdapterLayer(), state_.get(), services);
}

// Runs before the members are destroyed, so Close can still read the saved mode from state_.
Att6300Driver::~Att6300Driver() { CloseGraphics(driver_); }

std::uint16_t Att6300Driver::ResidentParagraphs() {
  // The RowOffsetTable is part of the driver's data.
  return drivers::ResidentParagraphs(sizeof(hercules::MonochromeState) + sizeof(kRowOffsetTable));
}

}  // namespace drivers::att6300
