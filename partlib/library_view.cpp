/*
 * Reads length-counted prefix and shorthand slots, and walks a name's hash chain, giving back
 * where the walk stopped and the entry before it.
 */
#include "partlib/library_view.h"

#include <algorithm>

namespace partlib {

std::string_view SlotText(std::span<const std::uint8_t> table, std::size_t slot) {
  const std::span<const std::uint8_t> bytes = table.subspan(slot * kPrefixSlotBytes, kPrefixSlotBytes);
  // The slot's first byte counts its characters, clamped to kPrefixTextLimit: a first byte of 3
  // gives the three bytes after it.
  const std::size_t length = std::min<std::size_t>(bytes[0], kPrefixTextLimit);
  return {reinterpret_cast<const char*>(bytes.data() + 1), length};
}

NameLookup LookUpName(const LibraryView& view, std::string_view name) {
  NameLookup lookup;
  lookup.chain = NameHash(name);
  std::uint16_t previous = 0;
  std::uint16_t entry = ChainHead(view, lookup.chain);
  for (std::uint32_t steps = 0; entry != 0 && entry < view.entry_count && steps < view.entry_count;
       ++steps) {
    const std::strong_ordering order = ChainOrder(name, NameOf(view, entry));
    if (order == std::strong_ordering::equal) {
      lookup.found = true;
      break;
    }
    if (order == std::strong_ordering::greater) break;
    previous = entry;
    entry = EntryAt(view, entry).ChainLink.Value();
  }
  // A link outside the directory ends the chain, so the result never names an entry at or beyond
  // N.
  if (entry >= view.entry_count) entry = 0;
  lookup.entry = entry;
  lookup.previous = previous;
  return lookup;
}

}  // namespace partlib
