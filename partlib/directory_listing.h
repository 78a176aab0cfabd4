// The directory listing of a library: heading, prefix and shorthand lines,
// then the names in directory order in columns. Written to the screen (the
// console, in pages), the printer (DOS handle 4) or a text file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "partlib/library_view.h"
#include "dos/dos_services.h"

namespace partlib {

inline constexpr std::uint16_t kListingLineWidth = 79;  // printer and file
inline constexpr int kListingPageLines = 24;

// Waits for one key while a screen listing pauses.
using ListingKeyWait = void (*)();

// To the console in pages of 24 lines, each ended by "type any key to
// continue..." and a key. `line_width` is the screen's text columns less one
// in the schematic editor, 79 in the library editor.
void ListDirectoryToScreen(const LibraryView& view, std::string_view library_name,
                           std::uint16_t line_width, ListingKeyWait wait_for_key);

// To the printer, without pauses.
void ListDirectoryToPrinter(const LibraryView& view, std::string_view library_name);

// Creates `file_name` and writes the listing into it. Returns 0, or the DOS
// error when the file cannot be created (the caller shows "<<<DOS Error>>>
// Unable to create file"; nothing is written).
dos::DosStatus ListDirectoryToFile(const LibraryView& view, std::string_view library_name,
                                  std::string file_name);

// The listing's text as the printer and the file get it, without the
// closing end-of-file mark (the command-line tool prints this).
std::string DirectoryListingText(const LibraryView& view, std::string_view library_name);

}  // namespace partlib
