// Macro files: plain text holding definitions in their stored form,
// "{" NAME "}=" BODY "{}". On reading, bit 7 of every byte is cleared, the
// byte 1Ah ends the file, anything before the "{" of a definition is
// ignored and characters below 20h inside a body are dropped. Written
// files break every definition into lines of at most 75 characters, each
// followed by carriage return and line feed, and end with one 1Ah.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "macros/macro_state.h"

namespace macros {

inline constexpr std::size_t kMacroFileLine = 75;
inline constexpr std::size_t kLongestFileName = 20;  // characters of a name kept
inline constexpr std::uint8_t kEndOfFile = 0x1A;
inline constexpr std::string_view kUnableToRead = "<<<DOS ERROR>>> Unable to Read MACROS";
inline constexpr std::string_view kUnableToWrite = "<<<DOS ERROR>>> Unable to Write MACROS";

// Fills the buffer with the next bytes of a file: the count (0 at its end),
// or a negative number when reading fails.
using ByteSource = std::function<int(std::span<std::uint8_t>)>;

struct MacroReadResult {
  bool success = true;
  // The error messages, in the order the faults were met.
  std::vector<std::string> messages;
};

// Adds the definitions of a file to the buffer, each replacing the key's
// old one. A definition with a fault is skipped and reading goes on; the
// end of the file inside a name or a body, a full buffer or a failing read
// stop it. An unfinished last definition leaves nothing behind.
MacroReadResult ReadMacroDefinitions(MacroState& state, const ByteSource& source);
MacroReadResult ReadMacroDefinitions(MacroState& state, std::span<const std::uint8_t> bytes);

// The file image of the whole buffer.
std::vector<std::uint8_t> MacroFileImage(const MacroBuffer& buffer);

// Reads the named file (the DOS name as typed; when there is no such file,
// the installed data's file of that name) and shows every fault as an
// error message. A missing file is only a fault when `missing` says so.
enum class MissingFile : std::uint8_t { kFault, kFine };
bool ReadMacroFile(MacroState& state, std::string_view name, MissingFile missing);

// Writes the buffer to the named file, replacing it only once the new copy
// is complete. False (after the error message) on any failure.
bool WriteMacroFile(const MacroState& state, std::string_view name);

}  // namespace macros
