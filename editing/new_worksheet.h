// A new, empty worksheet.
#pragma once

#include <string_view>

#include "dos/dos_services.h"

namespace editing {

inline constexpr std::string_view kUnnamedWorksheet = "<<<Unnamed Worksheet>>>";

// Empties the list to a fresh header and end record, puts the view at scale
// 1 with the cursor near the top-left of the screen, selects size A with
// today's date and leaves the worksheet unmodified. Returns the DOS status
// of obtaining the list's memory (0 when it could).
dos::DosStatus NewWorksheet();

}  // namespace editing
