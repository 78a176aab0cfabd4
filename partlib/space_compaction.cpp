/*
 * Removes blocks that the directory no longer reaches from the symbol, body and vector spaces, and
 * lowers every reference to data behind each removed block. Each space is a run of blocks, each a
 * little-endian length word followed by data, and offsets name the data just past the length word.
 * The order is fixed: symbols first, then bodies, whose references are read from the records at
 * their new places, then vectors, whose references live in the body blocks as already moved. Each
 * removal shifts the rest of the space down with memmove, and a callback then lowers the affected
 * references.
 */
#include "partlib/space_compaction.h"

#include <cstring>
#include <set>
#include <vector>

#include "partlib/library_format.h"

namespace partlib {
namespace {

// Byte offsets within a record's data, as this code reads the header. Each body has three
// consecutive bitmap words starting at its bitmap word.
constexpr std::size_t kPinListWord = 8;
constexpr std::size_t kNormalBitmapWord = 10;
constexpr std::size_t kConvertPinListWord = 16;
constexpr std::size_t kConvertBitmapWord = 18;

std::uint16_t GetWord(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
void PutWord(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The data offsets of the blocks of a space, in address order.
std::vector<std::uint16_t> Blocks(std::span<const std::uint8_t> space, std::uint16_t used) {
  std::vector<std::uint16_t> blocks;
  std::size_t at = 0;
  while (at + 2 <= used) {
    const std::size_t length = GetWord(space, at);
    if (at + 2 + length > used) break;
    blocks.push_back(static_cast<std::uint16_t>(at + 2));
    at += 2 + length;
  }
  return blocks;
}

// The distinct symbol records the directory reaches (data offsets).
std::set<std::uint16_t> ReferencedRecords(const PartLibrary& library) {
  std::set<std::uint16_t> records;
  for (std::uint16_t i = 1; i < library.entry_count; ++i) {
    const std::uint16_t offset = EntryAt(library, i).SymbolOffset.Value();
    if (offset >= 2 && offset < library.symbol_space_used) records.insert(offset);
  }
  return records;
}

std::uint16_t Flags(const PartLibrary& library, std::uint16_t record) {
  return GetWord(library.symbol_space, record + 4u);
}

// The word offsets (in the symbol space) of a record's first bitmap
// reference of each body it has.
std::vector<std::size_t> BodyReferenceWords(const PartLibrary& library, std::uint16_t record) {
  const std::uint16_t flags = Flags(library, record);
  std::vector<std::size_t> words;
  if (!IsGraphic(flags)) return words;
  words.push_back(record + kNormalBitmapWord);
  if (HasConvert(flags)) words.push_back(record + kConvertBitmapWord);
  return words;
}

// Removes the block whose data starts at `p`; returns its size with the
// length word.
std::uint16_t RemoveBlock(std::span<std::uint8_t> space, std::uint16_t& used, std::uint16_t p) {
  const std::uint16_t size = static_cast<std::uint16_t>(GetWord(space, p - 2u) + 2u);
  const std::size_t start = p - 2u;
  std::memmove(space.data() + start, space.data() + start + size, used - start - size);
  used = static_cast<std::uint16_t>(used - size);
  return size;
}

// Only references past the removed block move; kNoOffset stays as it is.
void Lower(std::span<std::uint8_t> bytes, std::size_t word, std::uint16_t p, std::uint16_t size) {
  const std::uint16_t value = GetWord(bytes, word);
  if (value != kNoOffset && value > p)
    PutWord(bytes, word, static_cast<std::uint16_t>(value - size));
}

// Removes every block of a space that `keep` does not hold, from the last to
// the first; after each, `moved(p, size)` lowers the references behind it.
template <typename Moved>
std::uint32_t RemoveUnreferenced(std::span<std::uint8_t> space, std::uint16_t& used,
                                 const std::set<std::uint16_t>& keep, Moved moved) {
  const std::vector<std::uint16_t> blocks = Blocks(space, used);
  std::uint32_t freed = 0;
  // Going from last to first keeps the earlier offsets in `blocks` valid, since a removal moves
  // only bytes behind it.
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
    const std::uint16_t p = *it;
    if (keep.contains(p)) continue;
    const std::uint16_t size = RemoveBlock(space, used, p);
    freed += size;
    moved(p, size);
  }
  return freed;
}

std::uint32_t CompactSymbols(PartLibrary& library) {
  // The keep set is built once, before any removal. Bitmap references point into the body space
  // and are left alone here.
  return RemoveUnreferenced(
      library.symbol_space, library.symbol_space_used, ReferencedRecords(library),
      [&library](std::uint16_t p, std::uint16_t size) {
        // The directory's symbol offsets behind the block move down, then
        // the pin-list words of the records (found at their new places).
        for (std::uint16_t i = 1; i < library.entry_count; ++i) {
          DirectoryEntry entry = EntryAt(library, i);
          const std::uint16_t offset = entry.SymbolOffset.Value();
          if (offset != kNoOffset && offset > p) {
            entry.SymbolOffset.Set(static_cast<std::uint16_t>(offset - size));
            SetEntry(library, i, entry);
          }
        }
        for (const std::uint16_t record : ReferencedRecords(library)) {
          Lower(library.symbol_space, record + kPinListWord, p, size);
          if (HasConvert(Flags(library, record))) {
            Lower(library.symbol_space, record + kConvertPinListWord, p, size);
          }
        }
      });
}

// A body block is kept by the data offset two bytes before its first bitmap reference, as
// StoreBody lays it out. All three bitmap words of each body are lowered together.
std::uint32_t CompactBodies(PartLibrary& library) {
  std::set<std::uint16_t> referenced;
  for (const std::uint16_t record : ReferencedRecords(library)) {
    for (const std::size_t word : BodyReferenceWords(library, record)) {
      referenced.insert(static_cast<std::uint16_t>(GetWord(library.symbol_space, word) - 2u));
    }
  }
  return RemoveUnreferenced(library.body_space, library.body_space_used, referenced,
                            [&library](std::uint16_t p, std::uint16_t size) {
                              for (const std::uint16_t record : ReferencedRecords(library)) {
                                for (const std::size_t word : BodyReferenceWords(library, record)) {
                                  for (std::size_t k = 0; k < 3; ++k) {
                                    Lower(library.symbol_space, word + 2 * k, p, size);
                                  }
                                }
                              }
                            });
}

std::uint32_t CompactVectors(PartLibrary& library) {
  // The vector-list words of the referenced body blocks.
  std::vector<std::size_t> list_words;
  // Read after CompactBodies, so these are the body blocks' current places; the range test skips
  // references outside the body space.
  for (const std::uint16_t record : ReferencedRecords(library)) {
    for (const std::size_t word : BodyReferenceWords(library, record)) {
      const std::uint16_t bitmap = GetWord(library.symbol_space, word);
      if (bitmap >= 2 && bitmap <= library.body_space_used) list_words.push_back(bitmap - 2u);
    }
  }
  std::set<std::uint16_t> referenced;
  for (const std::size_t word : list_words) {
    const std::uint16_t list = GetWord(library.body_space, word);
    // A body whose list was never filled in keeps nothing here.
    if (list != kNoOffset) referenced.insert(list);
  }
  return RemoveUnreferenced(library.vector_space, library.vector_space_used, referenced,
                            [&library, &list_words](std::uint16_t p, std::uint16_t size) {
                              for (const std::size_t word : list_words) {
                                Lower(library.body_space, word, p, size);
                              }
                            });
}

}  // namespace

// Returns the bytes freed across all three spaces; zero means nothing was unreachable.
std::uint32_t CompactSpaces(PartLibrary& library) {
  std::uint32_t freed = CompactSymbols(library);
  freed += CompactBodies(library);
  freed += CompactVectors(library);
  return freed;
}

}  // namespace partlib
