// The chain of worksheet names from the root of a design down to the
// worksheet being edited, in the hierarchy buffer.
//
// The buffer holds the names of the open levels end to end, each followed
// by a zero byte, the root's at offset 0. CurrentNameOffset is where the
// current (deepest) name starts; the parent's name is the one whose zero
// byte lies just before it. Bytes after the current name may still hold
// names of levels that were left. An empty current name is an unnamed
// worksheet.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sheets {

inline constexpr std::string_view kNestingFullMessage = "<<<ERROR>>> NESTING DEPTH Stack is Full";

struct HierarchyState {
  std::uint16_t segment = 0;        // the buffer's memory block
  std::uint32_t HierarchyCapacity = 0;
  std::uint32_t CurrentNameOffset = 0;
  // True from the start of the program until the first OpenWorksheet.
  bool FirstLoad = true;
  // The home-directory prefix put before relative file names ("Racod\").
  std::string HomeDirectory;
};

HierarchyState& Hierarchy();

// One level, unnamed, in the block given (its first byte set to 0).
void StartHierarchy(std::uint16_t segment, std::uint32_t capacity_bytes,
                    std::string_view home_directory);

// The buffer's bytes.
std::span<std::uint8_t> HierarchyBuffer();

// Makes the name the current one: in place of an empty current name, else
// in a new level after the current name. False, with "<<<ERROR>>> NESTING
// DEPTH Stack is Full" shown and nothing changed, when it does not fit.
bool PushName(std::string_view name);

// The current name; empty when the worksheet is unnamed.
std::string CurrentName();

// The current name made empty (the worksheet becomes unnamed).
void ClearCurrentName();

// Where the parent's name starts (0 at the root).
std::uint32_t ParentNameOffset();

// The home-directory prefix put before a name that neither starts with "\"
// nor has ":" as its second character.
std::string AbsoluteName(std::string_view name);

}  // namespace sheets
