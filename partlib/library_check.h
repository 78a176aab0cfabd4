// Consistency checks of a library's tables.
//
// Damage is what would lead a program outside its tables or into an endless
// walk: an offset outside its space or pool, a block running past its
// space, a record or bitmap running past its block, a chain that loops or
// misses an entry, a string longer than the current part can hold. Readers
// refuse a damaged library. Inconsistencies break no table but make
// lookups or listings wrong (a name in the wrong chain, chains out of
// order, a directory not in library order, reduced bitmaps that do not
// match); notes are harmless (unreferenced blocks). The command-line tool
// reports all three.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "partlib/library_view.h"

namespace partlib {

enum class FindingKind : std::uint8_t { kDamage, kInconsistency, kNote };

struct Finding {
  FindingKind kind = FindingKind::kDamage;
  std::string text;
};

enum class CheckDepth : std::uint8_t {
  kSafety,  // damage only; stops at the first finding (the readers)
  kFull,    // everything, up to kFindingLimit findings
};

inline constexpr std::size_t kFindingLimit = 200;

struct CheckReport {
  std::vector<Finding> findings;
  bool damaged = false;
  bool inconsistent = false;
};

CheckReport CheckLibrary(const LibraryView& view, CheckDepth depth);

// What a library order check compares: numeric keys when every name holds a
// digit, names otherwise. True when `a` may come before `b`.
bool InLibraryOrder(std::string_view a, std::string_view b, bool numeric);

}  // namespace partlib
