/*
 * Tests the two readers of a library image against a golden sample: the library editor's
 * ReadLibraryImage and ReadLibrary, which fill a heap library, and the schematic editor's
 * LoadLibraryImage, which adds the library to the loaded set. Layout walks the sample's
 * length-prefixed sections to find where each starts, and the tests spoil bytes at those offsets:
 * wrong magic or revision, truncation at every length, lengths and links out of range. A refused
 * image must leave the heap library encoding as the empty library, load nothing, and give back all
 * arena memory. The file tests check which name the library keeps after each kind of failure.
 */
#include "partlib/library_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dos/console_channels.h"
#include "host/memory_arena.h"
#include "partlib/library_writer.h"
#include "partlib/loaded_libraries.h"
#include "tests/partlib/partlib_fixtures.h"
#include "tests/partlib/sample_libraries.h"
#include "tests/support/temporary_folder.h"

namespace partlib {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Where each section of a library image starts.
struct Layout {
  // The header ends at byte 26, so the directory's length word sits at 27 and its entries start at
  // 29; every later offset follows from the length words read in the constructor.
  std::size_t directory_length = 27, directory = 29, pool_length, pool, hash, prefixes, shorthands,
              symbol_length, symbol, body_length, body, vector_length, vector, path_index,
              path_pool_length, path_pool;
  std::uint16_t entries;

  explicit Layout(const Bytes& b) {
    const auto word = [&](std::size_t at) {
      // Words are little-endian, low byte first.
      return static_cast<std::size_t>(b[at] | b[at + 1] << 8);
    };
    // Directory entries take 8 bytes each, so a length word of 40 gives 5 entries and puts the
    // pool's length word at 29 + 40 = 69.
    entries = static_cast<std::uint16_t>(word(directory_length) / 8);
    pool_length = directory + word(directory_length);
    pool = pool_length + 2;
    hash = pool + word(pool_length);
    // The hash table (64 bytes) and the prefix and shorthand tables (128 bytes each) have fixed
    // sizes and no length word.
    prefixes = hash + 64;
    shorthands = prefixes + 128;
    symbol_length = shorthands + 128;
    symbol = symbol_length + 2;
    body_length = symbol + word(symbol_length);
    body = body_length + 2;
    vector_length = body + word(body_length);
    vector = vector_length + 2;
    path_index = vector + word(vector_length);
    // The path index holds one word per directory entry, with the entry count taken from the
    // directory length.
    path_pool_length = path_index + 2u * entries;
    path_pool = path_pool_length + 2;
  }
};

// Stored little-endian; only the low 16 bits of value survive.
void PutWord(Bytes& bytes, std::size_t at, std::size_t value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8 & 0xFF);
}
std::size_t GetWord(const Bytes& bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }

Bytes Sample() { return partlib_test::GoldenFile("sample.lib"); }

class LibraryReaderTest : public testing::Test {
 protected:
  // Each test starts from a freshly booted arena, and TearDown empties the loaded set so no test
  // sees another's libraries.
  void SetUp() override { partlib_test::BootSmallProgram(); }
  void TearDown() override { UnloadLibraries(); }

  // Both readers must refuse the image, leave nothing behind and give all
  // memory back. The schematic editor reads no further than the body space,
  // so damage beyond it is not its to refuse.
  ReadReport ExpectRefused(const Bytes& bytes, bool viewer_reads_it = true) {
    HeapLibrary heap;
    const ReadReport report = ReadLibraryImage(heap.library(), bytes);
    // The heap library is fresh, so a refusal must leave it encoding exactly as the empty library.
    EXPECT_FALSE(heap.library().loaded);
    EXPECT_EQ(EncodeLibrary(heap.library()), partlib_test::EmptyLibraryBytes());
    // Taken after the editor's read and before the load, so any arena memory the load keeps after
    // UnloadLibraries shows as a smaller largest free block.
    const std::uint16_t free_before = host::ArenaLargestFree();
    const LoadResult loaded = LoadLibraryImage(bytes, "BAD.LIB");
    // viewer_reads_it true means the damage lies where the loader reads, so it must refuse; false
    // means it must load, leaving one library.
    EXPECT_EQ(loaded.outcome == LoadOutcome::kLoaded, !viewer_reads_it);
    EXPECT_EQ(loaded.status, 0);
    EXPECT_EQ(Libraries().count, viewer_reads_it ? 0 : 1);
    UnloadLibraries();
    EXPECT_EQ(host::ArenaLargestFree(), free_before);
    return report;
  }
};

