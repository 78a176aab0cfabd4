// Loading a display driver module and reading its entry record.
#pragma once

#include <cstdint>
#include <string_view>

#include "drivers/common/driver_interface.h"
#include "drivers/common/host_services.h"
#include "dos/dos_services.h"

namespace shell {

// Finds the driver named the DOS way ("Racod\EGADRV.DRV") in the home
// directory or the installed data, loads it and calls its entry with
// `record` and the host's services. `block_segment` is the memory block the
// driver is loaded into, which the driver shrinks to what it keeps (0: no
// block). Returns 0, or the DOS error of the load: 2 when the file is not
// there, 11 ("Bad Format") when it is not a driver module.
dos::DosStatus LoadDriverModule(std::string_view dos_path, std::uint16_t block_segment,
                               drivers::DriverEntryRecord& record);
dos::DosStatus LoadDriverModule(std::string_view dos_path, drivers::DriverEntryRecord& record);

// What the host hands a driver: the DOS memory services over the emulated
// memory, the timer-tick vector, the video BIOS and the machine's adapters.
drivers::HostServices DriverHostServices(std::uint16_t block_segment);

}  // namespace shell
