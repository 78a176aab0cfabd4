// The schematic editor's Conditions command (key C): how much memory the
// worksheet uses and how much is left in the program's buffers and the
// system.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace shell {

struct ConditionsValues {
  std::uint32_t worksheet_bytes = 0;       // the object list's bytes in use
  std::uint32_t free_hierarchy_bytes = 0;  // capacity minus the names stacked
  std::uint32_t free_macro_bytes = 0;      // capacity minus the macros held
  std::uint32_t free_system_bytes = 0;     // the largest free block
};

// The last `digits` characters of the value right-aligned in ten places.
std::string LastDigits(std::uint32_t value, std::size_t digits);
// What is left of a capacity, 0 when as much or more is used.
std::uint32_t FreeBytes(std::uint32_t capacity, std::uint32_t used);

// The four 35-character report lines.
std::array<std::string, 4> ConditionsLines(const ConditionsValues& values);

ConditionsValues CurrentConditions();
void ConditionsCommand();

}  // namespace shell
