#include "worksheet/object_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using worksheet::HeaderTextOf;
using worksheet::SetHeaderText;

TEST(HeaderTexts, StoredCutToTheSlot) {
  std::vector<std::uint8_t> header(worksheet::kHeaderDataLength, 0xEE);
  SetHeaderText(header.data(), worksheet::kHeaderRevisionCode, "ABCDE");
  EXPECT_EQ(header[61], 3);
  EXPECT_EQ(HeaderTextOf(header.data(), worksheet::kHeaderRevisionCode), "ABC");
  EXPECT_EQ(header[65], 0xEE);  // the title's slot is untouched

  SetHeaderText(header.data(), worksheet::HeaderAddress(3), std::string(60, 'x'));
  EXPECT_EQ(header[290], 44);
  EXPECT_EQ(HeaderTextOf(header.data(), worksheet::HeaderAddress(3)).size(), 44u);
}

// Only a damaged file holds a length beyond the slot; nothing past the slot
// is read as text.
TEST(HeaderTexts, ALengthBeyondTheSlotReadsAsTheSlot) {
  std::vector<std::uint8_t> header(worksheet::kHeaderDataLength, 'z');
  header[290] = 255;  // 4th address line, the last slot of the header
  EXPECT_EQ(HeaderTextOf(header.data(), worksheet::HeaderAddress(3)), std::string(44, 'z'));
  header[5] = 19;  // the date
  EXPECT_EQ(HeaderTextOf(header.data(), worksheet::kHeaderDate).size(), 18u);
}

TEST(RecordTexts, ACountedTextMustEndInsideTheRecord) {
  const std::vector<std::uint8_t> data = {1, 2, 3, 'A', 'B', 'C', 2, 'X'};
  const worksheet::CountedText first = worksheet::CountedTextAt(data, 2);
  ASSERT_TRUE(first.present);
  EXPECT_EQ(first.text, "ABC");
  EXPECT_EQ(first.next, 6u);
  EXPECT_FALSE(worksheet::CountedTextAt(data, 6).present);  // 2 characters, only 1 left
  EXPECT_FALSE(worksheet::CountedTextAt(data, 8).present);
}

TEST(RecordFlags, VisibilityAndTheEndRecord) {
  EXPECT_TRUE(worksheet::IsVisible(0x03));
  EXPECT_TRUE(worksheet::IsVisible(0x13));  // InBlock objects are shown
  EXPECT_FALSE(worksheet::IsVisible(0x23));
  EXPECT_FALSE(worksheet::IsVisible(0x53));
  EXPECT_TRUE(worksheet::IsEndRecord(0x0F));
  EXPECT_FALSE(worksheet::IsEndRecord(worksheet::kPurgeMark));
  EXPECT_FALSE(worksheet::IsEndRecord(0x07));
}

}  // namespace
