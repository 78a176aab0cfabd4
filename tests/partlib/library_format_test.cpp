/*
 * Unit tests for the plain helpers of the library format: the 32-way name hash, the order names
 * keep within a hash chain, the numeric key read from a name's digits, the three bitmap shapes of
 * a body, backup and home-directory file names, and decoding of a symbol record's header words.
 * Each test feeds fixed inputs and compares them with hand-worked results; no files or memory
 * arena are involved.
 */
#include "partlib/library_format.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace partlib {
namespace {

TEST(NameHash, FollowsThirteenTimesPlusByteModThirtyTwo) {
  struct Case {
    std::string_view name;
    std::uint8_t hash;
  };
  // Worked by hand: "7400" -> 23, 31, 3, 23.
  const Case cases[] = {{"", 0}, {"A", 1}, {"AB", 15}, {"7400", 23}, {"\xFF", 31}};
  // "A" is 65 mod 32 = 1; "AB" continues 1 * 13 + 66 = 79, and 79 mod 32 = 15; the lone byte 255
  // gives 31 only if it is taken unsigned.
  for (const Case& c : cases) EXPECT_EQ(NameHash(c.name), c.hash) << c.name;
}

TEST(ChainOrder, LongerFirstThenGreaterByteUnsigned) {
  // Length is compared before content: the two-byte "AB" is less than "ZZZ" although its bytes are
  // smaller.
  EXPECT_EQ(ChainOrder("AB", "ZZZ"), std::strong_ordering::less);
  EXPECT_EQ(ChainOrder("ABD", "ABC"), std::strong_ordering::greater);
  EXPECT_EQ(ChainOrder("A\xC1", "AZ"), std::strong_ordering::greater);  // bytes above 7Fh are large
  EXPECT_EQ(ChainOrder("7400", "7400"), std::strong_ordering::equal);
  EXPECT_EQ(ChainOrder("A", ""), std::strong_ordering::greater);  // the sentinel ends every chain
}

TEST(NumericKey, ReadsDigitsOnlyAndWrapsAtThirtyTwoBits) {
  // Digits are gathered in order and the letters between them skipped, so "74LS00" reads as 7400
  // and "A1B2" as 12.
  EXPECT_EQ(NumericKey("74LS00"), 7400u);
  EXPECT_EQ(NumericKey("A1B2"), 12u);
  EXPECT_EQ(NumericKey("NAND"), 0u);
  // 4294967296 is 2 to the 32nd, so it wraps to 0 and the number after it to 1.
  EXPECT_EQ(NumericKey("4294967296"), 0u);
  EXPECT_EQ(NumericKey("4294967297"), 1u);
  EXPECT_FALSE(HasDigit("NAND"));
  EXPECT_TRUE(HasDigit("N1"));
}

TEST(BodyBitmapSizes, XExtentTenGivesTwoOneAndOneBytesPerRow) {
  // Full is 2 bytes by 11 rows, 22 bytes; half is 1 by 6; fifth is 1 by 3; each row count is the
  // extent 10 divided by 1, 2 or 5, plus one.
  const BodyBitmapShapes shapes = BodyBitmapSizes(10, 10);
  EXPECT_EQ(shapes.Full.BytesPerRow, 2u);
  EXPECT_EQ(shapes.Full.Rows, 11u);
  EXPECT_EQ(shapes.Half.BytesPerRow, 1u);
  EXPECT_EQ(shapes.Half.Rows, 6u);
  EXPECT_EQ(shapes.Fifth.BytesPerRow, 1u);
  EXPECT_EQ(shapes.Fifth.Rows, 3u);
  EXPECT_EQ(shapes.TotalBytes(), 22u + 6u + 3u);
}

TEST(BackupName, ReplacesOrAppendsTheExtension) {
  struct Case {
    std::string_view name;
    std::string_view backup;
  };
  // "A.B" has a dot within its last four characters, so its extension is replaced; in "..\X" the
  // leading dots belong to the folder part, so .BAK is appended.
  const Case cases[] = {
      {"PARTS.LIB", "PARTS.BAK"},
      {"PARTS", "PARTS.BAK"},
      {"Racod\\PARTS.LIB", "Racod\\PARTS.BAK"},
      {"A.B", "A.BAK"},
      {"X.ABCD", "X.ABCD.BAK"},                  // no dot among the last four characters
      {"OLD.DIR\\PARTS", "OLD.DIR\\PARTS.BAK"},  // a folder's dot is not an extension
      {"..\\X", "..\\X.BAK"},
  };
  for (const Case& c : cases) EXPECT_EQ(BackupName(c.name), c.backup) << c.name;
}

TEST(HomeDirectory, PrefixesNamesWithoutRootOrDrive) {
  EXPECT_EQ(WithHomeDirectory("PARTS.LIB"), "Racod\\PARTS.LIB");
  EXPECT_EQ(WithHomeDirectory("SUB\\PARTS.LIB"), "Racod\\SUB\\PARTS.LIB");
  // A leading backslash or a drive letter with its colon keeps the name exactly as typed.
  EXPECT_EQ(WithHomeDirectory("\\LIB\\PARTS.LIB"), "\\LIB\\PARTS.LIB");
  EXPECT_EQ(WithHomeDirectory("C:PARTS.LIB"), "C:PARTS.LIB");
}

}  // namespace
}  // namespace partlib

