/*
 * Holds a part library's tables in memory and edits them in place. A PartLibrary gets seven byte
 * tables attached, from the heap or from DOS, and is then reset so that directory entry 0 is a
 * sentinel. Names are counted strings in the name pool, and each directory entry points at its
 * name. Entries are linked into hash chains whose heads sit in the chain-head table, and 0 serves
 * as the end of a chain. Inserting appends an entry and splices it into its chain. Deleting closes
 * every gap it leaves: later name and sheet-path offsets, entry numbers, links and chain heads are
 * all lowered to match.
 */
#include "partlib/part_library.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "host/memory_arena.h"

namespace partlib {
namespace {

// Table sizes in the order AttachTables and both allocators use: directory, name pool, symbol,
// body and vector spaces, sheet-path index, sheet-path pool.
constexpr std::array<std::size_t, 7> kTableBytes = {
    kDirectoryBytes, kNamePoolCapacity,    kSpaceCapacity,        kSpaceCapacity,
    kSpaceCapacity,  kSheetPathIndexBytes, kSheetPathPoolCapacity};

// Each span covers the table's whole capacity; how much of it is in use is tracked by the separate
// length fields.
void AttachTables(PartLibrary& library, const std::array<std::uint8_t*, 7>& tables) {
  library.directory = {tables[0], kTableBytes[0]};
  library.name_pool = {tables[1], kTableBytes[1]};
  library.symbol_space = {tables[2], kTableBytes[2]};
  library.body_space = {tables[3], kTableBytes[3]};
  library.vector_space = {tables[4], kTableBytes[4]};
  library.sheet_path_index = {tables[5], kTableBytes[5]};
  library.sheet_path_pool = {tables[6], kTableBytes[6]};
}

// One 16-bit word per chain; chain c lives at bytes 2c and 2c+1, so chain 5 is at bytes 10–11.
void SetChainHead(PartLibrary& library, std::uint8_t chain, std::uint16_t entry) {
  WriteWord(library.name_hash_table, std::size_t{chain} * 2, entry);
}

std::uint16_t ChainHeadOf(const PartLibrary& library, std::uint8_t chain) {
  return ReadWord(library.name_hash_table, std::size_t{chain} * 2);
}

// Removes `size` bytes at `offset` from the first `length` bytes of a table.
void RemoveBytes(std::span<std::uint8_t> table, std::uint16_t& length, std::size_t offset,
                 std::size_t size) {
  // Requires offset + size ≤ length. For example, with length 20, offset 5 and size 4, bytes 9..19
  // move to 5..15 and length becomes 16.
  const std::span<std::uint8_t> tail = table.subspan(offset, length - offset);
  std::memmove(tail.data(), tail.data() + size, tail.size() - size);
  length = static_cast<std::uint16_t>(length - size);
}

}  // namespace

// make_unique for an array value-initializes, so each table starts zeroed before ClearLibrary lays
// down the sentinel and the FFFFh sheet-path words.
HeapLibrary::HeapLibrary() {
  std::array<std::uint8_t*, 7> pointers{};
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    tables_[i] = std::make_unique<std::uint8_t[]>(kTableBytes[i]);
    pointers[i] = tables_[i].get();
  }
  AttachTables(library_, pointers);
  ClearLibrary(library_);
}

// Each table is asked for in 16-byte paragraphs, rounded up: 65520 bytes give 4095 paragraphs, and
// 16383 bytes give 1024. On the first DOS error the status is returned at once, and the library is
// left unattached.
dos::DosStatus AllocateLibraryTables(PartLibrary& library) {
  std::array<std::uint8_t*, 7> pointers{};
  for (std::size_t i = 0; i < kTableBytes.size(); ++i) {
    dos::DosStatus status = 0;
    const auto paragraphs = static_cast<std::uint16_t>((kTableBytes[i] + 15) / 16);
    const std::uint16_t segment = dos::MemAlloc(paragraphs, status);
    if (status != 0) return status;
    pointers[i] = host::ArenaBlock(segment).data();
  }
  AttachTables(library, pointers);
  ClearLibrary(library);
  return 0;
}

