/*
 * Ties the common DisplayDriver to the EGA layer. The constructor loads it with private heap
 * state, and the destructor closes graphics.
 */
#include "drivers/ega/ega_driver.h"

#include "drivers/ega/ega_adapter_layer.h"
#include "drivers/ega/private/ega_state.h"

namespace drivers::ega {

EgaDriver::EgaDriver(const HostServices& services) : state_(std::make_unique<EgaAdapterState>()) {
  LoadDriver(driver_, EgaAdapterLayer(), state_.get(), services);
}

EgaDriver::~EgaDriver() { CloseGraphics(driver_); }

std::uint16_t EgaDriver::ResidentParagraphs() {
  return drivers::ResidentParagraphs(sizeof(EgaAdapterState));
}

}  // namespace drivers::ega
