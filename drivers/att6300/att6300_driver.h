// An AT&T 6300 display driver: the common DisplayDriver over the AT&T 6300
// adapter layer, with the layer's own state kept private to it.
#pragma once

#include <cstdint>
#include <memory>

#include "drivers/common/display_driver.h"

namespace drivers::hercules {
struct MonochromeState;
}

namespace drivers::att6300 {

class Att6300Driver {
 public:
  // The driver as its entry leaves it: loaded, closed, nothing allocated.
  // It draws on the card of `services.att6300`.
  explicit Att6300Driver(const HostServices& services);
  // Closes the driver if it is open.
  ~Att6300Driver();
  Att6300Driver(const Att6300Driver&) = delete;
  Att6300Driver& operator=(const Att6300Driver&) = delete;

  DisplayDriver& driver() { return driver_; }

  // Paragraphs the entry keeps of the block the driver was loaded into.
  static std::uint16_t ResidentParagraphs();

 private:
  std::unique_ptr<hercules::MonochromeState> state_;
  DisplayDriver driver_;
};

}  // namespace drivers::att6300
