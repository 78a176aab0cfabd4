// Compaction of the library editor's three spaces: blocks that no directory
// entry reaches (the leftovers of replaced parts and of interrupted stores)
// are removed and every reference behind them is moved down.
#pragma once

#include <cstdint>

#include "partlib/part_library.h"

namespace partlib {

// Marks the blocks reached from the directory (symbol records; for graphic
// parts their body blocks and vector lists), then in the symbol, body and
// vector space in turn removes every unmarked block from the last to the
// first, lowering the directory's symbol offsets, the records' pin-list and
// bitmap references and the body blocks' vector-list words that pointed
// behind it. Returns the bytes freed in all three spaces.
std::uint32_t CompactSpaces(PartLibrary& library);

}  // namespace partlib
