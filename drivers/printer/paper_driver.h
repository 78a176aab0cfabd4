// The printer module's drawing interface: the 46 driver functions drawing
// in world coordinates onto a cairo recording, so that a hardcopy is vector
// output at the paper's resolution rather than a copy of screen pixels.
//
// OpenGraphics starts a page, CloseGraphics ends it and hands it to the
// print job. The page shows the window that the program sets first after
// opening, fitted to the paper. Ink is black on white: colour 0 draws in
// the paper's white, every other colour in black. The state functions keep
// a DrawState as a display driver does; the screen-only functions (cursor,
// saved region, screen rows, work buffer, banner, grid) draw nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "drivers/common/driver_interface.h"
#include "drivers/printer/page.h"

namespace printer {

struct PaperDriver;

// A new drawing interface; `finish_page` receives every page it completes.
PaperDriver* CreatePaperDriver(std::function<void(DrawingPage)> finish_page);
void DestroyPaperDriver(PaperDriver* driver);

drivers::DriverResult DispatchPaper(PaperDriver& driver, std::uint16_t function,
                                    const drivers::DriverArg* args, std::size_t arg_count);

}  // namespace printer
