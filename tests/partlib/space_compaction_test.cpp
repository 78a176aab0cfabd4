/*
 * Checks CompactSpaces against a library that never held the removed part. Five parts are stored,
 * every name of one of them is deleted, and the spaces are compacted. The space counters and the
 * encoded bytes must then match the library built without that part. A second test expects nothing
 * freed and an unchanged encoding when no name was deleted. Findings turns every full-depth check
 * finding into a test failure.
 */
#include "partlib/space_compaction.h"

#include <gtest/gtest.h>

#include "partlib/library_check.h"
#include "partlib/library_writer.h"
#include "tests/partlib/sample_libraries.h"

namespace {

using partlib::PartLibrary;

std::vector<partlib::Finding> Findings(const PartLibrary& library) {
  return partlib::CheckLibrary(partlib::ViewOf(library), partlib::CheckDepth::kFull).findings;
}

// Every part but the removed one, stored again into a fresh library in the
// same order, gives the same file: compaction leaves exactly what storing
// the kept parts would have made.
TEST(CompactSpaces, LeavesWhatStoringTheKeptPartsMakes) {
  const std::vector<partlib::PartImage> parts = {
      partlib_test::BlockPart("FIRST", 3), partlib_test::QuadGate(),
      partlib_test::BlockPart("MIDDLE", 2), partlib_test::GridArrayBlock(),
      partlib_test::BlockPart("LAST", 4)};
  // Each of the five parts is removed in turn, covering the first, the middle and the last stored
  // positions.
  for (std::size_t removed = 0; removed < parts.size(); ++removed) {
    partlib::HeapLibrary heap;
    PartLibrary& library = heap.library();
    partlib::HeapLibrary expected_heap;
    PartLibrary& expected = expected_heap.library();
    for (std::size_t k = 0; k < parts.size(); ++k) {
      ASSERT_EQ(partlib::StorePart(library, parts[k]), partlib::StoreOutcome::kStored);
      if (k != removed) {
        ASSERT_EQ(partlib::StorePart(expected, parts[k]), partlib::StoreOutcome::kStored);
      }
    }
    const std::uint32_t before =
        library.symbol_space_used + library.body_space_used + library.vector_space_used;
    // All names are deleted, since QuadGate carries two and each needs a separate delete.
    for (const partlib::PartName& name : parts[removed].names) {
      ASSERT_TRUE(partlib::DeleteName(library, name.name));
    }
    const std::uint32_t freed = partlib::CompactSpaces(library);
    EXPECT_EQ(library.symbol_space_used, expected.symbol_space_used) << removed;
    EXPECT_EQ(library.body_space_used, expected.body_space_used) << removed;
    EXPECT_EQ(library.vector_space_used, expected.vector_space_used) << removed;
    // The returned count must equal the exact drop in the three counters combined, summed in 32
    // bits.
    EXPECT_EQ(before - freed, std::uint32_t{library.symbol_space_used} + library.body_space_used +
                                  library.vector_space_used);
    partlib::PutInLibraryOrder(library);
    partlib::PutInLibraryOrder(expected);
    // Both flags are set alike so the two encodings can differ only in content.
    library.changed = expected.changed = false;
    EXPECT_EQ(partlib::EncodeLibrary(library), partlib::EncodeLibrary(expected)) << removed;
    for (const partlib::Finding& f : Findings(library)) ADD_FAILURE() << removed << ": " << f.text;
  }
}

TEST(CompactSpaces, NothingToRemoveChangesNothing) {
  partlib::HeapLibrary heap;
  PartLibrary& library = heap.library();
  partlib_test::BuildSampleLibrary(library);
  const std::vector<std::uint8_t> image = partlib::EncodeLibrary(library);
  EXPECT_EQ(partlib::CompactSpaces(library), 0u);
  EXPECT_EQ(partlib::EncodeLibrary(library), image);
}

}  // namespace
