/*
 * Checks the record layouts of the worksheet: header text slots with a length byte and a fixed
 * width, counted texts inside record data, the first-byte tests for visibility and the end record,
 * little-endian words and longs, and the per-kind field structs read through FieldsOf. Records are
 * built with the Bytes builder and its helpers, so every field offset is checked against bytes
 * laid down one by one. Lengths that run past a slot or past the data are read as cut or as
 * absent.
 */
#include "worksheet/object_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/worksheet/record_builders.h"

namespace {

using worksheet::HeaderTextOf;
using worksheet::SetHeaderText;

// The revision code slot has its length byte at 61 and three characters, so the title's slot
// starts at 65.
TEST(HeaderTexts, StoredCutToTheSlot) {
  std::vector<std::uint8_t> header(worksheet::kHeaderDataLength, 0xEE);
  SetHeaderText(header.data(), worksheet::kHeaderRevisionCode, "ABCDE");
  EXPECT_EQ(header[61], 3);
  // "ABCDE" is cut to "ABC", and the length byte says 3, not 5.
  EXPECT_EQ(HeaderTextOf(header.data(), worksheet::kHeaderRevisionCode), "ABC");
  EXPECT_EQ(header[65], 0xEE);  // the title's slot is untouched

  SetHeaderText(header.data(), worksheet::HeaderAddress(3), std::string(60, 'x'));
  // The fourth address slot has its length at 290 and holds at most 44 characters, so 60 are cut
  // to 44.
  EXPECT_EQ(header[290], 44);
  EXPECT_EQ(HeaderTextOf(header.data(), worksheet::HeaderAddress(3)).size(), 44u);
}

// Only a damaged file holds a length beyond the slot; nothing past the slot
// is read as text.
TEST(HeaderTexts, ALengthBeyondTheSlotReadsAsTheSlot) {
  std::vector<std::uint8_t> header(worksheet::kHeaderDataLength, 'z');
  // Every byte is 'z', so the slot's characters read back as 44 'z's.
  header[290] = 255;  // 4th address line, the last slot of the header
  EXPECT_EQ(HeaderTextOf(header.data(), worksheet::HeaderAddress(3)), std::string(44, 'z'));
  header[5] = 19;  // the date
  // The date's length byte is at 5 and its slot holds 18 characters, so 19 reads as 18.
  EXPECT_EQ(HeaderTextOf(header.data(), worksheet::kHeaderDate).size(), 18u);
}

TEST(RecordTexts, ACountedTextMustEndInsideTheRecord) {
  const std::vector<std::uint8_t> data = {1, 2, 3, 'A', 'B', 'C', 2, 'X'};
  // Offset 2 holds the count 3, so the text is bytes 3 to 5 and the next field starts at 6.
  const worksheet::CountedText first = worksheet::CountedTextAt(data, 2);
  ASSERT_TRUE(first.present);
  EXPECT_EQ(first.text, "ABC");
  EXPECT_EQ(first.next, 6u);
  EXPECT_FALSE(worksheet::CountedTextAt(data, 6).present);  // 2 characters, only 1 left
  // Offset 8 is past the data's last byte, so nothing is there.
  EXPECT_FALSE(worksheet::CountedTextAt(data, 8).present);
}

TEST(RecordFlags, VisibilityAndTheEndRecord) {
  // 0x03 has no flag bits; 0x13 carries the InBlock bit and is still shown.
  EXPECT_TRUE(worksheet::IsVisible(0x03));
  EXPECT_TRUE(worksheet::IsVisible(0x13));  // InBlock objects are shown
  EXPECT_FALSE(worksheet::IsVisible(0x23));
  EXPECT_FALSE(worksheet::IsVisible(0x53));
  EXPECT_TRUE(worksheet::IsEndRecord(0x0F));
  // The purge mark differs from 0x0F, so a marked record is no end of the list.
  EXPECT_FALSE(worksheet::IsEndRecord(worksheet::kPurgeMark));
  EXPECT_FALSE(worksheet::IsEndRecord(0x07));
}

}  // namespace

