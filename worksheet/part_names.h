// The library names of placed parts: the name a part record is stored under
// in a worksheet file, and the lookup that ties a part read from a file to
// the libraries loaded now.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "worksheet/hit_test.h"

namespace worksheet {

// Looks the name up in the loaded libraries (upper-cased first) and, when
// it is found, stores the library number, the prefix slot, the directory
// entry and the run-time reference in the part's data. False, and nothing
// stored, when no library holds the name or the data is too short to be a
// part.
//
// The run-time reference is the far address of the entry's SymbolRecord in
// the library's symbol space: offset word, then segment word.
bool ResolvePart(std::string_view library_name, std::span<std::uint8_t> part_data);

// The extents of placed parts' symbols from the loaded libraries, for
// HitTest: the XExtent and YExtent words of the entry's SymbolRecord.
const SymbolExtents& LoadedSymbolExtents();

// The name a part is stored under: the prefix slot's text and the entry's
// name, as Get showed it when the part was fetched. Empty when the part's
// fields name no loaded entry.
std::string LibraryNameOf(std::span<const std::uint8_t> part_data);

}  // namespace worksheet
