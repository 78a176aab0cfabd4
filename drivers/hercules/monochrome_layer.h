// The adapter layer of the monochrome drivers, everything but the mode
// switch: pixels, runs, lines, rectangles, bitmap rows and glyphs on one
// bit plane in four banks (banked_layout.h), the cursor background in the
// driver's data, the saved region in the WorkBuffer and the screen rows
// read back as they are. The Hercules driver and the AT&T 6300 driver
// differ only in their layout (carried in their MonochromeState) and in how
// they open and close.
//
// The colour never reaches a pixel: in normal mode every drawing sets the
// pixels it covers, in the XOR and highlight modes it toggles them.
// `ClearRect` darkens and `InvertRect` toggles whatever the mode.
#pragma once

#include "drivers/common/adapter_layer.h"

namespace drivers::hercules {

using OpenAdapter = void (*)(DisplayDriver& driver, std::uint16_t* buffer_segment_out,
                             std::uint8_t* error_out);
using CloseAdapter = void (*)(DisplayDriver& driver);

// The ColorMap of both monochrome drivers, which no mode changes: 0 stays
// 0, every other colour is 15.
inline constexpr ColorMap kMonochromeColorMap = {0,  15, 15, 15, 15, 15, 15, 15,
                                                 15, 15, 15, 15, 15, 15, 15, 15};

// The full table for an adapter with these constants and mode switch. The
// driver's adapter_context must be a MonochromeState
// (private/monochrome_state.h) with the layout and the card's bus.
AdapterLayer MonochromeAdapterLayer(const AdapterConstants& constants, OpenAdapter open,
                                    CloseAdapter close);

}  // namespace drivers::hercules
