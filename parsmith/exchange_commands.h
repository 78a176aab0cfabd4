// Export (E) and Import (I): the current part written to and read from a
// part exchange text file (partlib/exchange_text.h).
#pragma once

namespace parsmith {

void ExportCommand();
void ImportCommand();

}  // namespace parsmith
