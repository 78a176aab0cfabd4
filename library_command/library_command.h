// The Library command of the schematic editor: Directory and Browse.
#pragma once

#include <cstdint>
#include <string_view>

#include "partlib/library_view.h"

namespace library_command {

// The "Library" menu: "Directory" lists a library to the screen, the
// printer or a file; "Browse" shows its parts.
void LibraryCommand();

// Where a directory listing goes.
enum class ListingTarget : std::uint8_t { kScreen, kPrinter, kFile };

// The listing of library `library` to the screen (graphics off meanwhile,
// a pause after every 24 lines), the printer, or a file asked for with
// "File?".
void ListDirectory(std::uint8_t library, ListingTarget target);

// The same for any library's view, headed with `name`; the screen listing's
// lines are `screen_line_width` characters wide.
void ListLibrary(const partlib::LibraryView& view, std::string_view name, ListingTarget target,
                 std::uint16_t screen_line_width);

}  // namespace library_command
