// A Hercules display driver: the common DisplayDriver over the Hercules
// adapter layer, with the layer's own state kept private to it.
#pragma once

#include <cstdint>
#include <memory>

#include "drivers/common/display_driver.h"

namespace drivers::hercules {

struct MonochromeState;

class HerculesDriver {
 public:
  // The driver as its entry leaves it: loaded, closed, nothing allocated.
  // It draws on the card of `services.hercules`.
  explicit HerculesDriver(const HostServices& services);
  // Closes the driver if it is open, so the host's timer vector never
  // points at a driver that is gone.
  ~HerculesDriver();
  HerculesDriver(const HerculesDriver&) = delete;
  HerculesDriver& operator=(const HerculesDriver&) = delete;

  DisplayDriver& driver() { return driver_; }

  // Paragraphs the entry keeps of the block the driver was loaded into.
  static std::uint16_t ResidentParagraphs();

 private:
  std::unique_ptr<MonochromeState> state_;
  DisplayDriver driver_;
};

}  // namespace drivers::hercules