TEST_F(LibraryReaderTest, TheSampleLoadsInBothReaders) {
  HeapLibrary heap;
  const ReadReport report = ReadLibraryImage(heap.library(), Sample());
  EXPECT_EQ(report.failure, ReadFailure::kNone);
  EXPECT_TRUE(heap.library().loaded);
  EXPECT_EQ(heap.library().defined_prefixes, 3);
  EXPECT_EQ(heap.library().entry_count, 4);
  EXPECT_TRUE(ReadMessages(report).empty());
  EXPECT_EQ(LoadLibraryImage(Sample(), "SAMPLE.LIB").outcome, LoadOutcome::kLoaded);
  EXPECT_EQ(Libraries().count, 1);
}

TEST_F(LibraryReaderTest, RightMagicWithAnotherRevisionIsARevisionMismatch) {
  for (const std::uint8_t revision : {std::uint8_t{5}, std::uint8_t{7}}) {
    Bytes bytes = Sample();
    // Byte 25 holds the revision; the values 5 and 7 each give the revision message, while a
    // spoiled magic gives the not-a-library message instead.
    bytes[25] = revision;
    const ReadReport report = ExpectRefused(bytes);
    EXPECT_EQ(report.failure, ReadFailure::kRevisionMismatch);
    EXPECT_EQ(ReadMessages(report),
              std::vector<std::string_view>{"<<<ERROR>>> Library REVISION mismatch"});
  }
  Bytes wrong_magic = Sample();
  wrong_magic[16] = 0;  // the end-of-file byte of the magic
  const ReadReport report = ExpectRefused(wrong_magic);
  EXPECT_EQ(report.failure, ReadFailure::kNotLibrary);
  EXPECT_EQ(ReadMessages(report),
            std::vector<std::string_view>{"<<<DOS Error>>> File is NOT Library"});
}

TEST_F(LibraryReaderTest, ReservedHeaderBytesAndTrailingBytesAreIgnored) {
  Bytes bytes = Sample();
  // Bytes 17 to 24 are reserved: filling them and adding one byte at the end still reads, the
  // extra byte counts as trailing, and encoding gives back the unspoiled sample.
  for (std::size_t at = 17; at < 25; ++at) bytes[at] = 0xA5;
  bytes.push_back(0x1A);
  HeapLibrary heap;
  const ReadReport report = ReadLibraryImage(heap.library(), bytes);
  EXPECT_TRUE(heap.library().loaded);
  EXPECT_EQ(report.trailing_bytes, 1u);
  EXPECT_EQ(EncodeLibrary(heap.library()), Sample());
}

TEST_F(LibraryReaderTest, AFileEndingAnywhereBeforeItsLastSectionIsRefused) {
  const Bytes full = Sample();
  const Layout layout(full);
  // Every length from 0 to one short of the full file is tried; fewer than 27 bytes cannot hold
  // the header, so the file counts as not a library, and any longer cut ends early.
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    SCOPED_TRACE(testing::Message() << "cut at " << cut);
    // The loader must refuse cuts that end before the vector space's length word and accept those
    // that keep every section up to it.
    const ReadReport report =
        ExpectRefused(Bytes(full.begin(), full.begin() + cut), cut < layout.vector_length);
    EXPECT_EQ(report.failure, cut < 27 ? ReadFailure::kNotLibrary : ReadFailure::kEndsEarly);
  }
}

