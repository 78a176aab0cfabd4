/*
 * Tests the fixed-width number formatters. Each one writes into a single shared counted buffer and
 * returns a view of that buffer. Bytes take three columns, words five and longs ten. Signed words
 * take six, with the sign in the first column and the digits right-aligned after it.
 */
#include "dos/number_format.h"

#include <gtest/gtest.h>

namespace {

// Each lambda copies its result into a std::string before returning, because the next formatter
// call overwrites the buffer that the returned view points into.
TEST(NumberFormat, EachResultIsCopiedBeforeTheNext) {
  struct Case {
    std::string (*format)();
    std::string expected;
  };
  const Case cases[] = {
      {[] { return std::string(dos::FormatByte3(7)); }, "  7"},
      {[] { return std::string(dos::FormatByte3(0)); }, "  0"},
      {[] { return std::string(dos::FormatByte3(255)); }, "255"},
      {[] { return std::string(dos::FormatWord5(0)); }, "    0"},
      {[] { return std::string(dos::FormatWord5(65535)); }, "65535"},
      {[] { return std::string(dos::FormatSigned6(-5)); }, "-    5"},
      {[] { return std::string(dos::FormatSigned6(0)); }, "+    0"},
      {[] { return std::string(dos::FormatSigned6(123)); }, "+  123"},
      {[] { return std::string(dos::FormatSigned6(-32768)); }, "-32768"},
      {[] { return std::string(dos::FormatSigned6(32767)); }, "+32767"},
      {[] { return std::string(dos::FormatLong10(40000)); }, "     40000"},
      {[] { return std::string(dos::FormatLong10(4294967295u)); }, "4294967295"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.format(), c.expected);
}

TEST(NumberFormat, SharedCountedBuffer) {
  const std::string_view first = dos::FormatWord5(12);
  // Byte 0 of the buffer holds the text length, 5 for a word, and the text itself starts at byte
  // 1.
  EXPECT_EQ(dos::NumberBuffer()[0], 5);
  EXPECT_EQ(first, "   12");
  dos::FormatByte3(9);
  // The earlier view now shows the newer number: callers must copy first.
  EXPECT_EQ(dos::NumberBuffer()[0], 3);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(dos::NumberBuffer() + 1), 3), "  9");
}

}  // namespace
