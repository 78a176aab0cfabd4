// A read-only view of a library's tables, sized by what is in use.
//
// Both programs look names up, list directories and check libraries through
// this view: the library editor's tables (part_library.h) and the schematic
// editor's loaded libraries (loaded_libraries.h) each give one. The
// schematic editor holds sections 1 to 12 only, so its view has no vector
// space and no sheet paths.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "partlib/library_format.h"

namespace partlib {

struct LibraryView {
  std::uint16_t entry_count = 0;                  // N, the sentinel included
  std::span<const std::uint8_t> directory;        // N x 8 bytes
  std::span<const std::uint8_t> name_pool;        // the pool's used length
  std::span<const std::uint8_t> name_hash_table;  // 64 bytes
  std::span<const std::uint8_t> prefix_table;     // 128 bytes
  std::span<const std::uint8_t> shorthand_table;  // 128 bytes
  std::span<const std::uint8_t> symbol_space;
  std::span<const std::uint8_t> body_space;
  // Sections 13 to 17, held by the library editor only.
  bool has_editor_sections = false;
  std::span<const std::uint8_t> vector_space;
  std::span<const std::uint8_t> sheet_path_index;  // N x 2 bytes
  std::span<const std::uint8_t> sheet_path_pool;
};

inline DirectoryEntry EntryAt(const LibraryView& view, std::uint16_t entry) {
  return LoadRecord<DirectoryEntry>(view.directory, std::size_t{entry} * kEntryBytes);
}
inline std::uint16_t ChainHead(const LibraryView& view, std::uint8_t chain) {
  return ReadWord(view.name_hash_table, std::size_t{chain} * 2);
}
// The name of an entry: empty when its offset does not hold a counted string
// inside the pool (a checked library never has such an entry).
inline std::string_view NameOf(const LibraryView& view, std::uint16_t entry) {
  return CountedStringAt(view.name_pool, EntryAt(view, entry).NameOffset.Value());
}
// A prefix or shorthand slot's text (0 to 7 characters).
std::string_view SlotText(std::span<const std::uint8_t> table, std::size_t slot);
inline std::string_view PrefixText(const LibraryView& view, std::size_t slot) {
  return SlotText(view.prefix_table, slot);
}
inline std::string_view ShorthandText(const LibraryView& view, std::size_t slot) {
  return SlotText(view.shorthand_table, slot);
}
// The sheet-path word of an entry, kNoOffset when the view has none.
inline std::uint16_t SheetPathWord(const LibraryView& view, std::uint16_t entry) {
  if (!view.has_editor_sections) return kNoOffset;
  return ReadWord(view.sheet_path_index, std::size_t{entry} * 2);
}

// The result of walking a name's hash chain.
struct NameLookup {
  bool found = false;
  // Found: the name's entry. Absent: the entry where the walk stopped (the
  // name belongs in front of it; 0 at the end of the chain).
  std::uint16_t entry = 0;
  // The entry before `entry` in the chain, 0 when `entry` is the chain head.
  std::uint16_t previous = 0;
  std::uint8_t chain = 0;
};

// Walks the chain of `name`, greatest name first, and stops at the first
// entry that is not greater. The walk never takes more than N steps, so even
// a chain that loops ends.
NameLookup LookUpName(const LibraryView& view, std::string_view name);

}  // namespace partlib
