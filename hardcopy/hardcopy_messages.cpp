/*
 * Maps a printer module result to the hardcopy's message: kOk gives an empty view, and
 * kCannotWrite, like any value the switch does not list, falls through to the write-path message.
 */
#include "hardcopy/hardcopy_messages.h"

namespace hardcopy {

std::string_view HardcopyMessage(printer::PrinterStatus status) {
  switch (status) {
    case printer::PrinterStatus::kOk:
      return {};
    case printer::PrinterStatus::kCannotCreate:
      return kCannotCreatePath;
    case printer::PrinterStatus::kCannotClose:
      return kCannotClosePath;
    case printer::PrinterStatus::kMemoryLimit:
      return kMemoryLimit;
    case printer::PrinterStatus::kDosError:
      return kDosError;
    case printer::PrinterStatus::kCannotWrite:
      break;
  }
  return kCannotWritePath;
}

}  // namespace hardcopy