// Entry 0 is a sentinel with no symbol, so chain heads and links can use 0 as "no entry". Pool
// byte 0 is a zero-length counted string.
void ClearLibrary(PartLibrary& library) {
  DirectoryEntry sentinel;
  sentinel.SymbolOffset.Set(kNoOffset);
  StoreRecord(library.directory, 0, sentinel);
  library.entry_count = 1;
  library.name_pool[0] = 0;
  library.name_pool_length = 1;
  library.name_hash_table.fill(0);
  library.prefix_table.fill(0);
  library.shorthand_table.fill(0);
  // The whole index is filled, not just N words, so every later entry starts with the no-path word
  // FFFFh.
  std::fill(library.sheet_path_index.begin(), library.sheet_path_index.end(), std::uint8_t{0xFF});
  library.symbol_space_used = 0;
  library.body_space_used = 0;
  library.vector_space_used = 0;
  library.sheet_path_pool_length = 0;
  library.loaded = false;
  library.changed = false;
  library.defined_prefixes = 0;
}

// The view borrows the library's storage, trimmed to the used lengths: N×8 directory bytes and N×2
// sheet-path bytes. It is only meaningful while the tables stay as they are.
LibraryView ViewOf(const PartLibrary& library) {
  LibraryView view;
  view.entry_count = library.entry_count;
  view.directory = library.directory.first(std::size_t{library.entry_count} * kEntryBytes);
  view.name_pool = library.name_pool.first(library.name_pool_length);
  view.name_hash_table = library.name_hash_table;
  view.prefix_table = library.prefix_table;
  view.shorthand_table = library.shorthand_table;
  view.symbol_space = library.symbol_space.first(library.symbol_space_used);
  view.body_space = library.body_space.first(library.body_space_used);
  view.has_editor_sections = true;
  view.vector_space = library.vector_space.first(library.vector_space_used);
  view.sheet_path_index = library.sheet_path_index.first(std::size_t{library.entry_count} * 2);
  view.sheet_path_pool = library.sheet_path_pool.first(library.sheet_path_pool_length);
  return view;
}

DirectoryEntry EntryAt(const PartLibrary& library, std::uint16_t entry) {
  return LoadRecord<DirectoryEntry>(library.directory, std::size_t{entry} * kEntryBytes);
}

void SetEntry(PartLibrary& library, std::uint16_t entry, const DirectoryEntry& value) {
  StoreRecord(library.directory, std::size_t{entry} * kEntryBytes, value);
}

// The name is read only from the used part of the pool.
std::string_view NameOf(const PartLibrary& library, std::uint16_t entry) {
  return CountedStringAt(library.name_pool.first(library.name_pool_length),
                         EntryAt(library, entry).NameOffset.Value());
}

std::uint16_t SheetPathWord(const PartLibrary& library, std::uint16_t entry) {
  return ReadWord(library.sheet_path_index, std::size_t{entry} * 2);
}

void SetSheetPathWord(PartLibrary& library, std::uint16_t entry, std::uint16_t offset) {
  WriteWord(library.sheet_path_index, std::size_t{entry} * 2, offset);
}

// The empty span is reached only by a value outside the three enumerators.
std::span<std::uint8_t> SpaceTable(PartLibrary& library, Space space) {
  switch (space) {
    case Space::kSymbol: return library.symbol_space;
    case Space::kBody: return library.body_space;
    case Space::kVector: return library.vector_space;
  }
  return {};
}

// kVector, and any other value, falls through to the vector space's length.
std::uint16_t& SpaceUsed(PartLibrary& library, Space space) {
  switch (space) {
    case Space::kSymbol: return library.symbol_space_used;
    case Space::kBody: return library.body_space_used;
    case Space::kVector: break;
  }
  return library.vector_space_used;
}

