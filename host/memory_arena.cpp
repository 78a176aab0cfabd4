#include "host/memory_arena.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define RACOD_ARENA_POISONING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define RACOD_ARENA_POISONING 1
#endif
#endif

namespace host {
namespace {

struct ControlBlock {
  std::uint16_t size_paragraphs;  // paragraphs after the control paragraph
  bool in_use;
};

struct Arena {
  std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(1u << 20);
  // Keyed by the segment of each block's control paragraph; blocks tile the
  // arena without gaps.
  std::map<std::uint16_t, ControlBlock> blocks;
  std::uint16_t first_segment = 0;
  std::uint16_t end_segment = 0;
};

Arena& TheArena() {
  static Arena arena;
  return arena;
}

using BlockIter = std::map<std::uint16_t, ControlBlock>::iterator;

// Under AddressSanitizer the arena tells the sanitizer which bytes a live
// block owns: control paragraphs and free space are poisoned, so a read or
// write that runs out of a block into its neighbour, or into a block already
// freed, is reported where it happens. Other builds do nothing here.
void Unpoison([[maybe_unused]] std::size_t first, [[maybe_unused]] std::size_t bytes) {
#if defined(RACOD_ARENA_POISONING)
  ASAN_UNPOISON_MEMORY_REGION(TheArena().memory.data() + first, bytes);
#endif
}

// Brings the poisoning in line with the blocks after they changed: all of
// the arena poisoned, then exactly the data paragraphs of blocks in use
// handed back.
void MarkOwnedBytes() {
#if defined(RACOD_ARENA_POISONING)
  const Arena& arena = TheArena();
  const std::size_t first = std::size_t{arena.first_segment} * 16;
  const std::size_t end = std::size_t{arena.end_segment} * 16;
  if (end <= first) return;
  ASAN_POISON_MEMORY_REGION(arena.memory.data() + first, end - first);
  for (const auto& [control, block] : arena.blocks) {
    if (block.in_use)
      Unpoison((std::size_t{control} + 1) * 16, std::size_t{block.size_paragraphs} * 16);
  }
#endif
}

BlockIter FindBlock(std::uint16_t data_segment) {
  auto& blocks = TheArena().blocks;
  if (data_segment == 0) return blocks.end();
  auto it = blocks.find(static_cast<std::uint16_t>(data_segment - 1));
  if (it == blocks.end() || !it->second.in_use) return blocks.end();
  return it;
}

// Joins every run of adjacent free blocks into one.
void Coalesce() {
  auto& blocks = TheArena().blocks;
  for (auto it = blocks.begin(); it != blocks.end();) {
    auto next = std::next(it);
    if (next != blocks.end() && !it->second.in_use && !next->second.in_use) {
      it->second.size_paragraphs =
          static_cast<std::uint16_t>(it->second.size_paragraphs + 1 + next->second.size_paragraphs);
      blocks.erase(next);
    } else {
      it = next;
    }
  }
}

// Cuts block `it` down to `paragraphs`, turning the rest into a free block.
void Split(BlockIter it, std::uint16_t paragraphs) {
  const std::uint16_t rest = static_cast<std::uint16_t>(it->second.size_paragraphs - paragraphs);
  if (rest == 0) return;
  it->second.size_paragraphs = paragraphs;
  const auto control = static_cast<std::uint16_t>(it->first + 1 + paragraphs);
  TheArena().blocks[control] = ControlBlock{static_cast<std::uint16_t>(rest - 1), false};
}

}  // namespace

std::uint16_t BootArena(std::uint16_t first_segment, std::uint16_t end_segment) {
  Arena& arena = TheArena();
  Unpoison(0, arena.memory.size());
  std::fill(arena.memory.begin(), arena.memory.end(), std::uint8_t{0});
  arena.blocks.clear();
  arena.first_segment = first_segment;
  arena.end_segment = end_segment;
  arena.blocks[first_segment] =
      ControlBlock{static_cast<std::uint16_t>(end_segment - first_segment - 1), true};
  MarkOwnedBytes();
  return static_cast<std::uint16_t>(first_segment + 1);
}

std::uint16_t ArenaLargestFree() {
  std::uint16_t largest = 0;
  for (const auto& [control, block] : TheArena().blocks) {
    if (!block.in_use) largest = std::max(largest, block.size_paragraphs);
  }
  return largest;
}

std::uint16_t ArenaAllocate(std::uint16_t paragraphs, DosError& error) {
  Coalesce();
  auto& blocks = TheArena().blocks;
  for (auto it = blocks.begin(); it != blocks.end(); ++it) {
    if (it->second.in_use || it->second.size_paragraphs < paragraphs) continue;
    // The rest becomes a free block of its own (of size 0 when only its
    // control paragraph fits, as DOS leaves it).
    it->second.in_use = true;
    Split(it, paragraphs);
    MarkOwnedBytes();
    error = DosError::kNone;
    return static_cast<std::uint16_t>(it->first + 1);
  }
  error = DosError::kInsufficientMemory;
  return ArenaLargestFree();
}

void ArenaFree(std::uint16_t segment, DosError& error) {
  auto it = FindBlock(segment);
  if (it == TheArena().blocks.end()) {
    error = DosError::kInvalidMemoryBlock;
    return;
  }
  it->second.in_use = false;
  Coalesce();
  MarkOwnedBytes();
  error = DosError::kNone;
}

std::uint16_t ArenaResize(std::uint16_t segment, std::uint16_t paragraphs, DosError& error) {
  auto& blocks = TheArena().blocks;
  Coalesce();
  auto it = FindBlock(segment);
  if (it == blocks.end()) {
    error = DosError::kInvalidMemoryBlock;
    return 0;
  }
  if (paragraphs <= it->second.size_paragraphs) {
    Split(it, paragraphs);
    Coalesce();
    MarkOwnedBytes();
    error = DosError::kNone;
    return paragraphs;
  }
  auto next = std::next(it);
  std::uint32_t available = it->second.size_paragraphs;
  if (next != blocks.end() && !next->second.in_use) available += 1u + next->second.size_paragraphs;
  if (paragraphs > available) {
    error = DosError::kInsufficientMemory;
    return static_cast<std::uint16_t>(available);
  }
  if (available != it->second.size_paragraphs) {
    it->second.size_paragraphs = static_cast<std::uint16_t>(available);
    blocks.erase(next);
  }
  Split(it, paragraphs);
  MarkOwnedBytes();
  error = DosError::kNone;
  return paragraphs;
}

std::uint16_t ArenaBlockSize(std::uint16_t segment) {
  auto it = FindBlock(segment);
  return it == TheArena().blocks.end() ? 0 : it->second.size_paragraphs;
}

std::span<std::uint8_t> ArenaBlock(std::uint16_t segment) {
  const std::uint16_t size = ArenaBlockSize(segment);
  if (size == 0) return {};
  return {TheArena().memory.data() + std::size_t{segment} * 16, std::size_t{size} * 16};
}

void CopyArenaBytes(const std::uint8_t* from, std::span<std::uint8_t> out) {
  Arena& arena = TheArena();
  const std::size_t first = static_cast<std::size_t>(from - arena.memory.data());
  const std::size_t count = std::min(out.size(), arena.memory.size() - first);
  Unpoison(first, count);
  std::copy_n(from, count, out.begin());
  MarkOwnedBytes();
}

std::uint8_t* ArenaAddress(std::uint16_t segment, std::uint16_t offset) {
  const std::size_t linear = (std::size_t{segment} * 16 + offset) & 0xFFFFF;
  return TheArena().memory.data() + linear;
}

}  // namespace host
