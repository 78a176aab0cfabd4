/*
 * Tests the table of loaded libraries, which outlives each test. LoadLibrary reads a file from a
 * folder into arena blocks and records it in the next of 32 slots. LookUpPart searches the loaded
 * libraries in load order, trying the name as typed and with a prefix stripped. The fixture boots
 * a small program so the arena exists. It writes the sample library as LIB0.LIB and a library of
 * colliding names as LIB1.LIB, and unloads everything in TearDown. A refused load must leave no
 * output, no bell and no arena memory behind, only an outcome that has a matching
 * SkippedLibraryText.
 */
#include "partlib/loaded_libraries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/machine.h"
#include "host/memory_arena.h"
#include "partlib/library_writer.h"
#include "partlib/part_records.h"
#include "tests/partlib/partlib_fixtures.h"
#include "tests/partlib/sample_libraries.h"
#include "tests/support/temporary_folder.h"
#include "tests/ui/stdout_capture.h"

namespace partlib {
namespace {

using Bytes = std::vector<std::uint8_t>;

class LoadedLibrariesTest : public testing::Test {
 protected:
  // The small program is booted first so the arena the loader allocates from is ready.
  void SetUp() override {
    partlib_test::BootSmallProgram();
    std::filesystem::create_directory(folder_.path() / "Racod");
    Save("LIB0.LIB", partlib_test::GoldenFile("sample.lib"));
    // A second library whose names collide with readings of the first.
    HeapLibrary heap;
    partlib_test::SetSamplePrefixes(heap.library());
    // Each name collides with a reading of a sample name: SN74LS00 and SN7400 carry slot 0's
    // prefix text, SN is that prefix alone, A1 duplicates a sample name, and RES is new.
    for (const char* name : {"SN74LS00", "SN7400", "SN", "A1", "RES"}) {
      StorePart(heap.library(), partlib_test::BlockPart(name, 2));
    }
    // The names are put in library order before LIB1 is encoded.
    PutInLibraryOrder(heap.library());
    Save("LIB1.LIB", EncodeLibrary(heap.library()));
  }
  // The loaded table is global, so without unloading the next test would start with slots already
  // filled.
  void TearDown() override { UnloadLibraries(); }
  void Save(const std::string& name, const Bytes& bytes) {
    partlib_test::WriteHostFile(folder_.path() / "Racod" / name, bytes);
  }