// The lookup runs on a view, so it sees only the used parts of the tables.
NameLookup LookUpName(const PartLibrary& library, std::string_view name) {
  return LookUpName(ViewOf(library), name);
}

// The checks run in this order: invalid name (the default outcome), full directory, full pool,
// then the lookup. A name that is already present is therefore reported as full when the tables
// are full.
InsertResult InsertName(PartLibrary& library, std::string_view name) {
  InsertResult result;
  if (name.empty() || name.size() > 255) return result;
  if (library.entry_count + 1u > kDirectoryCapacity) {
    result.outcome = InsertOutcome::kDirectoryFull;
    return result;
  }
  // A name takes its size plus one count byte: a 5-character name needs 6 bytes, so a pool length
  // of 16380 would be rejected.
  if (library.name_pool_length + name.size() + 1 > kNamePoolCapacity) {
    result.outcome = InsertOutcome::kNamePoolFull;
    return result;
  }
  const NameLookup lookup = LookUpName(library, name);
  if (lookup.found) {
    result.outcome = InsertOutcome::kExisting;
    result.entry = lookup.entry;
    return result;
  }

  // The new entry is appended at index N. It takes over the link the lookup reports, and its
  // predecessor (or the chain head, when there is none) is then pointed at it, splicing it in
  // where the lookup stopped.
  const std::uint16_t entry = library.entry_count;
  DirectoryEntry record;
  record.ChainLink.Set(lookup.entry);
  record.NameOffset.Set(library.name_pool_length);
  record.SymbolOffset.Set(kNoOffset);
  SetEntry(library, entry, record);
  SetSheetPathWord(library, entry, kNoOffset);

  // The count byte comes first; the 255 limit above keeps it in one byte. For example, "74LS00" at
  // pool length 40 puts 6 at byte 40 and the characters in bytes 41..46, and the length becomes
  // 47.
  library.name_pool[library.name_pool_length] = static_cast<std::uint8_t>(name.size());
  std::memcpy(library.name_pool.subspan(library.name_pool_length + 1u, name.size()).data(),
              name.data(), name.size());
  library.name_pool_length = static_cast<std::uint16_t>(library.name_pool_length + name.size() + 1);

  if (lookup.previous == 0) {
    SetChainHead(library, lookup.chain, entry);
  } else {
    DirectoryEntry previous = EntryAt(library, lookup.previous);
    previous.ChainLink.Set(entry);
    SetEntry(library, lookup.previous, previous);
  }
  ++library.entry_count;
  result.outcome = InsertOutcome::kInserted;
  result.entry = entry;
  return result;
}

