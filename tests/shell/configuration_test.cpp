/*
 * Checks the text configuration reader and the tables derived from it: the shipped example, values
 * that replace defaults, faults that carry a line number counted from 1, and the rounding of
 * buffer and sheet sizes. Each test passes text to ParseConfiguration, which gives either a
 * configuration or a fault with a line and a reason. The buffer and sheet-table functions are then
 * checked on their own with fixed inputs.
 */
#include "shell/configuration.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using shell::ParseConfiguration;

constexpr const char* kMarker = "racod-configuration 1\n";

shell::Configuration Parsed(const std::string& body) {
  auto result = ParseConfiguration(kMarker + body);
  EXPECT_TRUE(result.configuration) << result.fault.line << ": " << result.fault.reason;
  // On a fault the test records a failure but carries on with the defaults, so the later
  // expectations still run.
  return result.configuration.value_or(shell::DefaultConfiguration());
}

TEST(Configuration, TheShippedExampleIsTheDefaults) {
  std::ifstream in(RACOD_EXAMPLE_CONFIGURATION);
  ASSERT_TRUE(in) << RACOD_EXAMPLE_CONFIGURATION;
  std::stringstream text;
  text << in.rdbuf();
  // The comparison goes field by field, and Libraries is not among the fields compared.
  const auto result = ParseConfiguration(text.str());
  ASSERT_TRUE(result.configuration) << result.fault.line << ": " << result.fault.reason;
  const shell::Configuration defaults = shell::DefaultConfiguration();
  const shell::Configuration& example = *result.configuration;
  EXPECT_EQ(example.Driver(), defaults.Driver());
  EXPECT_EQ(example.MacroBufferBytes, defaults.MacroBufferBytes);
  EXPECT_EQ(example.HierarchyBufferBytes, defaults.HierarchyBufferBytes);
  EXPECT_EQ(example.ColourTable, defaults.ColourTable);
  EXPECT_EQ(example.FieldNames, defaults.FieldNames);
  EXPECT_EQ(example.SheetSizes, defaults.SheetSizes);
  EXPECT_EQ(example.MemoryKib, defaults.MemoryKib);
  EXPECT_EQ(example.MonoColour, defaults.MonoColour);
  EXPECT_EQ(example.Printer(), defaults.Printer());
}

TEST(Configuration, ValuesOverrideDefaults) {
  const shell::Configuration config = Parsed(
      "driver HERCDRV.DRV\n"
      "  # a comment line\n"
      "\n"
      "macro-buffer 100   # raised to the minimum later\n"
      "colour 29 135\n"
      "field 2 \"Tolerance %\"\n"
      "sheet 23 0 0 0 0 0\n"
      "library ONE.LIB\n"
      "library two.lib\n"
      "printer LASER.DRV\n");
  EXPECT_EQ(config.Driver(), "HERCDRV.DRV");
  EXPECT_EQ(config.Printer(), "LASER.DRV");
  EXPECT_EQ(shell::DefaultConfiguration().Printer(), "PRINTDRV.DRV");
  // The reader keeps the configured 100 as given. The raise to the minimum comes only from
  // MacroBufferParagraphs, which turns 100 into 512 paragraphs.
  EXPECT_EQ(config.MacroBufferBytes, 100);
  EXPECT_EQ(config.ColourTable[29], 135);
  // Field numbers in the text start at 1, so field 2 lands at index 1 while field 1 keeps its
  // default.
  EXPECT_STREQ(config.FieldNames[1].data(), "Tolerance %");
  EXPECT_STREQ(config.FieldNames[0].data(), "Part Field 1");
  EXPECT_EQ(config.SheetSizes[23][4], 0);
  EXPECT_EQ(config.Libraries, (std::vector<std::string>{"ONE.LIB", "two.lib"}));
}

