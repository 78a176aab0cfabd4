// The directory listing of a library: heading, prefix and shorthand lines,
// then the names in the name pool's order in columns. Made into pages for
// the screen (the caller shows them and waits for a key after each), or
// written to the printer (DOS handle 4) or a text file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "partlib/library_view.h"

namespace partlib {

inline constexpr std::uint16_t kListingLineWidth = 79;  // printer and file
inline constexpr int kListingPageLines = 24;

// What the screen shows after each page, before it waits for a key; once
// the key is in, the line is ended ("\r\n"). After the last page the screen
// gets the end mark.
inline constexpr std::string_view kListingPausePrompt = "type any key to continue...";
inline constexpr std::string_view kListingLineEnd = "\r\n";
inline constexpr std::string_view kListingEndMark = "\x1A";

// A listing for the screen in pages of 24 lines.
struct ScreenListing {
  // The text of each page; every page is followed by the pause.
  std::vector<std::string> pages;
  // Text after the last pause (none in practice: the listing ends with a
  // pause), written before the end mark.
  std::string tail;
};

// The pages of the screen listing. `line_width` is the screen's text
// columns less one in the schematic editor, 79 in the library editor. The
// caller writes each page, kListingPausePrompt, waits for a key, writes
// kListingLineEnd, and after the last page the tail and kListingEndMark.
ScreenListing ScreenListingPages(const LibraryView& view, std::string_view library_name,
                                 std::uint16_t line_width);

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