TEST_F(LibraryReaderTest, HostileImagesAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    std::function<void(Bytes&, const Layout&)> spoil;
    ReadFailure failure;
  };
  // Entry 1 starts at directory + 8 and entry 2 at directory + 16; within an entry, +0 is the
  // chain link, +2 the name's pool offset, +4 the symbol offset. hash - pool is the pool's own
  // length, so a name placed there starts just past the pool; entries is one past the last index;
  // hash + 62 is the last of the 32 chain heads; symbol + 2 is the first record's data.
  const Case cases[] = {
      {"directory longer than 1023 entries",
       [](Bytes& b, const Layout& l) { PutWord(b, l.directory_length, 1024 * 8); },
       ReadFailure::kBeyondCapacity},
      {"name pool longer than 16383",
       [](Bytes& b, const Layout& l) { PutWord(b, l.pool_length, 16384); },
       ReadFailure::kBeyondCapacity},
      {"symbol space longer than 65520",
       [](Bytes& b, const Layout& l) { PutWord(b, l.symbol_length, 65521); },
       ReadFailure::kBeyondCapacity},
      {"sheet-path pool longer than 16400",
       [](Bytes& b, const Layout& l) { PutWord(b, l.path_pool_length, 16401); },
       ReadFailure::kBeyondCapacity},
      {"directory length not a multiple of 8",
       [](Bytes& b, const Layout& l) {
         // One less than a whole number of 8-byte entries.
         PutWord(b, l.directory_length, GetWord(b, l.directory_length) - 1);
       },
       ReadFailure::kDamaged},
      {"no sentinel", [](Bytes& b, const Layout& l) { PutWord(b, l.directory_length, 0); },
       ReadFailure::kDamaged},
      {"name outside the pool",
       [](Bytes& b, const Layout& l) { PutWord(b, l.directory + 8 + 2, l.hash - l.pool); },
       ReadFailure::kDamaged},
      {"two entries sharing a name",
       [](Bytes& b, const Layout& l) {
         // Entry 2 is given entry 1's name offset, so both point at the same name.
         PutWord(b, l.directory + 16 + 2, GetWord(b, l.directory + 8 + 2));
       },
       ReadFailure::kDamaged},
      {"chain link beyond the directory",
       [](Bytes& b, const Layout& l) { PutWord(b, l.directory + 16, l.entries); },
       ReadFailure::kDamaged},
      {"chain looping on itself", [](Bytes& b, const Layout& l) { PutWord(b, l.directory + 8, 1); },
       ReadFailure::kDamaged},
      {"chain head beyond the directory",
       [](Bytes& b, const Layout& l) { PutWord(b, l.hash + 62, 999); }, ReadFailure::kDamaged},
      {"symbol offset inside a block",
       [](Bytes& b, const Layout& l) {
         // One byte on from a valid offset lands inside the block rather than at its start.
         PutWord(b, l.directory + 8 + 4, GetWord(b, l.directory + 8 + 4) + 1);
       },
       ReadFailure::kDamaged},
      {"prefix of 8 characters", [](Bytes& b, const Layout& l) { b[l.prefixes] = 8; },
       ReadFailure::kDamaged},
      {"shorthand of 200 characters", [](Bytes& b, const Layout& l) { b[l.shorthands + 8] = 200; },
       ReadFailure::kDamaged},
      {"symbol block running past its space",
       [](Bytes& b, const Layout& l) { PutWord(b, l.symbol, GetWord(b, l.symbol) + 1); },
       ReadFailure::kDamaged},
      // The quad gate is the first record: 12 header words and "U", so its
      // first pin's name length byte is at data offset 28.
      {"pin name of 16 characters", [](Bytes& b, const Layout& l) { b[l.symbol + 2 + 28] = 16; },
       ReadFailure::kDamaged},
      {"17 parts per package",
       [](Bytes& b, const Layout& l) {
         // The part count lives in the low five bits of data byte 4; the top three bits are kept
         // so only the count changes.
         b[l.symbol + 2 + 4] = static_cast<std::uint8_t>((b[l.symbol + 2 + 4] & 0xE0) | 17);
       },
       ReadFailure::kDamaged},
      {"300 pins", [](Bytes& b, const Layout& l) { PutWord(b, l.symbol + 2 + 6, 300); },
       ReadFailure::kDamaged},
      {"pin list outside the record",
       [](Bytes& b, const Layout& l) { PutWord(b, l.symbol + 2 + 8, 0xFFF0); },
       ReadFailure::kDamaged},
      {"bitmap reference not 2 bytes into a body block",
       [](Bytes& b, const Layout& l) {
         // Data offset 10 is header word 5, the first normal bitmap reference; moving it 2 bytes
         // misaligns it with its body block.
         PutWord(b, l.symbol + 2 + 10, GetWord(b, l.symbol + 2 + 10) + 2);
       },
       ReadFailure::kDamaged},
      {"fifth bitmap past its block",
       [](Bytes& b, const Layout& l) {
         // Data offset 14 is word 7, the third bitmap reference; 5 bytes further on, the bitmap
         // ends past its block.
         PutWord(b, l.symbol + 2 + 14, GetWord(b, l.symbol + 2 + 14) + 5);
       },
       ReadFailure::kDamaged},
      {"vector list reference not a block",
       [](Bytes& b, const Layout& l) { PutWord(b, l.body + 2, 1); }, ReadFailure::kDamaged},
      {"vector list without its end byte",
       [](Bytes& b, const Layout& l) { b[l.vector + 1 + GetWord(b, l.vector)] = 1; },
       ReadFailure::kDamaged},
      {"sheet path outside the pool",
       [](Bytes& b, const Layout& l) {
         // The pool's length is the first offset past its end, so the path starts outside the
         // pool.
         PutWord(b, l.path_index + 2, GetWord(b, l.path_pool_length));
       },
       ReadFailure::kDamaged},
      {"two entries sharing a sheet path",
       [](Bytes& b, const Layout& l) {
         // Every entry from 1 on is pointed at offset 0, so all of them share one path.
         for (std::uint16_t e = 1; e < l.entries; ++e) PutWord(b, l.path_index + 2u * e, 0);
       },
       ReadFailure::kDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = Sample();
    // Layout is taken from an unspoiled copy, so a spoiler that changes a length word still finds
    // the original offsets.
    c.spoil(bytes, Layout(Sample()));
    HeapLibrary heap;
    const ReadReport report = ReadLibraryImage(heap.library(), bytes);
    EXPECT_EQ(report.failure, c.failure) << report.detail;
    EXPECT_FALSE(heap.library().loaded);
    EXPECT_EQ(EncodeLibrary(heap.library()), partlib_test::EmptyLibraryBytes());
    // Every kind of damage shows the same single message; only detail tells them apart.
    EXPECT_EQ(ReadMessages(report),
              std::vector<std::string_view>{"<<<ERROR>>> Library file is damaged"});
  }
}