TEST(Configuration, MonochromeColour) {
  EXPECT_EQ(shell::DefaultConfiguration().MonoColour, host::MonochromeColour::kWhite);
  EXPECT_EQ(Parsed("mono-colour amber\n").MonoColour, host::MonochromeColour::kAmber);
  // When a key repeats, the later line wins.
  EXPECT_EQ(Parsed("mono-colour amber\nmono-colour white\n").MonoColour,
            host::MonochromeColour::kWhite);
}

TEST(Configuration, FullLengthNamesHaveNoTerminator) {
  const shell::Configuration config =
      Parsed("driver ABCDEFGHIJKL.DRV\nfield 8 \"0123456789ABCDEF\"\n");
  EXPECT_EQ(config.Driver(), "ABCDEFGHIJKL.DRV");
  // A 16-character name fills the whole field, so it is compared as a range of characters rather
  // than as a C string.
  EXPECT_EQ(std::string(config.FieldNames[7].begin(), config.FieldNames[7].end()),
            "0123456789ABCDEF");
}

TEST(Configuration, FaultsNameTheLine) {
  struct Case {
    std::string text;
    int line;
  };
  const std::string m = kMarker;
  const std::string many_libraries = [] {
    std::string text;
    for (int i = 0; i < 33; ++i) text += "library L" + std::to_string(i) + ".LIB\n";
    return text;
  }();
  const Case cases[] = {
      {"", 1},
      {"\x7f\x45LF\x02\x01", 1},
      {"driver EGADRV.DRV\n", 1},            // no marker line
      {"racod-configuration 2\n", 1},
      {m + "drvier EGADRV.DRV\n", 2},
      {m + "driver\n", 2},
      {m + "driver WAY-TOO-LONG-NAME.DRV\n", 2},
      {m + "driver ../../x.so\n", 2},
      {m + "driver a\"b\n", 2},
      {m + "printer\n", 2},
      {m + "printer WAY-TOO-LONG-NAME.DRV\n", 2},
      {m + "printer ../x.so\n", 2},
      {m + "\nmacro-buffer 65536\n", 3},
      {m + "macro-buffer -1\n", 2},
      {m + "macro-buffer 12k\n", 2},
      {m + "hierarchy-buffer\n", 2},
      {m + "colour 32 1\n", 2},
      {m + "colour 1 256\n", 2},
      {m + "field 0 \"x\"\n", 2},
      {m + "field 9 \"x\"\n", 2},
      {m + "field 1 \"seventeen chars!!\"\n", 2},
      {m + "field 1 \"unclosed\n", 2},
      {m + "sheet 0 1 2 3 4\n", 2},
      {m + "sheet 32 1 2 3 4 5\n", 2},
      {m + "sheet 2 100 100 0 100 100\n", 2},        // k of 0
      {m + "sheet 23 6000 500 500 500 500\n", 2},    // margins eat the sheet
      {m + "sheet 2 1 100 100 100 100\n", 2},        // 11 inches of 1-mil units
      {m + "memory-kib 100\n", 2},
      {m + "\tmemory-kib 9999\n", 2},
      {m + "colour 1 2\x01\n", 2},
      {m + "mono-colour\n", 2},
      {m + "mono-colour green\n", 2},
      {m + "mono-colour Amber\n", 2},
      {m + "mono-colour white amber\n", 2},
      {m + many_libraries, 34},
  };
  for (const Case& c : cases) {
    const auto result = ParseConfiguration(c.text);
    EXPECT_FALSE(result.configuration) << c.text;
    EXPECT_EQ(result.fault.line, c.line) << c.text;
    // Every fault must carry a reason as well as a line.
    EXPECT_FALSE(result.fault.reason.empty());
  }
}

