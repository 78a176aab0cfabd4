// The library editor's own commands of its shell: Conditions, Set, Zoom,
// Origin, and Tag and Jump on its cursor.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace parsmith {

struct ConditionsValues {
  std::uint32_t free_objects = 0;
  std::uint32_t free_symbol_bytes = 0;
  std::uint32_t free_body_bytes = 0;
  std::uint32_t free_vector_bytes = 0;
  std::uint32_t free_macro_bytes = 0;
  std::uint32_t free_system_bytes = 0;
};
// The six 32-character lines of the Conditions box.
std::array<std::string, 6> ConditionsLines(const ConditionsValues& values);
ConditionsValues CurrentConditions();
void ConditionsCommand();

// The eight lines of the Set menu, each 23 characters ending in "YES" or "NO ".
std::vector<std::string> SetMenuLines();
void SetCommand();

// The zoom scales 1, 2, 4 and their names "1", "Half", "Quarter".
std::string_view ZoomName(std::uint16_t zoom);
std::uint16_t ZoomIn(std::uint16_t zoom);
std::uint16_t ZoomOut(std::uint16_t zoom);
// The zoom taken: the cursor rounded down to the grid at zoom 1, the
// bitmaps rebuilt, the screen redrawn around the cursor.
void ApplyZoom(std::uint16_t zoom);
void ZoomCommand();

void OriginCommand();
void TagCommand();
void JumpCommand();

// Registers the commands above (C, J, O, S, T, Z) and Body (B).
void RegisterEditorCommands();

}  // namespace parsmith
