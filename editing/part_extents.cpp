/*
 * Supplies hit testing with part body sizes. LibrarySymbolExtents finds each part record's library
 * symbol and reports its X and Y extents, or nothing when that symbol cannot be found.
 */
#include "editing/part_extents.h"

#include "editing/part_symbol.h"

namespace editing {

std::optional<worksheet::SymbolExtent> LibrarySymbolExtents::ExtentOf(
    std::span<const std::uint8_t> part_data) const {
  const std::optional<PartSymbol> symbol = SymbolOfPart(part_data);
  if (!symbol) return std::nullopt;
  return worksheet::SymbolExtent{symbol->XExtent(), symbol->YExtent()};
}

void UseLibraryPartExtents() {
  // Static, so the registered object lives for the rest of the program.
  static const LibrarySymbolExtents extents;
  worksheet::UsePartExtents(extents);
}

}  // namespace editing
