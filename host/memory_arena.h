// The emulated conventional memory.
//
// One megabyte of bytes addressed by segment and offset. The part between
// `first_segment` and `end_segment` (640 KiB at most) is handed out in blocks
// of 16-byte paragraphs the way DOS does it: each block is preceded by a
// one-paragraph control block, allocation is first fit, a block can only be
// resized in place, and a failing request reports the largest block that
// would have succeeded. When the machine boots, the program is given all of
// the memory as one block, as DOS gives a program everything it has; the
// program shrinks that block to its load size itself.
#pragma once

#include <cstdint>
#include <span>

#include "host/dos_error.h"

namespace host {

inline constexpr std::uint16_t kDefaultFirstSegment = 0x0B00;  // DOS and resident drivers below
inline constexpr std::uint16_t kConventionalEnd = 0xA000;      // 640 KiB

// Lays out an empty arena from first_segment up to end_segment and allocates
// the whole of it to the running program, whose block segment is returned.
std::uint16_t BootArena(std::uint16_t first_segment = kDefaultFirstSegment,
                        std::uint16_t end_segment = kConventionalEnd);

// Allocates a block; on failure returns the largest free block's size and
// sets kInsufficientMemory.
std::uint16_t ArenaAllocate(std::uint16_t paragraphs, DosError& error);
void ArenaFree(std::uint16_t segment, DosError& error);
// Grows or shrinks a block in place; on failure returns the largest size the
// block could have and sets kInsufficientMemory (or kInvalidMemoryBlock for a
// segment that is not a block).
std::uint16_t ArenaResize(std::uint16_t segment, std::uint16_t paragraphs, DosError& error);
std::uint16_t ArenaLargestFree();
// Size in paragraphs of the block at `segment`, 0 when it is not a block.
std::uint16_t ArenaBlockSize(std::uint16_t segment);

// The bytes of one allocated block, or an empty span for anything else.
std::span<std::uint8_t> ArenaBlock(std::uint16_t segment);
// Raw access to the address space for far pointers (seg:off); the whole
// megabyte is addressable, as on the machine.
std::uint8_t* ArenaAddress(std::uint16_t segment, std::uint16_t offset = 0);

// Copies bytes of the address space starting at `from` (an address inside
// it), whoever owns them: for checks that compare the whole memory before
// and after, which a sanitizer would otherwise stop at the first byte no
// block owns.
void CopyArenaBytes(const std::uint8_t* from, std::span<std::uint8_t> out);

}  // namespace host