namespace partlib {
namespace {

TEST(SymbolRecordHeader, DecodesTheWordsThePartHas) {
  // A graphic part with convert: all twelve words, each a distinct value.
  std::vector<std::uint8_t> record(kConvertSymbolHeaderBytes + 1, 0);
  const std::uint16_t flags = kGraphicFlag | kHasConvertFlag | 2;
  // Word i holds 0x1100 + i, so each decoded field's low byte shows which word it came from: pin
  // list word 4, normal bitmaps words 5 to 7, convert pin list word 8, convert bitmaps words 9 to
  // 11.
  for (std::size_t word = 0; word < 12; ++word) {
    WriteWord(record, word * 2, static_cast<std::uint16_t>(0x1100 + word));
  }
  // Written after the fill, so the flags replace whichever word PartFlags occupies.
  WriteWord(record, offsetof(SymbolRecordHeader, PartFlags), flags);
  const SymbolHeader convert = DecodeSymbolHeader(record);
  EXPECT_EQ(convert.XExtent, 0x1100);
  EXPECT_EQ(convert.PartFlags, flags);
  EXPECT_EQ(convert.NormalPinList, 0x1104);
  EXPECT_EQ(convert.NormalBitmaps[2], 0x1107);
  EXPECT_EQ(convert.ConvertPinList, 0x1108);
  EXPECT_EQ(convert.ConvertBitmaps[0], 0x1109);
  EXPECT_EQ(convert.ConvertBitmaps[2], 0x110B);
  EXPECT_EQ(SymbolHeaderWords(flags), 12u);

  // A block part: five words; what follows is its prefix, not bitmaps.
  WriteWord(record, offsetof(SymbolRecordHeader, PartFlags), 1);
  const SymbolHeader block = DecodeSymbolHeader(record);
  EXPECT_EQ(block.NormalPinList, 0x1104);
  EXPECT_EQ(block.NormalBitmaps[0], 0);
  EXPECT_EQ(block.ConvertPinList, 0);
  EXPECT_EQ(SymbolHeaderWords(1), 5u);
  // A graphic part without convert has eight words: the five shared ones plus its three normal
  // bitmaps.
  EXPECT_EQ(SymbolHeaderWords(kGraphicFlag), 8u);

  // A record too short for its graphic header gives the first five only.
  WriteWord(record, offsetof(SymbolRecordHeader, PartFlags), kGraphicFlag);
  // Twelve bytes hold only six words, fewer than the eight a graphic header needs, so the bitmap
  // words decode as zero.
  const SymbolHeader cut = DecodeSymbolHeader(std::span(record).first(12));
  EXPECT_EQ(cut.PartFlags, kGraphicFlag);
  EXPECT_EQ(cut.NormalPinList, 0x1104);
  EXPECT_EQ(cut.NormalBitmaps[0], 0);
  // An empty record decodes with zero flags rather than being read past its end.
  EXPECT_EQ(DecodeSymbolHeader({}).PartFlags, 0);
}

}  // namespace
}  // namespace partlib
