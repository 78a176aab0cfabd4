// The AT&T 6300 adapter layer: mode 40h through the video BIOS, drawing by
// the monochrome layer the Hercules driver uses, on the 640 x 400 layout.
#pragma once

#include "drivers/common/adapter_layer.h"

namespace drivers::att6300 {

const AdapterLayer& Att6300AdapterLayer();

}  // namespace drivers::att6300
