// Initialisation: configuration, memory blocks and display-driver binding.
#pragma once

#include <string_view>

#include "dos/dos_services.h"

namespace shell {

inline constexpr std::string_view kConfigurationFile = "RACOD.OVL";
inline constexpr std::uint16_t kOverlayBlockParagraphs = 2048;  // 32 KiB

// Runs the start-up steps of the running program's profile, in order:
// banner, configuration, macro and hierarchy buffers, tables, then the
// display driver. Every failure ends the program with its message and code.
void Initialise();

// The separate steps, for the programs and for tests.
void LoadConfiguration();
void SetUpBuffers();
void BindDisplayDriver();
// The printer module the configuration names, found as the display driver
// is; without it PrinterPresent stays false. The schematic editor puts its
// drawing interface in the hardcopy slot.
void BindPrinterModule();
// The part libraries the configuration names, in order, each announced on
// the console; a file that cannot be loaded ends the program.
void LoadConfiguredLibraries();
// Graphics on: OpenGraphics with the program's maximum scale; a driver
// failure ends the program. Also used after returning from DOS.
void ReinitialiseDisplay();
// The first screen: extent, window, clear, the program's and the driver's
// banners.
void StartGraphicsScreen();

// The free conventional memory a configuration file asks the machine to boot
// with; the default when there is no file or it cannot be understood (the
// start-up reports that later).
std::uint16_t PeekConfiguredMemoryKib();

}  // namespace shell
