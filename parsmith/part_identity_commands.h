// The commands that name the current part and choose it: Name (the name
// list with sheet paths and allowed prefixes), Reference (the initial
// reference designator) and Get (a library part, or a new part, made the
// current part).
#pragma once

#include <cstddef>
#include <cstdint>

namespace parsmith {

// The current part's name list holds at most 1022 names with at most 16400
// bytes of name and sheet-path text (each a counted string).
inline constexpr std::size_t kNameListLimit = 1022;
inline constexpr std::size_t kNameTextLimit = 16400;

void NameCommand();
void ReferenceCommand();
void GetCommand();

}  // namespace parsmith
