// The Hercules adapter layer: 720 x 348 on one bit plane in four banks at
// B000h, switched into graphics and back to text through the card's ports,
// drawing by the monochrome layer (monochrome_layer.h).
#pragma once

#include "drivers/common/adapter_layer.h"

namespace drivers::hercules {

const AdapterLayer& HerculesAdapterLayer();

}  // namespace drivers::hercules
