/*
 * Links part records to the loaded libraries. ResolvePart writes a found entry's library, prefix
 * slot, entry and far symbol address into a part's fixed fields. LibraryNameOf turns those fields
 * back into a display name, and one shared LibraryExtents reads symbol extents through them. Each
 * checks the data length and library number before indexing.
 */
#include "worksheet/part_names.h"

#include "bytes/little_endian.h"
#include "host/dos_names.h"
#include "host/memory_arena.h"
#include "partlib/loaded_libraries.h"
#include "worksheet/object_records.h"

namespace worksheet {
namespace {

class LibraryExtents final : public SymbolExtents {
 public:
  std::optional<SymbolExtent> ExtentOf(std::span<const std::uint8_t> part_data) const override {
    const std::optional<PartFields> fields = FieldsOf<PartFields>(part_data);
    // An unknown library number or entry gives no extent instead of indexing past the loaded
    // tables; entry 0 counts as no entry.
    if (!fields || fields->Library >= partlib::Libraries().count) return std::nullopt;
    const partlib::LibraryView view = partlib::LibraryViewAt(fields->Library);
    const std::uint16_t entry = fields->Entry.Value();
    if (entry == 0 || entry >= view.entry_count) return std::nullopt;
    const std::uint16_t offset = partlib::EntryAt(view, entry).SymbolOffset.Value();
    // The extent is two words at the symbol offset, so four bytes must lie within the symbol
    // space; offset 100 in a 103-byte space fails.
    if (offset == partlib::kNoOffset || std::size_t{offset} + 4 > view.symbol_space.size()) {
      return std::nullopt;
    }
    return SymbolExtent{bytes::ReadWord(view.symbol_space, offset),
                        bytes::ReadWord(view.symbol_space, offset + 2u)};
  }
};

}  // namespace

const SymbolExtents& LoadedSymbolExtents() {
  static const LibraryExtents extents;
  return extents;
}

bool ResolvePart(std::string_view library_name, std::span<std::uint8_t> part_data) {
  if (part_data.size() < sizeof(PartFields)) return false;
  std::string name(library_name);
  host::UpperCaseDosName(name);
  partlib::PartLookupResult found;
  if (!partlib::LookUpPart(name, found)) return false;

  const partlib::LoadedLibrary& library = partlib::Libraries().slots[found.library];
  const std::uint8_t* space = host::ArenaAddress(library.symbol_space_segment);
  // The offset word is the symbol's distance from the start of its symbol-space segment, so
  // together with the segment it forms the far address.
  const auto offset = static_cast<std::uint16_t>(found.symbol.data() - space);
  part_data[part::kLibrary] = found.library;
  part_data[part::kPrefix] = found.prefix;
  bytes::WriteWord(part_data, part::kEntry, found.entry);
  bytes::WriteWord(part_data, part::kSymbolReference, offset);
  bytes::WriteWord(part_data, part::kSymbolReference + 2, library.symbol_space_segment);
  return true;
}

std::string LibraryNameOf(std::span<const std::uint8_t> part_data) {
  const std::optional<PartFields> fields = FieldsOf<PartFields>(part_data);
  if (!fields) return {};
  if (fields->Library >= partlib::Libraries().count) return {};
  return partlib::PartDisplayName(fields->Library, fields->Entry.Value(), fields->Prefix);
}

}  // namespace worksheet