namespace {

TEST(LittleEndian, WordsAndLongsLowByteFirst) {
  // Guard bytes 0xAA and 0xBB sit at both ends to show writes stay inside their fields.
  std::vector<std::uint8_t> bytes = {0xAA, 0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0xBB};
  EXPECT_EQ(bytes::ReadWord(bytes, 1), 0x1234);
  // FE FF read signed is 0xFFFE, which is -2.
  EXPECT_EQ(bytes::ReadSignedWord(bytes, 3), -2);
  EXPECT_EQ(bytes::ReadLong(bytes, 5), 0x12345678u);
  bytes::WriteWord(bytes, 1, 0xBEEF);
  bytes::WriteSignedWord(bytes, 3, -300);  // FED4h
  bytes::WriteLong(bytes, 5, 0xCAFEF00Du);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xAA, 0xEF, 0xBE, 0xD4, 0xFE, 0x0D, 0xF0, 0xFE, 0xCA,
                                              0xBB}));  // the bytes around are untouched
  bytes::LeWord word;
  word.Set(0x8001);
  EXPECT_EQ(word.low, 0x01);
  EXPECT_EQ(word.high, 0x80);
  // 0x8001 as a signed 16-bit value is 0x8001 - 0x10000 = -32767.
  EXPECT_EQ(word.Signed(), -32767);
}

// Each kind's fields read back what the record builders lay down field by
// field, so a misplaced field in a struct shows here.
TEST(RecordFields, MatchTheBytesOfEachKind) {
  using worksheet_test::Bytes;
  // The part lays down x, y, four more words, placement flags, library, prefix, entry, four zero
  // bytes, then sequence at 22 and the counted reference at 24.
  const std::vector<std::uint8_t> part = Bytes()
                                             .Word(-5)
                                             .Word(6)
                                             .Word(7)
                                             .Word(8)
                                             .Word(9)
                                             .Word(10)
                                             .Word(0x0123)
                                             .Byte(3)
                                             .Byte(0xFF)
                                             .Word(0x0456)
                                             .Zeros(4)
                                             .Word(77)
                                             .Counted("U1");
  const auto fields = worksheet::FieldsOf<worksheet::PartFields>(part);
  ASSERT_TRUE(fields);
  // Word(-5) wrote FB FF, which reads back signed as -5.
  EXPECT_EQ(fields->X.Signed(), -5);
  EXPECT_EQ(fields->ValueDy.Value(), 10);
  EXPECT_EQ(fields->PlacementFlags.Value(), 0x0123);
  EXPECT_EQ(fields->Library, 3);
  EXPECT_EQ(fields->Prefix, 0xFF);
  EXPECT_EQ(fields->Entry.Value(), 0x0456);
  EXPECT_EQ(fields->Sequence.Value(), 77);
  EXPECT_EQ(worksheet::CountedTextAt(part, worksheet::part::kReference).text, "U1");

  const auto port =
      worksheet::FieldsOf<worksheet::PortFields>(worksheet_test::PortData(1, -2, 0x8005, "CLK"));
  ASSERT_TRUE(port);
  EXPECT_EQ(port->Y.Signed(), -2);
  // 0x8005 is read unsigned, so the high bit stays in the value.
  EXPECT_EQ(port->Shape.Value(), 0x8005);
  const auto power =
      worksheet::FieldsOf<worksheet::PowerFields>(worksheet_test::PowerData(11, 12, 0x0C, "VCC"));
  ASSERT_TRUE(power);
  EXPECT_EQ(power->Style, 0x0C);
  EXPECT_EQ(worksheet::CountedTextAt(worksheet_test::PowerData(11, 12, 0x0C, "VCC"),
                                     worksheet::power::kValue)
                .text,
            "VCC");
  const auto entry = worksheet::FieldsOf<worksheet::EntryFields>(
      worksheet_test::EntryData(3, 4, worksheet::entry::kBackslash));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Style, worksheet::entry::kBackslash);
  const auto line =
      worksheet::FieldsOf<worksheet::LineFields>(worksheet_test::LineData(1, 2, 3, -4));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->Y2.Signed(), -4);
}

TEST(RecordFields, DataShorterThanTheFieldsHasNone) {
  const std::vector<std::uint8_t> seven(7, 0);
  // A line needs four words, 8 bytes, so 7 give no fields, while three words and a count fit in 7.
  EXPECT_FALSE(worksheet::FieldsOf<worksheet::LineFields>(seven));
  EXPECT_TRUE(worksheet::FieldsOf<worksheet::TextFields>(seven));
  // The part fields take 24 bytes, one more than given.
  EXPECT_FALSE(worksheet::FieldsOf<worksheet::PartFields>(std::vector<std::uint8_t>(23, 0)));
  EXPECT_FALSE(worksheet::FieldsOf<worksheet::JunctionFields>({}));
}

}  // namespace
