// Fuzz target for the library readers: any bytes, read by the library
// editor's reader and by the schematic editor's loader.
//
// Whatever the input, neither may step outside a table. For input the
// library editor accepts, more must hold: the schematic editor accepts it
// too and finds every name where the editor does; writing it gives the
// same bytes back (reserved header bytes and anything after the last
// section aside); and deleting, inserting and reordering names leaves a
// library that still passes the damage checks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "dos/console_channels.h"
#include "host/memory_arena.h"
#include "partlib/directory_listing.h"
#include "partlib/library_check.h"
#include "partlib/library_reader.h"
#include "partlib/library_writer.h"
#include "partlib/loaded_libraries.h"
#include "partlib/part_library.h"
#include "tests/support/fuzz_require.h"

namespace {

bool Prepare() {
  const std::uint16_t program = host::BootArena();
  host::DosError error;
  host::ArenaResize(program, 16, error);
  return true;
}

void ExerciseEditing(partlib::PartLibrary& library, bool consistent) {
  if (library.entry_count > 1) {
    // A name filed in the wrong chain cannot be found, so only a consistent
    // library must give up its first name.
    const std::string first(partlib::NameOf(library, 1));
    const bool deleted = partlib::DeleteName(library, first);
    Require(deleted || !consistent);
    Require(!partlib::CheckLibrary(partlib::ViewOf(library), partlib::CheckDepth::kSafety).damaged);
  }
  // A new name for the first remaining part, as storing a part adds one.
  if (library.entry_count > 1) {
    const partlib::InsertResult inserted = partlib::InsertName(library, "FUZZ1");
    if (inserted.outcome == partlib::InsertOutcome::kInserted) {
      partlib::DirectoryEntry entry = partlib::EntryAt(library, inserted.entry);
      entry.SymbolOffset = partlib::EntryAt(library, 1).SymbolOffset;
      partlib::SetEntry(library, inserted.entry, entry);
    }
  }
  library.changed = true;
  partlib::PutInLibraryOrder(library);
  Require(!partlib::CheckLibrary(partlib::ViewOf(library), partlib::CheckDepth::kSafety).damaged);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = Prepare();
  static partlib::HeapLibrary* heap = new partlib::HeapLibrary;
  (void)prepared;
  const std::span<const std::uint8_t> bytes(data, size);

  partlib::PartLibrary& library = heap->library();
  const partlib::ReadReport report = partlib::ReadLibraryImage(library, bytes);
  const std::uint16_t free_before = host::ArenaLargestFree();
  partlib::LoadLibraryImage(bytes, "FUZZ.LIB");
  const bool viewer_loaded = partlib::Libraries().count == 1;

  if (library.loaded) {
    Require(report.failure == partlib::ReadFailure::kNone);
    Require(viewer_loaded);
    const partlib::LibraryView view = partlib::ViewOf(library);
    const partlib::CheckReport check = partlib::CheckLibrary(view, partlib::CheckDepth::kFull);
    Require(!check.damaged);
    for (std::uint16_t entry = 1; entry < library.entry_count; ++entry) {
      const std::string_view name = partlib::NameOf(library, entry);
      const partlib::NameLookup editor = partlib::LookUpName(library, name);
      partlib::PartLookupResult viewer;
      const bool found = partlib::LookUpPart(name, viewer);
      if (editor.found) Require(found && viewer.entry == editor.entry && viewer.prefix == 0xFF);
      if (!check.inconsistent) Require(editor.found && editor.entry == entry);
      if (found) {
        Require(!viewer.symbol.empty());
        Require(!partlib::PartDisplayName(0, viewer.entry, viewer.prefix).empty());
      }
    }
    (void)partlib::DirectoryListingText(view, "FUZZ.LIB");
    (void)partlib::ScreenListingPages(view, "FUZZ.LIB", 39);

    const std::vector<std::uint8_t> written = partlib::EncodeLibrary(library);
    Require(written.size() + report.trailing_bytes == size);
    Require(std::memcmp(written.data(), data, 17) == 0);
    Require(std::memcmp(written.data() + 25, data + 25, written.size() - 25) == 0);

    ExerciseEditing(library, !check.inconsistent);
  } else if (viewer_loaded) {
    // The schematic editor reads less of the file, so it may accept a file
    // whose later sections the library editor refuses; never the reverse.
    Require(report.failure != partlib::ReadFailure::kNotLibrary &&
            report.failure != partlib::ReadFailure::kRevisionMismatch);
  }
  partlib::UnloadLibraries();
  Require(host::ArenaLargestFree() == free_before);
  return 0;
}
