/*
 * Loads library files, from disk or from a memory image, into the program-wide LibraryTable and
 * finds parts across them. Each table of sections 1 to 12 goes into a DOS memory block of its own.
 * A failure at any step makes every later read a no-op; Register then frees every block and maps
 * the failure to a LoadOutcome, leaving the table as it was. A complete library gets its view
 * built once and its file name appended as a counted string. LookUpPart searches the stored views
 * in load order, trying exact names before prefixed ones.
 */
#include "partlib/loaded_libraries.h"

#include <cstring>

#include "host/memory_arena.h"
#include "partlib/library_check.h"
#include "partlib/library_reader.h"

namespace partlib {
namespace {

std::span<const std::uint8_t> BlockBytes(std::uint16_t segment, std::uint16_t length) {
  // Segment 0 marks a block never allocated and gives an empty span.
  if (segment == 0) return {};
  return host::ArenaBlock(segment).first(length);
}

void FreeBlocks(LoadedLibrary& library) {
  // All seven segments are zeroed after freeing, so a second call frees nothing again.
  for (std::uint16_t* segment :
       {&library.symbol_space_segment, &library.body_space_segment, &library.name_pool_segment,
        &library.directory_segment, &library.hash_segment, &library.prefix_segment,
        &library.shorthand_segment}) {
    if (*segment != 0) {
      dos::DosStatus ignored = 0;
      dos::MemFree(*segment, ignored);
    }
    *segment = 0;
  }
}

// How reading one library ended.
struct LoadState {
  ReadFailure failure = ReadFailure::kNone;
  dos::DosStatus status = 0;  // a DOS error: read or memory
};

// Reads one table into a block of its own of exactly `length` bytes.
void ReadIntoBlock(SectionSource& source, std::uint16_t length, std::uint16_t& segment,
                   LoadState& state) {
  // Once any step has failed, every later read is skipped and its segment stays 0.
  if (state.failure != ReadFailure::kNone || state.status != 0) return;
  // Rounds up to whole 16-byte paragraphs: 100 bytes take 7 paragraphs (112 bytes), while the span
  // still covers exactly 100.
  const auto paragraphs = static_cast<std::uint16_t>((length + 15u) / 16u);
  segment = dos::MemAlloc(paragraphs, state.status);
  if (state.status != 0) {
    // A failed allocation leaves segment 0, so FreeBlocks skips it.
    segment = 0;
    return;
  }
  state.failure = ReadFixedSection(source, host::ArenaBlock(segment).first(length), state.status);
}

void ReadCounted(SectionSource& source, std::size_t capacity, std::uint16_t& segment,
                 std::uint16_t& length, LoadState& state) {
  if (state.failure != ReadFailure::kNone || state.status != 0) return;
  // The section's length word is read and bounded by `capacity` before a block of that length
  // receives its bytes.
  state.failure = ReadSectionLength(source, capacity, length, state.status);
  ReadIntoBlock(source, length, segment, state);
}

}  // namespace

LibraryTable& Libraries() {
  // One table for the whole program, made on first use.
  static LibraryTable table;
  return table;
}

LibraryView ViewOf(const LoadedLibrary& library) {
  // A registered library has a stored view with a nonzero entry count and returns it; while
  // loading, the stored view is still empty, so the view is built from the segments.
  if (library.view.entry_count != 0) return library.view;
  LibraryView view;
  view.entry_count = library.entry_count;
  // The directory's size is N times kEntryBytes, cast to 16 bits like the other lengths.
  view.directory = BlockBytes(library.directory_segment,
                              static_cast<std::uint16_t>(library.entry_count * kEntryBytes));
  view.name_pool = BlockBytes(library.name_pool_segment, library.name_pool_length);
  view.name_hash_table = BlockBytes(library.hash_segment, kHashTableBytes);
  view.prefix_table = BlockBytes(library.prefix_segment, kPrefixTableBytes);
  view.shorthand_table = BlockBytes(library.shorthand_segment, kPrefixTableBytes);
  view.symbol_space = BlockBytes(library.symbol_space_segment, library.symbol_space_length);
  view.body_space = BlockBytes(library.body_space_segment, library.body_space_length);
  return view;
}

LibraryView LibraryViewAt(std::uint8_t library) {
  // An index past the loaded count gives a default view with entry count 0, which PartDisplayName
  // treats as holding no entries.
  if (library >= Libraries().count) return {};
  return ViewOf(Libraries().slots[library]);
}

std::string_view LibraryFileName(std::uint8_t library) {
  const LibraryTable& table = Libraries();
  if (library >= table.count) return {};
  std::size_t at = 0;
  // Skips one counted string per earlier library: with "A.LIB" first, library 1 starts at 6
  // (length byte 5, then five characters).
  for (std::uint8_t i = 0; i < library; ++i) at += table.names[at] + 1u;
  return CountedStringAt(std::span<const std::uint8_t>(table.names).first(table.names_length), at);
}

std::string_view SkippedLibraryText(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::kHeaderIncorrect:
      return "Library header is incorrect for ->";
    case LoadOutcome::kRevisionIncorrect:
      return "Library revision is incorrect for ->";
    case LoadOutcome::kDamaged:
      return "Library file is damaged for ->";
    case LoadOutcome::kTableFull:
      return "Library table is full for ->";
    case LoadOutcome::kLoaded:
    case LoadOutcome::kDosError:
      break;
  }
  return {};
}