TEST_F(LibraryReaderTest, TheSchematicEditorRefusesDamageInTheSectionsItReads) {
  // The loader reads sections 1 to 12; damage there is refused, damage in
  // the editor's later sections is not its concern.
  Bytes early = Sample();
  const Layout layout(early);
  // The same name-outside-the-pool damage as in the hostile cases, in a section the loader does
  // read.
  PutWord(early, layout.directory + 8 + 2, layout.hash - layout.pool);
  ExpectRefused(early);

  Bytes late = Sample();
  // The path index lies beyond the body space, so the loader never reads it; the layout from the
  // first copy still fits because both copies start from the sample.
  PutWord(late, layout.path_index + 2, 0xFFF0);
  EXPECT_EQ(LoadLibraryImage(late, "LATE.LIB").outcome, LoadOutcome::kLoaded);
  EXPECT_EQ(Libraries().count, 1);
}

TEST_F(LibraryReaderTest, AnUnknownVectorTypeIsLeftToLoadingThePart) {
  Bytes bytes = Sample();
  const Layout layout(bytes);
  bytes[layout.vector + 2] = 9;  // the first record's type byte
  HeapLibrary heap;
  // The reader accepts the unknown type byte, so the library loads and the type is judged only
  // when that part is loaded.
  EXPECT_EQ(ReadLibraryImage(heap.library(), bytes).failure, ReadFailure::kNone);
  EXPECT_TRUE(heap.library().loaded);
}

