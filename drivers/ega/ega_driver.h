// An EGA display driver: the common DisplayDriver over the EGA adapter
// layer, with the layer's own state kept private to it.
#pragma once

#include <cstdint>
#include <memory>

#include "drivers/common/display_driver.h"

namespace drivers::ega {

struct EgaAdapterState;

class EgaDriver {
 public:
  // The driver as its entry leaves it: loaded, closed, nothing allocated.
  explicit EgaDriver(const HostServices& services);
  // Closes the driver if it is open, so the host's timer vector never
  // points at a driver that is gone.
  ~EgaDriver();
  EgaDriver(const EgaDriver&) = delete;
  EgaDriver& operator=(const EgaDriver&) = delete;

  DisplayDriver& driver() { return driver_; }

  // Paragraphs the entry keeps of the block the driver was loaded into.
  static std::uint16_t ResidentParagraphs();

 private:
  std::unique_ptr<EgaAdapterState> state_;
  DisplayDriver driver_;
};

}  // namespace drivers::ega
