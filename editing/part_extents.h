// The extents of placed parts' symbols from the loaded part libraries, for
// hit testing: a part is hit over its whole body box.
#pragma once

#include "worksheet/hit_test.h"

namespace editing {

class LibrarySymbolExtents final : public worksheet::SymbolExtents {
 public:
  std::optional<worksheet::SymbolExtent> ExtentOf(
      std::span<const std::uint8_t> part_data) const override;
};

// Makes hit testing find part boxes in the loaded libraries.
void UseLibraryPartExtents();

}  // namespace editing
