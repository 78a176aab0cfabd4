// The library operations every library editor command uses, with their
// messages: a library part made the current part, a part found by name,
// a store that overflowed a space, and the spaces compacted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "partlib/part_records.h"

namespace parsmith {

inline constexpr std::string_view kSymbolSpaceFull = "<<<SYMBOL SPACE memory limit>>>";
inline constexpr std::string_view kBodySpaceFull = "<<<BODY SPACE memory limit>>>";
inline constexpr std::string_view kVectorSpaceFull = "<<<VECTOR SPACE memory limit>>>";

// Makes directory entry `entry` the current part: the capacity messages of
// the vector tables after loading, "<<<Internal Database Error>>>" and the
// command abandoned for an unknown vector record; the bitmaps rebuilt.
// Returns whether a part was loaded.
bool LoadLibraryPart(std::uint16_t entry);
// The same for a name (with prefixes and shorthands) in a loaded library.
bool FetchLibraryPart(std::string_view name);

// Asks `prompt` for a library name, upper-cased; Enter on an empty line
// picks from the library's names in directory order (a list titled
// `list_title`; Esc there asks again). Nothing after Esc at the prompt.
std::optional<std::string> AskLibraryName(std::string_view prompt, std::string_view list_title);

// The spaces compacted, the bitmaps rebuilt and the screen redrawn.
void CompactLibrarySpaces();

// After a store: nothing for a stored part; for a full space its message,
// the spaces compacted (the store set them back already) and the command
// abandoned.
void FinishStore(partlib::StoreOutcome outcome);

}  // namespace parsmith