TEST(Configuration, BufferSizes) {
  struct Case {
    std::uint16_t configured;
    std::uint16_t paragraphs;
  };
  // Sizes round up to 16-byte paragraphs with a floor of 512: 8193 bytes needs 513 paragraphs, or
  // 8208 bytes, and 65535 rounds up to 4096.
  const Case macro_cases[] = {{0, 512}, {100, 512}, {8192, 512}, {8193, 513}, {65535, 4096}};
  for (const Case& c : macro_cases) {
    EXPECT_EQ(shell::MacroBufferParagraphs(c.configured), c.paragraphs) << c.configured;
  }
  EXPECT_EQ(shell::MacroBufferParagraphs(8193) * 16, 8208);
  // The hierarchy buffer's only floor is one paragraph, so 0 gives 1, and 17 bytes rounds up to 2.
  EXPECT_EQ(shell::HierarchyBufferParagraphs(0), 1);
  EXPECT_EQ(shell::HierarchyBufferParagraphs(17), 2);
  EXPECT_EQ(shell::HierarchyBufferParagraphs(65535), 4096);
}

TEST(Configuration, DerivedSheetTables) {
  const shell::SheetTables tables =
      shell::DeriveSheetTables(shell::DefaultConfiguration().SheetSizes);
  // Expected MaxX and MaxY for each sheet size of the default table, in order of size index.
  const std::pair<int, int> extents[] = {
      {1000, 750}, {1600, 1000}, {2100, 1600}, {3300, 2100}, {4300, 3300}};
  for (std::size_t s = 0; s < shell::kSheetSizes; ++s) {
    EXPECT_EQ(tables.Extents[s].MaxX, extents[s].first) << s;
    EXPECT_EQ(tables.Extents[s].MaxY, extents[s].second) << s;
    // With the default table every size has unit 100, and each dimension row derives to 1.
    EXPECT_EQ(tables.SizeDimensions[shell::kRowUnit][s], 100);
    for (std::size_t row = shell::kFirstDimensionRow; row <= shell::kLastDimensionRow; ++row) {
      EXPECT_EQ(tables.SizeDimensions[row][s], 1);
    }
  }
}

TEST(Configuration, DerivedArithmeticTruncatesAndNeverGivesZero) {
  shell::SheetSizeTable table = shell::DefaultConfiguration().SheetSizes;
  // Size A: 11.0 x 8.5 inches, 0.25 inch margins, k = 127 (1 unit = 12.7 mils).
  table[shell::kRowWidth][0] = 11000;
  table[shell::kRowHeight][0] = 8500;
  table[shell::kRowMargin][0] = 250;
  table[shell::kRowUnit][0] = 127;
  table[3][0] = 0;      // ((0 * 10) / 127 + 2) / 6 = 0, kept as 1
  table[4][0] = 100;    // (1000 / 127 + 2) / 6 = (7 + 2) / 6 = 1
  table[5][0] = 300;    // (3000 / 127 + 2) / 6 = (23 + 2) / 6 = 4
  table[6][0] = 65535;  // (655350 / 127 + 2) / 6 = 860
  table[shell::kRowUnit][1] = 1;
  table[7][1] = 65535;  // 655352 / 6 = 109225: more than a word holds, kept at 65535
  const shell::SheetTables tables = shell::DeriveSheetTables(table);
  // MaxX is the width less both margins, divided by the unit and then scaled by 10: 11000 - 2 *
  // 250 = 10500.
  EXPECT_EQ(tables.Extents[0].MaxX, (10500 / 127) * 10);  // 820
  EXPECT_EQ(tables.Extents[0].MaxY, (8000 / 127) * 10);   // 620
  EXPECT_EQ(tables.SizeDimensions[3][0], 1);
  EXPECT_EQ(tables.SizeDimensions[4][0], 1);
  EXPECT_EQ(tables.SizeDimensions[5][0], 4);
  EXPECT_EQ(tables.SizeDimensions[6][0], 860);
  EXPECT_EQ(tables.SizeDimensions[7][1], 65535);
  // Every dimension of every size must be nonzero, including the sizes and rows left at their
  // defaults.
  for (std::size_t row = shell::kFirstDimensionRow; row <= shell::kLastDimensionRow; ++row) {
    for (std::size_t s = 0; s < shell::kSheetSizes; ++s) {
      EXPECT_NE(tables.SizeDimensions[row][s], 0) << row << " " << s;
    }
  }
}

}  // namespace
