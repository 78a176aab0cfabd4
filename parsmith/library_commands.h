// The Library command (key L) of the library editor: the current part
// stored into the library, the directory listed, the parts browsed, a
// name deleted, and the prefix and shorthand tables edited.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace parsmith {

inline constexpr std::size_t kPrefixTextLimit = 7;

// Stores the current part under every name of its name list (names of
// other parts move to it), the old version compacted away and the
// directory put in library order.
void UpdateCurrentPart();

void LibraryCommand();

}  // namespace parsmith
