/*
 * Tests the in-memory part library: inserting, looking up and deleting names in the hashed
 * directory, its capacity limits, reordering into library order, and the layout of stored part
 * records, bodies and vector lists. Libraries live in HeapLibrary. ExpectSound checks them with
 * CheckLibrary at full depth and fails on any finding other than a note. Round trips through
 * EncodeLibrary and ReadLibraryImage are compared with the golden files.
 */
#include "partlib/part_library.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "partlib/library_check.h"
#include "partlib/library_reader.h"
#include "partlib/library_writer.h"
#include "partlib/part_records.h"
#include "tests/partlib/partlib_fixtures.h"
#include "tests/partlib/sample_libraries.h"

namespace partlib {
namespace {

using partlib_test::BlockPart;

// Names in directory order, starting at entry 1 because entry 0 is the sentinel.
std::vector<std::string> DirectoryNames(const PartLibrary& library) {
  std::vector<std::string> names;
  for (std::uint16_t entry = 1; entry < library.entry_count; ++entry) {
    names.emplace_back(NameOf(library, entry));
  }
  return names;
}

// Says whether check findings about library order count: kAsInserted tolerates names added since
// the last reordering.
enum class Order { kLibraryOrder, kAsInserted };

// No damage and no inconsistency; names added since the last reordering
// may stand out of library order.
void ExpectSound(const PartLibrary& library, Order order = Order::kLibraryOrder) {
  const CheckReport report = CheckLibrary(ViewOf(library), CheckDepth::kFull);
  for (const Finding& finding : report.findings) {
    // Notes never fail a test.
    if (finding.kind == FindingKind::kNote) continue;
    if (order == Order::kAsInserted && finding.text.find("library order") != std::string::npos) {
      continue;
    }
    ADD_FAILURE() << finding.text;
  }
}

// Inserts a bare name and points its entry at an existing symbol record, making it one more name
// for that part. No new record is stored.
void AddName(PartLibrary& library, const std::string& name, std::uint16_t symbol) {
  const InsertResult inserted = InsertName(library, name);
  ASSERT_EQ(inserted.outcome, InsertOutcome::kInserted) << name;
  DirectoryEntry entry = EntryAt(library, inserted.entry);
  // The entry is copied out, given the symbol offset and written back with SetEntry.
  entry.SymbolOffset.Set(symbol);
  SetEntry(library, inserted.entry, entry);
}

// An empty library encodes to exactly 370 bytes and matches both the fixture bytes and the
// empty.lib golden file.
TEST(PartLibrary, EmptyLibraryIsExactlyTheSentinelFile) {
  HeapLibrary heap;
  const std::vector<std::uint8_t> bytes = EncodeLibrary(heap.library());
  EXPECT_EQ(bytes, partlib_test::EmptyLibraryBytes());
  EXPECT_EQ(bytes.size(), 370u);
  EXPECT_EQ(bytes, partlib_test::GoldenFile("empty.lib"));
}

// The sample is encoded, read back and encoded again. Both encodings must equal sample.lib, so the
// reader keeps every byte the writer needs.
TEST(PartLibrary, BuiltWrittenReadAndWrittenAgainIsByteIdentical) {
  HeapLibrary built;
  partlib_test::BuildSampleLibrary(built.library());
  const std::vector<std::uint8_t> first = EncodeLibrary(built.library());
  EXPECT_EQ(first, partlib_test::GoldenFile("sample.lib"));

  HeapLibrary read;
  const ReadReport report = ReadLibraryImage(read.library(), first);
  ASSERT_EQ(report.failure, ReadFailure::kNone) << report.detail;
  EXPECT_EQ(EncodeLibrary(read.library()), first);
  ExpectSound(read.library());
}

TEST(PartLibrary, InsertKeepsEveryChainDescendingAndFindsExistingNames) {
  HeapLibrary heap;
  PartLibrary& library = heap.library();
  // A single stored part gives the symbol offset that all the extra names below share.
  ASSERT_EQ(StorePart(library, BlockPart("R1", 2)), StoreOutcome::kStored);
  const std::uint16_t symbol = EntryAt(library, 1).SymbolOffset.Value();
  // Names of one chain in every order of length and byte.
  for (const std::string name : {"B", "ABC", "AB", "ZZ", "A", "Q", "BA", "C7", "7C"}) {
    AddName(library, name, symbol);
  }
  ExpectSound(library, Order::kAsInserted);  // chain order, hashes and partition

  // Inserting a name already present returns kExisting with its entry, not a duplicate.
  const InsertResult again = InsertName(library, "ZZ");
  EXPECT_EQ(again.outcome, InsertOutcome::kExisting);
  EXPECT_EQ(NameOf(library, again.entry), "ZZ");
  // An empty name is refused.
  EXPECT_EQ(InsertName(library, "").outcome, InsertOutcome::kInvalidName);

  // Every stored name must be found at its own entry number.
  for (std::uint16_t entry = 1; entry < library.entry_count; ++entry) {
    const NameLookup lookup = LookUpName(library, NameOf(library, entry));
    EXPECT_TRUE(lookup.found);
    EXPECT_EQ(lookup.entry, entry);
  }
  // ABD is absent even though ABC and AB exist.
  EXPECT_FALSE(LookUpName(library, "ABD").found);
}

// The directory holds 1023 entries with the sentinel, so 1022 names fit and the next gets
// kDirectoryFull.
TEST(PartLibrary, InsertRefusesBeyondTheDirectoryAndNamePool) {
  HeapLibrary heap;
  PartLibrary& library = heap.library();
  for (int k = 1; k <= 1022; ++k) {
    ASSERT_EQ(InsertName(library, "N" + std::to_string(k)).outcome, InsertOutcome::kInserted);
  }
  EXPECT_EQ(library.entry_count, 1023);
  EXPECT_EQ(InsertName(library, "ONE MORE").outcome, InsertOutcome::kDirectoryFull);

  HeapLibrary pool_heap;
  PartLibrary& pool = pool_heap.library();
  // Names of 255 characters (253 X's plus two letters AA, AB, and so on to keep each unique) each
  // take 256 pool bytes with their length byte.
  const std::string long_name(253, 'X');
  std::uint16_t inserted = 0;
  while (InsertName(pool, long_name + static_cast<char>('A' + inserted / 26) +
                              static_cast<char>('A' + inserted % 26))
             .outcome == InsertOutcome::kInserted) {
    ++inserted;
  }
  // 1 + 63 x 256 = 16129 bytes; a 64th name of 255 would need 16385.
  EXPECT_EQ(inserted, 63);
  EXPECT_EQ(InsertName(pool, long_name + "ZZ").outcome, InsertOutcome::kNamePoolFull);
  // A 253-character name takes 254 bytes, bringing the pool from 16129 to 16383, which is exactly
  // kNamePoolCapacity.
  EXPECT_EQ(InsertName(pool, std::string(253, 'S')).outcome, InsertOutcome::kInserted);
  EXPECT_EQ(pool.name_pool_length, kNamePoolCapacity);
  // 256 characters exceed what a one-byte length can count, so the name is invalid whatever space
  // remains.
  EXPECT_EQ(InsertName(pool, std::string(256, 'S')).outcome, InsertOutcome::kInvalidName);
}

// In the sample, 7400 and 74LS00 share one symbol record. Deleting one name leaves the record
// under the other, with its prefix mask 0xC000 unchanged.
TEST(PartLibrary, DeletingOneOfTwoNamesLeavesThePartUnderTheOther) {
  HeapLibrary heap;
  PartLibrary& library = heap.library();
  partlib_test::BuildSampleLibrary(library);
  const std::uint16_t symbol = EntryAt(library, LookUpName(library, "7400").entry).SymbolOffset.Value();
  EXPECT_EQ(EntryAt(library, LookUpName(library, "74LS00").entry).SymbolOffset.Value(), symbol);

  EXPECT_TRUE(DeleteName(library, "7400"));
  // A second delete of the same name returns false.
  EXPECT_FALSE(DeleteName(library, "7400"));
  EXPECT_FALSE(LookUpName(library, "7400").found);
  const NameLookup other = LookUpName(library, "74LS00");
  ASSERT_TRUE(other.found);
  EXPECT_EQ(EntryAt(library, other.entry).SymbolOffset.Value(), symbol);
  EXPECT_EQ(EntryAt(library, other.entry).PrefixMask.Value(), 0xC000);
  ExpectSound(library);
}

TEST(PartLibrary, DeletingAMiddleNameKeepsEveryOtherSheetPathAttached) {
  HeapLibrary heap;
  PartLibrary& library = heap.library();
  ASSERT_EQ(StorePart(library, BlockPart("R1", 2)), StoreOutcome::kStored);
  const std::uint16_t symbol = EntryAt(library, 1).SymbolOffset.Value();
  // R1's name is deleted so only the added names remain, all pointing at R1's record.
  DeleteName(library, "R1");
  std::map<std::string, std::string> paths;
  // Names that share chains and whose paths differ in length, so that a
  // path left pointing at the wrong string would show.
  const std::vector<std::string> names = {"C1", "C22", "C3", "Q1", "C4", "C55", "A0"};
  for (std::size_t k = 0; k < names.size(); ++k) {
    AddName(library, names[k], symbol);
    if (k == 4) continue;  // one name without a sheet path
    // Paths are k+1 copies of one letter plus .SCH ("a.SCH", "bb.SCH", "ccc.SCH", and so on), so
    // each has a distinct length.
    paths[names[k]] = std::string(k + 1, static_cast<char>('a' + k)) + ".SCH";
    ASSERT_TRUE(SetSheetPath(library, LookUpName(library, names[k]).entry, paths[names[k]]));
  }
  const std::uint16_t pool_before = library.sheet_path_pool_length;

  ASSERT_TRUE(DeleteName(library, "C3"));
  paths.erase("C3");
  EXPECT_EQ(library.sheet_path_pool_length, pool_before - 8);  // "ccc.SCH" and its length byte
  for (const std::string& name : names) {
    if (name == "C3") continue;
    const NameLookup lookup = LookUpName(library, name);
    ASSERT_TRUE(lookup.found) << name;
    const std::uint16_t word = SheetPathWord(library, lookup.entry);
    if (paths.count(name) == 0) {
      EXPECT_EQ(word, kNoOffset) << name;
      continue;
    }
    ASSERT_NE(word, kNoOffset) << name;
    EXPECT_EQ(CountedStringAt(std::span<const std::uint8_t>(library.sheet_path_pool)
                                  .first(library.sheet_path_pool_length),
                              word),
              paths[name])
        << name;
  }
  // An entry number past the directory gives kNoOffset.
  EXPECT_EQ(SheetPathWord(library, library.entry_count), kNoOffset);
  ExpectSound(library, Order::kAsInserted);
}

// While every name has a digit, the expected order is A1, 7400, 74LS00. Once NAND, which has no
// digit, is added, the whole directory is ordered by name.
TEST(PartLibrary, LibraryOrderIsNumericUntilANameHasNoDigit) {
  HeapLibrary heap;
  PartLibrary& library = heap.library();
  for (const std::string name : {"74LS00", "A1", "7400"}) StorePart(library, BlockPart(name, 2));
  PutInLibraryOrder(library);
  EXPECT_EQ(DirectoryNames(library), (std::vector<std::string>{"A1", "7400", "74LS00"}));
  ExpectSound(library);

  StorePart(library, BlockPart("NAND", 2));
  PutInLibraryOrder(library);
  EXPECT_EQ(DirectoryNames(library), (std::vector<std::string>{"7400", "74LS00", "A1", "NAND"}));
  ExpectSound(library);
}

// Reordering moves entries, so each name's symbol offset, prefix mask and sheet path must move
// with it. The 60 generated parts are checked name by name.
TEST(PartLibrary, ReorderingKeepsEachNamesSymbolMaskAndSheetPath) {
  HeapLibrary heap;
  PartLibrary& library = heap.library();
  partlib_test::BuildLargeLibrary(library, 60);
  // Maps each name to its symbol offset, prefix mask, and sheet path, or "-" when it has none.
  std::map<std::string, std::tuple<std::uint16_t, std::uint16_t, std::string>> before;
  const auto path_of = [&](std::uint16_t entry) {
    const std::uint16_t word = SheetPathWord(library, entry);
    return word == kNoOffset ? std::string("-")
                             : std::string(CountedStringAt(library.sheet_path_pool, word));
  };
  for (std::uint16_t entry = 1; entry < library.entry_count; ++entry) {
    before[std::string(NameOf(library, entry))] = {EntryAt(library, entry).SymbolOffset.Value(),
                                                   EntryAt(library, entry).PrefixMask.Value(),
                                                   path_of(entry)};
  }
  StorePart(library, BlockPart("ZENER", 2));  // no digit: the order becomes by name
  PutInLibraryOrder(library);
  // ZENER adds one entry and the sentinel is the other, hence the size plus 2.
  EXPECT_EQ(library.entry_count, before.size() + 2);
  for (std::uint16_t entry = 1; entry < library.entry_count; ++entry) {
    const std::string name(NameOf(library, entry));
    if (name == "ZENER") continue;
    const auto expected = before.at(name);
    EXPECT_EQ(EntryAt(library, entry).SymbolOffset.Value(), std::get<0>(expected)) << name;
    EXPECT_EQ(EntryAt(library, entry).PrefixMask.Value(), std::get<1>(expected)) << name;
    EXPECT_EQ(path_of(entry), std::get<2>(expected)) << name;
  }
  ExpectSound(library);
}

TEST(PartRecords, BlockPartHasNoBitmapWordsAndItsPrefixFollowsTheFifthWord) {
  HeapLibrary heap;
  PartLibrary& library = heap.library();
  ASSERT_EQ(StorePart(library, partlib_test::GridArrayBlock()), StoreOutcome::kStored);
  const std::uint16_t data = EntryAt(library, 1).SymbolOffset.Value();
  const std::span<const std::uint8_t> space = library.symbol_space;
  // The first record lands at offset 2 of symbol space.
  ASSERT_EQ(data, 2);
  EXPECT_EQ(ReadWord(space, data + 0), 20);                     // x extent
  EXPECT_EQ(ReadWord(space, data + 2), 30);                     // y extent
  EXPECT_EQ(ReadWord(space, data + 4), 0x8001 | (1u << 11) | (1u << 13));  // grid, 1 per package, sides 0 and 2
  EXPECT_EQ(ReadWord(space, data + 6), 2);                      // pins
  // The five header words take 10 bytes and the counted "IC" takes 3 more, so the pin list starts
  // at data + 13.
  EXPECT_EQ(ReadWord(space, data + 8), data + 10 + 3);          // pins follow the prefix
  EXPECT_EQ(space[data + 10], 2);                               // "IC" right after the fifth word
  EXPECT_EQ(space[data + 11], 'I');
  EXPECT_EQ(space[data + 12], 'C');
  // First pin: word, "CLK", then its grid number "A1".
  const std::vector<std::uint8_t> pin(space.begin() + data + 13, space.begin() + data + 13 + 9);
  // The first pin takes 9 bytes: a 2-byte word, counted "CLK" in 4 bytes, then counted "A1" in 3.
  EXPECT_EQ(pin, (std::vector<std::uint8_t>{0x01, 0x24, 3, 'C', 'L', 'K', 2, 'A', '1'}));
  // A block part uses nothing in body or vector space.
  EXPECT_EQ(library.body_space_used, 0);
  EXPECT_EQ(library.vector_space_used, 0);
}

TEST(PartRecords, GraphicBodyOfXExtentTenHoldsThreeBitmapsAfterItsVectorWord) {
  HeapLibrary heap;
  PartLibrary& library = heap.library();
  PartImage part = BlockPart("G1", 0);
  part.graphic = true;
  part.x_extent = 10;
  part.y_extent = 10;
  part.normal_body.bitmap = partlib_test::OutlineBitmap(10, 10);
  ASSERT_EQ(StorePart(library, part), StoreOutcome::kStored);

  const std::uint16_t data = EntryAt(library, 1).SymbolOffset.Value();
  const std::span<const std::uint8_t> symbol = library.symbol_space;
  // For a graphic part, the words after the five header words hold body-space offsets, not a
  // prefix.
  const std::uint16_t first = ReadWord(symbol, data + 10);
  EXPECT_EQ(first, 4);  // body block's length word at 0, vector word at 2
  // With an x extent of 10 a row takes 2 bytes and there are 11 rows, so the second bitmap starts
  // 22 bytes after the first, and the third starts 6 bytes after that.
  EXPECT_EQ(ReadWord(symbol, data + 12), first + 22);  // 2 bytes x 11 rows
  EXPECT_EQ(ReadWord(symbol, data + 14), first + 22 + 6);
  // The block's length word counts the vector word (2) plus the three bitmaps (22 + 6 + 3), giving
  // 33. Its own length word brings the space used to 35.
  EXPECT_EQ(ReadWord(library.body_space, 0), 2 + 22 + 6 + 3);
  EXPECT_EQ(library.body_space_used, 2 + 2 + 22 + 6 + 3);
  EXPECT_EQ(ReadWord(library.body_space, 2), 2);  // the vector list's data offset
  EXPECT_EQ(ReadWord(library.vector_space, 0), 1);  // an empty list: the end byte alone
  ExpectSound(library);
}

// The records go in as fill, text, circle, arc, line and must come out as type codes 1, 4, 2, 3,
// 5, not in the order given.
TEST(PartRecords, WriterOrdersVectorRecordsByKind) {
  std::vector<VectorRecord> records(5);
  const VectorType kinds[] = {VectorType::kFill, VectorType::kText, VectorType::kCircle,
                              VectorType::kArc, VectorType::kLine};
  for (std::size_t k = 0; k < 5; ++k) records[k].type = kinds[k];
  records[1].text = "HI";
  const std::vector<std::uint8_t> list = EncodeVectorList(records);
  std::vector<std::uint8_t> types;
  for (std::size_t at = 0; at < list.size() && list[at] != 0;) {
    const auto type = static_cast<VectorType>(list[at]);
    types.push_back(list[at]);
    // Each record is its type byte plus fixed fields, and a text record adds its length byte, read
    // at offset 6, and the text itself.
    at += 1 + VectorFieldBytes(type) + (type == VectorType::kText ? 1 + list[at + 6] : 0);
  }
  EXPECT_EQ(types, (std::vector<std::uint8_t>{1, 4, 2, 3, 5}));
  // The 6 + 3 is the text record holding HI, and the final 1 is the zero end byte.
  EXPECT_EQ(list.size(), 9u + 15u + 7u + (6u + 3u) + 5u + 1u);
}

// With 20 bytes left in symbol space the quad gate does not fit, so the store is refused and
// neither the space counters nor the entry count change.
TEST(PartRecords, ASpaceThatOverflowsStoresNothing) {
  HeapLibrary heap;
  PartLibrary& library = heap.library();
  library.symbol_space_used = kSpaceCapacity - 20;
  const std::uint16_t entries = library.entry_count;
  EXPECT_EQ(StorePart(library, partlib_test::QuadGate()), StoreOutcome::kSymbolSpaceFull);
  EXPECT_EQ(library.symbol_space_used, kSpaceCapacity - 20);
  EXPECT_EQ(library.body_space_used, 0);
  EXPECT_EQ(library.vector_space_used, 0);
  EXPECT_EQ(library.entry_count, entries);
}

}  // namespace
}  // namespace partlib