  testing_support::TestFolder folder_;
};

TEST_F(LoadedLibrariesTest, LoadsInOrderAndKeepsTheFileNames) {
  // Largest free arena block before loading, kept to show that unloading gives everything back.
  const std::uint16_t free_before = host::ArenaLargestFree();
  ASSERT_EQ(LoadLibrary("Racod\\", "LIB0.LIB").outcome, LoadOutcome::kLoaded);
  ASSERT_EQ(LoadLibrary("Racod\\", "lib1.lib").outcome, LoadOutcome::kLoaded);
  EXPECT_EQ(Libraries().count, 2);
  EXPECT_EQ(LibraryFileName(0), "LIB0.LIB");
  // The file name is kept exactly as passed, lowercase included.
  EXPECT_EQ(LibraryFileName(1), "lib1.lib");
  // longest_name tracks the longest stored name across loaded libraries: SN74LS00 has 8
  // characters.
  EXPECT_EQ(Libraries().longest_name, 8);
  // Entry counts include the sentinel: 3 names plus 1, and 5 names plus 1.
  EXPECT_EQ(LibraryViewAt(0).entry_count, 4);
  EXPECT_EQ(LibraryViewAt(1).entry_count, 6);
  // Seven blocks per library, each of exactly the size read.
  const LoadedLibrary& first = Libraries().slots[0];
  // 4 directory entries of 8 bytes give those 32 bytes.
  EXPECT_EQ(host::ArenaBlockSize(first.directory_segment), 2);  // 32 bytes
  EXPECT_EQ(host::ArenaBlockSize(first.hash_segment), 4);
  EXPECT_EQ(host::ArenaBlockSize(first.prefix_segment), 8);
  EXPECT_LT(host::ArenaLargestFree(), free_before);
  UnloadLibraries();
  // Unloading frees every block, so the largest free block is back to its earlier size.
  EXPECT_EQ(host::ArenaLargestFree(), free_before);
}

TEST_F(LoadedLibrariesTest, RefusedLibrariesAreNamedAndShowNothing) {
  // Three damaged copies of sample.lib: the first byte changed, the byte at offset 25 changed, and
  // the file cut to 200 bytes.
  Bytes wrong_magic = partlib_test::GoldenFile("sample.lib");
  wrong_magic[0] = 'l';
  Save("MAGIC.LIB", wrong_magic);
  Bytes wrong_revision = partlib_test::GoldenFile("sample.lib");
  wrong_revision[25] = 7;
  Save("REV.LIB", wrong_revision);
  Bytes cut = partlib_test::GoldenFile("sample.lib");
  cut.resize(200);
  Save("CUT.LIB", cut);

  struct Case {
    const char* file;
    LoadOutcome outcome;
    const char* text;
  };
  const Case cases[] = {
      {"MAGIC.LIB", LoadOutcome::kHeaderIncorrect, "Library header is incorrect for ->"},
      {"REV.LIB", LoadOutcome::kRevisionIncorrect, "Library revision is incorrect for ->"},
      {"CUT.LIB", LoadOutcome::kDamaged, "Library file is damaged for ->"},
  };
  const std::uint16_t free_before = host::ArenaLargestFree();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::uint64_t bells = host::BellCount();
    testing_support::StdoutCapture capture;
    const LoadResult result = LoadLibrary("Racod\\", c.file);
    EXPECT_EQ(result.outcome, c.outcome);
    // A skipped library has status 0, and its message comes from SkippedLibraryText, not from the
    // loader.
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.Skipped());
    EXPECT_EQ(SkippedLibraryText(result.outcome), c.text);
    // The loader neither writes, rings nor leaves memory behind.
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(host::BellCount(), bells);
    EXPECT_EQ(Libraries().count, 0);
    // Free memory after each refusal equals the figure before, so any partly read library was
    // released.
    EXPECT_EQ(host::ArenaLargestFree(), free_before);
  }
  // A loaded library and a DOS error have no skip text.
  EXPECT_EQ(SkippedLibraryText(LoadOutcome::kLoaded), "");
  EXPECT_EQ(SkippedLibraryText(LoadOutcome::kDosError), "");
}

// A missing file gives kDosError with the error code in status, 2 here, and it does not count as a
// skip.
TEST_F(LoadedLibrariesTest, AMissingFileReturnsItsDosErrorAndPrintsNothing) {
  testing_support::StdoutCapture capture;
  const LoadResult result = LoadLibrary("Racod\\", "NONE.LIB");
  EXPECT_EQ(result.outcome, LoadOutcome::kDosError);
  EXPECT_EQ(result.status, 2);
  EXPECT_FALSE(result.Skipped());
  EXPECT_EQ(capture.Text(), "");
  EXPECT_EQ(Libraries().count, 0);
}

// The table holds 32 libraries, and the same file may fill several slots.
TEST_F(LoadedLibrariesTest, NoLibraryIsStoredBeyondTheThirtySecondSlot) {
  for (int k = 0; k < 32; ++k) {
    ASSERT_EQ(LoadLibrary("Racod\\", "LIB0.LIB").outcome, LoadOutcome::kLoaded);
  }
  testing_support::StdoutCapture capture;
  // Both the file loader and the image loader refuse a 33rd library with kTableFull and print
  // nothing.
  EXPECT_EQ(LoadLibrary("Racod\\", "LIB1.LIB").outcome, LoadOutcome::kTableFull);
  EXPECT_EQ(LoadLibraryImage(partlib_test::GoldenFile("sample.lib"), "X.LIB").outcome,
            LoadOutcome::kTableFull);
  EXPECT_EQ(capture.Text(), "");
  EXPECT_EQ(Libraries().count, 32);
  // Slot 31 still holds the last LIB0.LIB, so the refusals overwrote nothing.
  EXPECT_EQ(LibraryFileName(31), "LIB0.LIB");
}

