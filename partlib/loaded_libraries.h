// The schematic editor's part libraries: loaded at start-up, read-only for
// the whole run, searched by name in load order.
//
// The schematic editor reads sections 1 to 12 of each file (header to body
// space), each table into a DOS memory block of exactly the size read.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dos/dos_services.h"
#include "partlib/library_view.h"

namespace partlib {

inline constexpr std::size_t kLibrarySlots = 32;
inline constexpr std::size_t kLibraryNameListBytes = 512;

struct LoadedLibrary {
  std::uint16_t entry_count = 0;  // N, the sentinel included
  // The seven memory blocks and the bytes each holds.
  std::uint16_t symbol_space_segment = 0;
  std::uint16_t body_space_segment = 0;
  std::uint16_t name_pool_segment = 0;
  std::uint16_t directory_segment = 0;
  std::uint16_t hash_segment = 0;
  std::uint16_t prefix_segment = 0;
  std::uint16_t shorthand_segment = 0;
  std::uint16_t symbol_space_length = 0;
  std::uint16_t body_space_length = 0;
  std::uint16_t name_pool_length = 0;
  // The view of the seven blocks, made once when the library is added (the
  // blocks never move or change afterwards).
  LibraryView view;
};

struct LibraryTable {
  std::array<LoadedLibrary, kLibrarySlots> slots{};
  std::uint8_t count = 0;
  // The file names (without the directory) in load order, as counted
  // strings, and the length of the longest.
  std::array<std::uint8_t, kLibraryNameListBytes> names{};
  std::uint16_t names_length = 0;
  std::uint8_t longest_name = 0;
};

LibraryTable& Libraries();

LibraryView ViewOf(const LoadedLibrary& library);
// The view of library `library` (0-based load order); empty when none.
LibraryView LibraryViewAt(std::uint8_t library);
std::string_view LibraryFileName(std::uint8_t library);

// How loading one library ended.
enum class LoadOutcome : std::uint8_t {
  kLoaded,
  // Skipped: start-up shows SkippedLibraryText, rings the bell, pauses and
  // goes on.
  kHeaderIncorrect,    // not a library file
  kRevisionIncorrect,  // a library of another revision
  kDamaged,            // damaged, or ends early
  kTableFull,          // 32 libraries already, or no room for its name
  // The file cannot be opened or read, or a table gets no memory: the
  // program ends with the DOS error in `status`.
  kDosError,
};

struct LoadResult {
  LoadOutcome outcome = LoadOutcome::kLoaded;
  dos::DosStatus status = 0;  // the DOS error of kDosError, else 0

  constexpr bool Skipped() const {
    return outcome != LoadOutcome::kLoaded && outcome != LoadOutcome::kDosError;
  }
};

// The console text naming why a library is skipped (followed there by the
// quoted path); empty for kLoaded and kDosError.
std::string_view SkippedLibraryText(LoadOutcome outcome);

// The pause after a skipped library, so that its message can be read
// before the graphics screen replaces the console: 55 timer ticks.
inline constexpr std::uint16_t kSkippedLibraryPauseTicks = 55;

// Loads the library file `directory` + `file_name` into the next slot. The
// loader shows nothing: a skipped library or a DOS error is the result,
// and the table is as it was.
LoadResult LoadLibrary(std::string_view directory, std::string_view file_name);

// The same loading from bytes in memory (fuzzing and benchmarks).
LoadResult LoadLibraryImage(std::span<const std::uint8_t> bytes, std::string_view file_name);

// Frees every loaded library's blocks and empties the table (tests and
// benchmarks; the program keeps its libraries until it ends).
void UnloadLibraries();

struct PartLookupResult {
  std::uint8_t library = 0;
  std::uint16_t entry = kNoOffset;       // FFFFh when not found
  std::uint8_t prefix = kNoPrefix;       // the prefix slot recognised and allowed; FFh = none
  std::uint16_t allowed_prefixes = 0;    // the PrefixMask when prefix is FFh
  std::string_view stored_name;          // the name as the library stores it
  std::span<const std::uint8_t> symbol;  // the part's SymbolRecord data (its whole block)
};

// Finds a part by name (already trimmed and upper-cased by the caller). In
// each library in load order: the name itself, then the name less a prefix
// (or, failing that, the shorthand) of slot 0 to 15 that is shorter than the
// name and starts it. The first library holding a reading wins.
bool LookUpPart(std::string_view name, PartLookupResult& result);

// The prefix slot's text followed by the entry's stored name; with prefix
// FFh the stored name alone. Empty for an entry that does not exist. At most
// 255 characters, as a counted string holds.
std::string PartDisplayName(std::uint8_t library, std::uint16_t entry, std::uint8_t prefix);

}  // namespace partlib
