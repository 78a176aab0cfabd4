// The library editor's library: the tables of the part library file held in
// memory, and the operations that change them.
//
// The tables have the file's layout, so a section is read or written with one
// transfer. They are sized to their capacities; the lengths in use are kept
// beside them. Where the tables live is the caller's choice: the library
// editor obtains them from DOS (`AllocateLibraryTables`), tools and tests
// keep them on the host heap (`HeapLibrary`), each table a block of its own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "partlib/library_format.h"
#include "partlib/library_view.h"
#include "dos/dos_services.h"

namespace partlib {

enum class Space : std::uint8_t { kSymbol, kBody, kVector };

struct PartLibrary {
  // Tables, each spanning its full capacity.
  std::span<std::uint8_t> directory;         // 1023 entries of 8 bytes
  std::span<std::uint8_t> name_pool;         // 16383 bytes
  std::span<std::uint8_t> symbol_space;      // 65520 bytes
  std::span<std::uint8_t> body_space;        // 65520 bytes
  std::span<std::uint8_t> vector_space;      // 65520 bytes
  std::span<std::uint8_t> sheet_path_index;  // 1023 words
  std::span<std::uint8_t> sheet_path_pool;   // 16400 bytes
  std::array<std::uint8_t, kHashTableBytes> name_hash_table{};
  std::array<std::uint8_t, kPrefixTableBytes> prefix_table{};
  std::array<std::uint8_t, kPrefixTableBytes> shorthand_table{};

  // Lengths in use.
  std::uint16_t entry_count = 0;  // N, the sentinel included
  std::uint16_t name_pool_length = 0;
  std::uint16_t symbol_space_used = 0;
  std::uint16_t body_space_used = 0;
  std::uint16_t vector_space_used = 0;
  std::uint16_t sheet_path_pool_length = 0;

  // Library state.
  std::string name;  // current library name, empty = none
  bool loaded = false;
  bool changed = false;
  std::uint8_t defined_prefixes = 0;  // slots before the first empty prefix slot
};

// Tables on the host heap, each in an allocation of its own so that a
// sanitizer sees any step outside one. The library starts cleared.
class HeapLibrary {
 public:
  HeapLibrary();
  HeapLibrary(const HeapLibrary&) = delete;
  HeapLibrary& operator=(const HeapLibrary&) = delete;

  PartLibrary& library() { return library_; }
  const PartLibrary& library() const { return library_; }

 private:
  std::array<std::unique_ptr<std::uint8_t[]>, 7> tables_;
  PartLibrary library_;
};

// Obtains the seven tables from DOS as blocks of their own and clears the
// library. Returns 0 or the DOS error (the program then ends with it).
dos::DosStatus AllocateLibraryTables(PartLibrary& library);

// Empties the library: the directory holds the sentinel alone, every chain
// head is 0, every sheet-path word FFFFh, the name pool holds the empty
// string, spaces, sheet-path pool, prefixes and shorthands are empty; not
// loaded, not changed. The library name is kept.
void ClearLibrary(PartLibrary& library);

LibraryView ViewOf(const PartLibrary& library);

DirectoryEntry EntryAt(const PartLibrary& library, std::uint16_t entry);
void SetEntry(PartLibrary& library, std::uint16_t entry, const DirectoryEntry& value);
std::string_view NameOf(const PartLibrary& library, std::uint16_t entry);
std::uint16_t SheetPathWord(const PartLibrary& library, std::uint16_t entry);
void SetSheetPathWord(PartLibrary& library, std::uint16_t entry, std::uint16_t offset);
std::span<std::uint8_t> SpaceTable(PartLibrary& library, Space space);
std::uint16_t& SpaceUsed(PartLibrary& library, Space space);

NameLookup LookUpName(const PartLibrary& library, std::string_view name);

enum class InsertOutcome : std::uint8_t {
  kInserted,       // a new entry
  kExisting,       // the name was there already; its entry is returned
  kDirectoryFull,  // 1023 entries
  kNamePoolFull,   // the name does not fit the 16383-byte pool
  kInvalidName,    // empty, or longer than a counted string holds
};
struct InsertResult {
  InsertOutcome outcome = InsertOutcome::kInvalidName;
  std::uint16_t entry = 0;
};

// Adds a name to the directory in its chain's order. A new entry has no
// symbol (FFFFh), no prefixes and no sheet path; the caller fills them in.
InsertResult InsertName(PartLibrary& library, std::string_view name);

// Removes a name: its string leaves the name pool and its sheet path the
// sheet-path pool, later entries move down by one, and every offset and link
// behind what was removed is lowered to match. Returns false when absent.
bool DeleteName(PartLibrary& library, std::string_view name);

// Puts the directory in library order: by the names' numeric keys (then by
// name) when every name holds a digit, otherwise by name; then rebuilds the
// directory by inserting the names again in that order, each keeping its
// symbol, prefix mask and sheet path.
void PutInLibraryOrder(PartLibrary& library);

// Appends bytes to a space's used part; false (and nothing appended) when
// the space's 65520 bytes would be exceeded.
bool AppendToSpace(PartLibrary& library, Space space, std::span<const std::uint8_t> bytes);

// Appends a sheet path and points the entry at it; false (nothing changed)
// when the path does not fit the 16400-byte pool or is longer than 255.
bool SetSheetPath(PartLibrary& library, std::uint16_t entry, std::string_view sheet_path);

// The slots before the first empty prefix slot.
std::uint8_t CountDefinedPrefixes(const PartLibrary& library);

}  // namespace partlib
