#include "partlib/library_format.h"

#include <gtest/gtest.h>

namespace partlib {
namespace {

TEST(NameHash, FollowsThirteenTimesPlusByteModThirtyTwo) {
  struct Case {
    std::string_view name;
    std::uint8_t hash;
  };
  // Worked by hand: "7400" -> 23, 31, 3, 23.
  const Case cases[] = {{"", 0}, {"A", 1}, {"AB", 15}, {"7400", 23}, {"\xFF", 31}};
  for (const Case& c : cases) EXPECT_EQ(NameHash(c.name), c.hash) << c.name;
}

TEST(ChainOrder, LongerFirstThenGreaterByteUnsigned) {
  EXPECT_EQ(ChainOrder("AB", "ZZZ"), std::strong_ordering::less);
  EXPECT_EQ(ChainOrder("ABD", "ABC"), std::strong_ordering::greater);
  EXPECT_EQ(ChainOrder("A\xC1", "AZ"), std::strong_ordering::greater);  // bytes above 7Fh are large
  EXPECT_EQ(ChainOrder("7400", "7400"), std::strong_ordering::equal);
  EXPECT_EQ(ChainOrder("A", ""), std::strong_ordering::greater);  // the sentinel ends every chain
}

TEST(NumericKey, ReadsDigitsOnlyAndWrapsAtThirtyTwoBits) {
  EXPECT_EQ(NumericKey("74LS00"), 7400u);
  EXPECT_EQ(NumericKey("A1B2"), 12u);
  EXPECT_EQ(NumericKey("NAND"), 0u);
  EXPECT_EQ(NumericKey("4294967296"), 0u);
  EXPECT_EQ(NumericKey("4294967297"), 1u);
  EXPECT_FALSE(HasDigit("NAND"));
  EXPECT_TRUE(HasDigit("N1"));
}

TEST(BodyBitmapSizes, XExtentTenGivesTwoOneAndOneBytesPerRow) {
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
  const Case cases[] = {
      {"PARTS.LIB", "PARTS.BAK"},
      {"PARTS", "PARTS.BAK"},
      {"Racod\\PARTS.LIB", "Racod\\PARTS.BAK"},
      {"A.B", "A.BAK"},
      {"X.ABCD", "X.ABCD.BAK"},            // no dot among the last four characters
      {"OLD.DIR\\PARTS", "OLD.DIR\\PARTS.BAK"},  // a folder's dot is not an extension
      {"..\\X", "..\\X.BAK"},
  };
  for (const Case& c : cases) EXPECT_EQ(BackupName(c.name), c.backup) << c.name;
}

TEST(HomeDirectory, PrefixesNamesWithoutRootOrDrive) {
  EXPECT_EQ(WithHomeDirectory("PARTS.LIB"), "Racod\\PARTS.LIB");
  EXPECT_EQ(WithHomeDirectory("SUB\\PARTS.LIB"), "Racod\\SUB\\PARTS.LIB");
  EXPECT_EQ(WithHomeDirectory("\\LIB\\PARTS.LIB"), "\\LIB\\PARTS.LIB");
  EXPECT_EQ(WithHomeDirectory("C:PARTS.LIB"), "C:PARTS.LIB");
}

}  // namespace
}  // namespace partlib