class LibraryFileTest : public testing::Test {
 protected:
  // A Racod folder under the test folder serves as the home directory into which bare names are
  // resolved.
  void SetUp() override { std::filesystem::create_directory(folder_.path() / "Racod"); }
  testing_support::TestFolder folder_;
};

TEST_F(LibraryFileTest, ReadsFromTheHomeDirectoryAndKeepsTheName) {
  // Stored under a lower-case name while the test asks for the upper-case one.
  partlib_test::WriteHostFile(folder_.path() / "Racod" / "sample.lib", Sample());
  HeapLibrary heap;
  const ReadReport report = ReadLibrary(heap.library(), "SAMPLE.LIB");
  EXPECT_EQ(report.failure, ReadFailure::kNone);
  EXPECT_TRUE(heap.library().loaded);
  EXPECT_EQ(heap.library().name, "SAMPLE.LIB");
  // The name kept is the one typed, not the home-directory path, and encoding gives the sample
  // back byte for byte.
  EXPECT_EQ(EncodeLibrary(heap.library()), Sample());
}

TEST_F(LibraryFileTest, AMissingFileClearsTheNameAndTheLibrary) {
  HeapLibrary heap;
  partlib_test::BuildSampleLibrary(heap.library());
  heap.library().name = "OLD.LIB";
  // A missing file clears the name, while a file that is not a library keeps the typed name; both
  // leave the library empty.
  const ReadReport report = ReadLibrary(heap.library(), "NONE.LIB");
  EXPECT_EQ(report.failure, ReadFailure::kOpenFailed);
  EXPECT_EQ(report.status, 2);
  EXPECT_EQ(ReadMessages(report),
            std::vector<std::string_view>{"<<<DOS Error>>> Unable to open file"});
  EXPECT_EQ(heap.library().name, "");
  EXPECT_EQ(EncodeLibrary(heap.library()), partlib_test::EmptyLibraryBytes());
}

TEST_F(LibraryFileTest, NotALibraryKeepsTheTypedNameWithAnEmptyLibrary) {
  partlib_test::WriteHostFile(folder_.path() / "Racod" / "NOTES.TXT",
                              Bytes{'h', 'e', 'l', 'l', 'o'});
  HeapLibrary heap;
  partlib_test::BuildSampleLibrary(heap.library());
  const ReadReport report = ReadLibrary(heap.library(), "NOTES.TXT");
  EXPECT_EQ(report.failure, ReadFailure::kNotLibrary);
  EXPECT_EQ(heap.library().name, "NOTES.TXT");
  EXPECT_FALSE(heap.library().loaded);
  EXPECT_EQ(EncodeLibrary(heap.library()), partlib_test::EmptyLibraryBytes());
}

TEST_F(LibraryFileTest, AnEmptyNameGivesAnEmptyUnnamedLibrary) {
  HeapLibrary heap;
  partlib_test::BuildSampleLibrary(heap.library());
  heap.library().name = "OLD.LIB";
  // An empty name is reported as unnamed, and both the old name and the old contents are cleared.
  EXPECT_EQ(ReadLibrary(heap.library(), "").failure, ReadFailure::kUnnamed);
  EXPECT_EQ(heap.library().name, "");
  EXPECT_FALSE(heap.library().loaded);
  EXPECT_EQ(EncodeLibrary(heap.library()), partlib_test::EmptyLibraryBytes());
}

}  // namespace
}  // namespace partlib