namespace {

bool TableHasRoom(std::string_view file_name) {
  const LibraryTable& table = Libraries();
  // Room means a free slot, a name short enough for a counted string, and space in the name list
  // for its length byte plus its characters.
  return table.count < kLibrarySlots && file_name.size() <= 255 &&
         table.names_length + file_name.size() + 1 <= kLibraryNameListBytes;
}

// Reads sections 1 to 12 into blocks of their own and checks them. The
// library is complete only when `state` holds neither failure nor error.
LoadedLibrary ReadLoadedLibrary(SectionSource& source, LoadState& state) {
  LoadedLibrary library;
  state.failure = ReadLibraryHeader(source, state.status);
  // Any header failure ends the read before memory is taken, so there is no block to free.
  if (state.failure == ReadFailure::kReadFailed) return library;
  if (state.failure != ReadFailure::kNone) return library;

  std::uint16_t directory_length = 0;
  ReadCounted(source, kDirectoryBytes, library.directory_segment, directory_length, state);
  // The directory must hold at least one whole entry, the sentinel; a length of 0 or one not a
  // multiple of kEntryBytes marks the file damaged.
  if (state.failure == ReadFailure::kNone && state.status == 0 &&
      (directory_length == 0 || directory_length % kEntryBytes != 0)) {
    state.failure = ReadFailure::kDamaged;
  }
  library.entry_count = static_cast<std::uint16_t>(directory_length / kEntryBytes);
  ReadCounted(source, kNamePoolCapacity, library.name_pool_segment, library.name_pool_length,
              state);
  // The hash, prefix and shorthand tables have fixed sizes and no length word.
  ReadIntoBlock(source, kHashTableBytes, library.hash_segment, state);
  ReadIntoBlock(source, kPrefixTableBytes, library.prefix_segment, state);
  ReadIntoBlock(source, kPrefixTableBytes, library.shorthand_segment, state);
  ReadCounted(source, kSpaceCapacity, library.symbol_space_segment, library.symbol_space_length,
              state);
  ReadCounted(source, kSpaceCapacity, library.body_space_segment, library.body_space_length, state);
  // Only a fully read library is checked, at kSafety depth, and a damaged verdict fails the load.
  if (state.failure == ReadFailure::kNone && state.status == 0 &&
      CheckLibrary(ViewOf(library), CheckDepth::kSafety).damaged) {
    state.failure = ReadFailure::kDamaged;
  }
  return library;
}

// Adds a complete library to the table, or says why it is left out.
LoadResult Register(LoadedLibrary library, const LoadState& state, std::string_view file_name) {
  // Any failure frees every block taken so far; the table itself is not touched on this path.
  if (state.status != 0 || state.failure != ReadFailure::kNone) FreeBlocks(library);
  // A DOS error outranks a read failure, and any read failure other than the two header cases
  // counts as damage.
  if (state.status != 0) return {LoadOutcome::kDosError, state.status};
  switch (state.failure) {
    case ReadFailure::kNone:
      break;
    case ReadFailure::kNotLibrary:
      return {LoadOutcome::kHeaderIncorrect, 0};
    case ReadFailure::kRevisionMismatch:
      return {LoadOutcome::kRevisionIncorrect, 0};
    default:
      return {LoadOutcome::kDamaged, 0};
  }
  LibraryTable& table = Libraries();
  // The view is stored now so that lookups reuse it without rebuilding.
  library.view = ViewOf(library);
  table.slots[table.count++] = library;
  // The name goes in as a length byte followed by its characters; TableHasRoom has already checked
  // that it fits.
  table.names[table.names_length] = static_cast<std::uint8_t>(file_name.size());
  std::memcpy(std::span(table.names).subspan(table.names_length + 1u, file_name.size()).data(),
              file_name.data(), file_name.size());
  table.names_length = static_cast<std::uint16_t>(table.names_length + file_name.size() + 1);
  if (file_name.size() > table.longest_name) {
    table.longest_name = static_cast<std::uint8_t>(file_name.size());
  }
  return {LoadOutcome::kLoaded, 0};
}

}  // namespace