bool DeleteName(PartLibrary& library, std::string_view name) {
  const NameLookup lookup = LookUpName(library, name);
  if (!lookup.found) return false;
  const std::uint16_t removed = lookup.entry;
  const DirectoryEntry record = EntryAt(library, removed);

  // The name leaves the pool; names behind it move down.
  const std::uint16_t name_offset = record.NameOffset.Value();
  // The size includes the count byte.
  const std::size_t name_size = std::size_t{library.name_pool[name_offset]} + 1;
  RemoveBytes(library.name_pool, library.name_pool_length, name_offset, name_size);
  // Only names stored after the removed one shift. With name_offset 10 and size 7, an offset of 30
  // becomes 23, while the sentinel's and earlier offsets stay.
  for (std::uint16_t i = 0; i < library.entry_count; ++i) {
    DirectoryEntry entry = EntryAt(library, i);
    if (entry.NameOffset.Value() > name_offset) {
      entry.NameOffset.Set(static_cast<std::uint16_t>(entry.NameOffset.Value() - name_size));
      SetEntry(library, i, entry);
    }
  }

  // So does its sheet path.
  const std::uint16_t path_offset = SheetPathWord(library, removed);
  if (path_offset != kNoOffset) {
    const std::size_t path_size = std::size_t{library.sheet_path_pool[path_offset]} + 1;
    RemoveBytes(library.sheet_path_pool, library.sheet_path_pool_length, path_offset, path_size);
    for (std::uint16_t i = 0; i < library.entry_count; ++i) {
      const std::uint16_t word = SheetPathWord(library, i);
      // The removed entry's own word is skipped; its slot is overwritten by the directory shift
      // below.
      if (i != removed && word != kNoOffset && word > path_offset) {
        SetSheetPathWord(library, i, static_cast<std::uint16_t>(word - path_size));
      }
    }
  }

  // Out of its chain.
  if (lookup.previous == 0) {
    // Unlinking happens while entry numbers are still the old ones; the renumbering loops below
    // then lower them.
    SetChainHead(library, lookup.chain, record.ChainLink.Value());
  } else {
    DirectoryEntry previous = EntryAt(library, lookup.previous);
    previous.ChainLink.Set(record.ChainLink.Value());
    SetEntry(library, lookup.previous, previous);
  }

  // Later entries and their sheet-path words move down by one.
  const std::size_t later = library.entry_count - removed - 1u;
  std::memmove(library.directory.subspan(std::size_t{removed} * kEntryBytes).data(),
               library.directory.subspan(std::size_t{removed + 1u} * kEntryBytes).data(),
               later * kEntryBytes);
  std::memmove(library.sheet_path_index.subspan(std::size_t{removed} * 2).data(),
               library.sheet_path_index.subspan(std::size_t{removed + 1u} * 2).data(), later * 2);
  --library.entry_count;
  // The vacated last slot gets FFFFh again, matching the state ClearLibrary leaves beyond N.
  SetSheetPathWord(library, library.entry_count, kNoOffset);

  // Links and heads that pointed behind the removed entry follow it down.
  for (std::uint16_t i = 0; i < library.entry_count; ++i) {
    DirectoryEntry entry = EntryAt(library, i);
    // No link can still name the removed entry, since it was unlinked above. Links of 0 never
    // change; a link of 7 becomes 6 when entry 4 is removed.
    if (entry.ChainLink.Value() > removed) {
      entry.ChainLink.Set(static_cast<std::uint16_t>(entry.ChainLink.Value() - 1));
      SetEntry(library, i, entry);
    }
  }
  for (std::uint8_t chain = 0; chain < kHashChains; ++chain) {
    const std::uint16_t head = ChainHeadOf(library, chain);
    if (head > removed) SetChainHead(library, chain, static_cast<std::uint16_t>(head - 1));
  }
  return true;
}