TEST_F(LoadedLibrariesTest, LookUpPartSearchesLibrariesInOrderThenPrefixes) {
  ASSERT_EQ(LoadLibrary("Racod\\", "LIB0.LIB").outcome, LoadOutcome::kLoaded);
  ASSERT_EQ(LoadLibrary("Racod\\", "LIB1.LIB").outcome, LoadOutcome::kLoaded);
  // Library 0: 7400 (no prefixes), 74LS00 (slots 0 and 1), A1 (slot 0);
  // slots 0 "SN"/"S", 1 "DM"/"", 2 "MC"/"M". Library 1 holds SN74LS00,
  // SN7400, SN, A1 and RES as names of their own.
  struct Case {
    const char* typed;
    std::uint8_t library;
    const char* stored;
    std::uint8_t prefix;
    std::uint16_t allowed;
  };
  // A prefix of 0xFF means no prefix was read. In allowed_prefixes, slot 0 is bit 15 and slot 1 is
  // bit 14, so 74LS00 allowing slots 0 and 1 gives 0xC000, and A1 allowing slot 0 gives 0x8000.
  // Whenever a prefix was read, the mask is 0.
  const Case cases[] = {
      {"7400", 0, "7400", 0xFF, 0x0000},
      {"74LS00", 0, "74LS00", 0xFF, 0xC000},  // no prefix typed: Get may offer them
      {"SN74LS00", 0, "74LS00", 0, 0},        // a prefix reading in library 0 beats library 1
      {"S74LS00", 0, "74LS00", 0, 0},         // the shorthand of slot 0
      {"DM74LS00", 0, "74LS00", 1, 0},
      {"MC74LS00", 0, "74LS00", 0xFF, 0xC000},  // slot 2 is not allowed for this part
      {"M74LS00", 0, "74LS00", 0xFF, 0xC000},
      {"SN7400", 0, "7400", 0xFF, 0x0000},  // found through the prefix, which it does not allow
      {"A1", 0, "A1", 0xFF, 0x8000},        // the first library wins
      {"SNA1", 0, "A1", 0, 0},
      {"SN", 1, "SN", 0xFF, 0x0000},  // a prefix as long as the name is not stripped
      {"RES", 1, "RES", 0xFF, 0x0000},
  };
  // Each lookup must succeed, and the entry it returns must name the stored part in that library.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PartLookupResult result;
    ASSERT_TRUE(LookUpPart(c.typed, result));
    EXPECT_EQ(result.library, c.library);
    EXPECT_EQ(result.stored_name, c.stored);
    EXPECT_EQ(result.prefix, c.prefix);
    EXPECT_EQ(result.allowed_prefixes, c.allowed);
    EXPECT_EQ(NameOf(LibraryViewAt(result.library), result.entry), c.stored);
    // The record is the part's: its block holds the header words and prefix.
    EXPECT_GE(result.symbol.size(), 11u);
  }
  // Misses: a prefix with an unknown rest, a bare shorthand, an empty name, and names one
  // character short or one too long.
  for (const char* missing : {"SNXYZ", "S", "", "74LS0", "74LS000"}) {
    PartLookupResult result;
    EXPECT_FALSE(LookUpPart(missing, result)) << missing;
    // A failed lookup still sets entry, prefix and mask to these no-result values.
    EXPECT_EQ(result.entry, 0xFFFF);
    EXPECT_EQ(result.prefix, 0xFF);
    EXPECT_EQ(result.allowed_prefixes, 0);
  }
}

TEST_F(LoadedLibrariesTest, PartDisplayNamePutsThePrefixTextFirst) {
  ASSERT_EQ(LoadLibrary("Racod\\", "LIB0.LIB").outcome, LoadOutcome::kLoaded);
  PartLookupResult result;
  ASSERT_TRUE(LookUpPart("S74LS00", result));
  // The slot 0 shorthand S was typed, but the display uses the slot's full text SN.
  EXPECT_EQ(PartDisplayName(result.library, result.entry, result.prefix), "SN74LS00");
  EXPECT_EQ(PartDisplayName(result.library, result.entry, 0xFF), "74LS00");
  EXPECT_EQ(PartDisplayName(result.library, result.entry, 1), "DM74LS00");
  // Entry 0 is the sentinel, entry 4 lies past LIB0's four entries, and library 5 is not loaded:
  // each gives an empty name.
  EXPECT_EQ(PartDisplayName(result.library, 0, 0xFF), "");
  EXPECT_EQ(PartDisplayName(result.library, 4, 0xFF), "");
  EXPECT_EQ(PartDisplayName(5, 1, 0xFF), "");
}

}  // namespace
}  // namespace partlib