LoadResult LoadLibrary(std::string_view directory, std::string_view file_name) {
  if (!TableHasRoom(file_name)) return {LoadOutcome::kTableFull, 0};
  // Plain concatenation, so `directory` has to end with its own separator.
  std::string path = std::string(directory) + std::string(file_name);
  dos::DosStatus status = 0;
  const std::uint16_t handle = dos::FileOpen(path, 0, status);
  if (status != 0) return {LoadOutcome::kDosError, status};
  SectionSource source = SectionSource::File(handle);
  LoadState state;
  const LoadedLibrary library = ReadLoadedLibrary(source, state);
  dos::DosStatus ignored = 0;
  // The file is closed before registering, whatever the result, and close errors are ignored.
  dos::FileClose(handle, ignored);
  return Register(library, state, file_name);
}

LoadResult LoadLibraryImage(std::span<const std::uint8_t> bytes, std::string_view file_name) {
  if (!TableHasRoom(file_name)) return {LoadOutcome::kTableFull, 0};
  SectionSource source = SectionSource::Memory(bytes);
  LoadState state;
  const LoadedLibrary library = ReadLoadedLibrary(source, state);
  return Register(library, state, file_name);
}

void UnloadLibraries() {
  LibraryTable& table = Libraries();
  for (std::uint8_t i = 0; i < table.count; ++i) FreeBlocks(table.slots[i]);
  table = LibraryTable{};
}

bool LookUpPart(std::string_view name, PartLookupResult& result) {
  result = PartLookupResult{};
  // A name longer than 255 cannot be a counted string, so it matches nothing.
  if (name.empty() || name.size() > 255) return false;
  const LibraryTable& table = Libraries();

  const auto fill = [&](std::uint8_t library, const LibraryView& view, std::uint16_t entry) {
    const DirectoryEntry record = EntryAt(view, entry);
    const std::uint16_t offset = record.SymbolOffset.Value();
    result.library = library;
    result.entry = entry;
    result.stored_name = NameOf(view, entry);
    // The symbol's length is the word in the two bytes before its offset: an offset of 40 reads
    // its length at 38.
    result.symbol = view.symbol_space.subspan(offset, ReadWord(view.symbol_space, offset - 2u));
    return record.PrefixMask.Value();
  };

  for (std::uint8_t library = 0; library < table.count; ++library) {
    const LibraryView& view = table.slots[library].view;
    const NameLookup exact = LookUpName(view, name);
    // Within a library the exact name comes before any prefixed reading, and all of a library's
    // readings come before the next library's.
    if (exact.found) {
      result.allowed_prefixes = fill(library, view, exact.entry);
      return true;
    }
    for (std::uint8_t slot = 0; slot < kPrefixSlots; ++slot) {
      // A prefix strips only when it is nonempty, shorter than the name and at its start, so some
      // name is left to look up.
      const auto strips = [&](std::string_view text) {
        return !text.empty() && text.size() < name.size() && name.starts_with(text);
      };
      std::string_view rest;
      // In each slot the prefix text is tried before the shorthand; when a slot's remainder is not
      // found, the next slot gets its turn.
      if (strips(PrefixText(view, slot))) {
        rest = name.substr(PrefixText(view, slot).size());
      } else if (strips(ShorthandText(view, slot))) {
        rest = name.substr(ShorthandText(view, slot).size());
      } else {
        continue;
      }
      const NameLookup prefixed = LookUpName(view, rest);
      if (!prefixed.found) continue;
      const std::uint16_t mask = fill(library, view, prefixed.entry);
      // Slot 0 maps to the mask's top bit, so slot 2 tests 2000h. An allowed prefix is recorded
      // with no mask; otherwise the part is still found, with no prefix and its whole mask
      // returned.
      if ((mask & (1u << (15 - slot))) != 0) {
        result.prefix = slot;
        result.allowed_prefixes = 0;
      } else {
        result.prefix = kNoPrefix;
        result.allowed_prefixes = mask;
      }
      return true;
    }
  }
  // Resets the result, so a failed search leaves entry at kNoOffset.
  result = PartLookupResult{};
  return false;
}

std::string PartDisplayName(std::uint8_t library, std::uint16_t entry, std::uint8_t prefix) {
  const LibraryView view = LibraryViewAt(library);
  // Entry 0 is the sentinel and not a part; an index past the loaded libraries gives 0 entries and
  // is refused here too.
  if (entry == 0 || entry >= view.entry_count) return {};
  std::string name;
  // Prefix FFh, or any slot number past the table, adds no prefix.
  if (prefix < kPrefixSlots) name = PrefixText(view, prefix);
  name += NameOf(view, entry);
  // Cut to 255 characters, the most a counted string holds.
  if (name.size() > 255) name.resize(255);
  return name;
}

}  // namespace partlib