void PutInLibraryOrder(PartLibrary& library) {
  const std::uint16_t count = library.entry_count;
  // Set aside what the rebuild replaces.
  const std::vector<std::uint8_t> pool(library.name_pool.begin(),
                                       library.name_pool.begin() + library.name_pool_length);
  const std::vector<std::uint8_t> directory(
      library.directory.begin(), library.directory.begin() + std::size_t{count} * kEntryBytes);
  const std::vector<std::uint8_t> path_words(
      library.sheet_path_index.begin(), library.sheet_path_index.begin() + std::size_t{count} * 2);

  const auto old_entry = [&](std::uint16_t i) {
    return LoadRecord<DirectoryEntry>(directory, std::size_t{i} * kEntryBytes);
  };
  const auto old_name = [&](std::uint16_t i) {
    return CountedStringAt(pool, old_entry(i).NameOffset.Value());
  };

  // Holds old entries 1..N-1; the sentinel is left out. keys is indexed by old entry number, so
  // keys[0] stays unused.
  std::vector<std::uint16_t> order(count > 0 ? count - 1u : 0u);
  std::iota(order.begin(), order.end(), std::uint16_t{1});
  bool numeric = true;
  std::vector<std::uint32_t> keys(count, 0);
  for (const std::uint16_t i : order) {
    keys[i] = NumericKey(old_name(i));
    // Numeric order is used only when every name has a digit; a single name without one switches
    // the whole directory to name order.
    numeric = numeric && HasDigit(old_name(i));
  }
  // Ties (only identical names) keep their directory order.
  std::stable_sort(order.begin(), order.end(), [&](std::uint16_t a, std::uint16_t b) {
    if (numeric && keys[a] != keys[b]) return keys[a] < keys[b];
    // Names compare byte by byte, so "R10" sorts before "R2".
    return old_name(a) < old_name(b);
  });

  // Only the directory, name pool, chain heads and sheet-path index are reset. The spaces and the
  // sheet-path pool stay, so the saved symbol and path offsets remain valid.
  DirectoryEntry sentinel;
  sentinel.SymbolOffset.Set(kNoOffset);
  StoreRecord(library.directory, 0, sentinel);
  library.entry_count = 1;
  library.name_pool[0] = 0;
  library.name_pool_length = 1;
  library.name_hash_table.fill(0);
  std::fill(library.sheet_path_index.begin(), library.sheet_path_index.end(), std::uint8_t{0xFF});

  // Each name gets the next index, so entry numbers follow the sorted order. For a duplicate name
  // (kExisting), the later copy's symbol, mask and path overwrite the earlier ones.
  for (const std::uint16_t i : order) {
    const InsertResult inserted = InsertName(library, old_name(i));
    if (inserted.outcome != InsertOutcome::kInserted &&
        inserted.outcome != InsertOutcome::kExisting) {
      continue;  // cannot happen: the names fitted before
    }
    // InsertName left the new entry with no symbol and no mask; both are copied back from the old
    // record, while its link and name offset stay new.
    DirectoryEntry entry = EntryAt(library, inserted.entry);
    const DirectoryEntry before = old_entry(i);
    entry.SymbolOffset = before.SymbolOffset;
    entry.PrefixMask = before.PrefixMask;
    SetEntry(library, inserted.entry, entry);
    SetSheetPathWord(library, inserted.entry, ReadWord(path_words, std::size_t{i} * 2));
  }
}

bool AppendToSpace(PartLibrary& library, Space space, std::span<const std::uint8_t> bytes) {
  std::uint16_t& used = SpaceUsed(library, space);
  // The sum is formed in size_t, so it cannot wrap at 16 bits. With used at 65500, 30 more bytes
  // make 65530, which exceeds 65520.
  if (used + bytes.size() > kSpaceCapacity) return false;
  // Empty input copies nothing but still succeeds.
  if (!bytes.empty()) {
    std::memcpy(SpaceTable(library, space).subspan(used, bytes.size()).data(), bytes.data(),
                bytes.size());
  }
  used = static_cast<std::uint16_t>(used + bytes.size());
  return true;
}

// The path is always appended. A path the entry had before stays in the pool, and only the entry's
// word moves to the new copy.
bool SetSheetPath(PartLibrary& library, std::uint16_t entry, std::string_view sheet_path) {
  if (sheet_path.size() > 255) return false;
  if (library.sheet_path_pool_length + sheet_path.size() + 1 > kSheetPathPoolCapacity) return false;
  const std::uint16_t offset = library.sheet_path_pool_length;
  // An empty path is stored as a lone zero count byte, which is distinct from the no-path word
  // FFFFh.
  library.sheet_path_pool[offset] = static_cast<std::uint8_t>(sheet_path.size());
  if (!sheet_path.empty()) {
    std::memcpy(library.sheet_path_pool.subspan(offset + 1u, sheet_path.size()).data(),
                sheet_path.data(), sheet_path.size());
  }
  library.sheet_path_pool_length =
      static_cast<std::uint16_t>(library.sheet_path_pool_length + sheet_path.size() + 1);
  SetSheetPathWord(library, entry, offset);
  return true;
}

std::uint8_t CountDefinedPrefixes(const PartLibrary& library) {
  std::uint8_t count = 0;
  while (count < kPrefixSlots && library.prefix_table[count * kPrefixSlotBytes] != 0) ++count;
  return count;
}

}  // namespace partlib
