/*
 * Owns a MonochromeState, points it at the Hercules layout and the card on the host's bus before
 * LoadDriver binds it as the adapter context of the common DisplayDriver over the Hercules layer;
 * destruction closes graphics first.
 */
#include "drivers/hercules/hercules_driver.h"

#include "drivers/hercules/hercules_adapter_layer.h"
#include "drivers/hercules/hercules_registers.h"
#include "drivers/hercules/private/monochrome_state.h"

namespace drivers::hercules {

HerculesDriver::HerculesDriver(const HostServices& services)
    : state_(std::make_unique<MonochromeState>()) {
  state_->layout = &kHerculesLayout;
  state_->bus = services.hercules;
  LoadDriver(driver_, HerculesAdapterLayer(), state_.get(), services);
}

HerculesDriver::~HerculesDriver() { CloseGraphics(driver_); }

std::uint16_t HerculesDriver::ResidentParagraphs() {
  // The RowOffsetTable is part of the driver's data.
  return drivers::ResidentParagraphs(sizeof(MonochromeState) + sizeof(kRowOffsetTable));
}

}  // namespace drivers::hercules
