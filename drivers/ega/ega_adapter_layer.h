// The EGA adapter layer: mode 10h through the video BIOS, the four planes
// written through the map mask and the function select register, the save
// areas beyond the displayed rows, the planes read back for printing.
#pragma once

#include "drivers/common/adapter_layer.h"

namespace drivers::ega {

const AdapterLayer& EgaAdapterLayer();

}  // namespace drivers::ega
