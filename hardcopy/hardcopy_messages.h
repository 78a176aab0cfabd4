// The messages of print screen and hardcopy.
#pragma once

#include <string_view>

#include "drivers/printer/printer_interface.h"

namespace hardcopy {

inline constexpr std::string_view kNotPresent = "<<<PRINTER DRIVER ERROR>>> Not Present";
inline constexpr std::string_view kMemoryLimit = "<<<PRINTER DRIVER ERROR>>> Memory Limit";
inline constexpr std::string_view kDosError = "<<<PRINTER DRIVER ERROR>>> DOS Error";
inline constexpr std::string_view kCannotWritePath = "<<<ERROR>>> Unable to write print path";
inline constexpr std::string_view kCannotPrintScreen = "<<<ERROR>>> Unable to print screen";
inline constexpr std::string_view kCannotCreatePath = "<<<ERROR>>> Unable to create print path";
inline constexpr std::string_view kCannotClosePath = "<<<ERROR>>> Unable to close print path";

// The hardcopy's message for a result of the printer module.
std::string_view HardcopyMessage(printer::PrinterStatus status);

}  // namespace hardcopy
