// Loading a display driver module and reading its entry record.
#pragma once

#include <string_view>

#include "drivers/common/driver_interface.h"
#include "ui/dos_services.h"

namespace shell {

// Finds the driver named the DOS way ("Racod\EGADRV.DRV") in the home
// directory or the installed data, loads it and calls its entry with
// `record`. Returns 0, or the DOS error of the load: 2 when the file is not
// there, 11 ("Bad Format") when it is not a driver module.
ui::DosStatus LoadDriverModule(std::string_view dos_path, drivers::DriverEntryRecord& record);

}  // namespace shell
