// Choosing a loaded library and one of its parts from pick lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace library_command {

// The library file names in load order as a pick list: the chosen library's
// number + 1; 0 when no library is loaded or the list is left with Esc.
std::uint8_t ChooseLibrary();

// The names of entries 1 to N-1 of library `library` in directory order:
// the chosen entry; 0 when the library has no parts or on Esc.
std::uint16_t ChoosePart(std::uint8_t library);

// A typed part name as the lookup takes it: blanks around it removed,
// upper case.
std::string PartNameAnswer(std::string_view text);

}  // namespace library_command
