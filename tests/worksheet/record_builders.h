// The data bytes of worksheet records, built field by field for tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "worksheet/object_list.h"
#include "worksheet/object_records.h"

namespace worksheet_test {

// Lays record data down byte by byte for tests; each call appends and returns the builder, so
// calls chain.
class Bytes {
 public:
  // Keeps only the low 16 bits, low byte first, so -5 becomes FB FF and 0x8005 becomes 05 80.
  Bytes& Word(std::int32_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    return *this;
  }
  Bytes& Byte(std::uint32_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  // One length byte, then the characters, with no terminator, as CountedTextAt reads them.
  Bytes& Counted(std::string_view text) {
    bytes_.push_back(static_cast<std::uint8_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  Bytes& Zeros(std::size_t count) {
    bytes_.insert(bytes_.end(), count, 0);
    return *this;
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // Lets a chain end where a vector is expected, so the data helpers return a builder chain
  // directly.
  operator const std::vector<std::uint8_t>&() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

inline std::vector<std::uint8_t> LineData(int x1, int y1, int x2, int y2) {
  return Bytes().Word(x1).Word(y1).Word(x2).Word(y2);
}
inline std::vector<std::uint8_t> JunctionData(int x, int y) { return Bytes().Word(x).Word(y); }
inline std::vector<std::uint8_t> SheetData(int x, int y, int w, int h, std::string_view file,
                                           std::string_view name) {
  // Byte(0) sits between the size and the file name.
  return Bytes().Word(x).Word(y).Word(w).Word(h).Byte(0).Counted(file).Counted(name);
}
inline std::vector<std::uint8_t> PartData(int x, int y, std::uint16_t flags, std::uint16_t sequence,
                                          std::string_view reference, std::string_view value) {
  // Four zero words, library 0, prefix 0xFF and entry 1 fill the fields between the position and
  // the flags.
  return Bytes()
      .Word(x)
      .Word(y)
      .Word(0)
      .Word(0)
      .Word(0)
      .Word(0)
      .Word(flags)
      .Byte(0)
      .Byte(0xFF)
      .Word(1)
      .Zeros(4)
      .Word(sequence)
      .Counted(reference)
      .Counted(value);
}
inline std::vector<std::uint8_t> PortData(int x, int y, std::uint16_t shape,
                                          std::string_view name) {
  return Bytes().Word(x).Word(y).Word(shape).Counted(name);
}
inline std::vector<std::uint8_t> TextData(int x, int y, int size, std::string_view text) {
  return Bytes().Word(x).Word(y).Word(size).Counted(text);
}
inline std::vector<std::uint8_t> EntryData(int x, int y, std::uint8_t style) {
  return Bytes().Word(x).Word(y).Byte(style);
}
inline std::vector<std::uint8_t> PowerData(int x, int y, std::uint8_t style,
                                           std::string_view value) {
  return Bytes().Word(x).Word(y).Byte(style).Counted(value);
}

// A refused add is only recorded as a failure, and the returned position is then returned anyway.
inline worksheet::Position Add(worksheet::ObjectKind kind, const std::vector<std::uint8_t>& data) {
  const worksheet::ListResult result = worksheet::AddObject(kind, data);
  EXPECT_TRUE(result.Done());
  return result.position;
}

// The positions of the records after the header, in list order.
inline std::vector<worksheet::Position> Walk() {
  std::vector<worksheet::Position> positions;
  // Starts past the header and stops at the end record, so neither one is in the result.
  for (worksheet::Position p = worksheet::NextObject(worksheet::kHeaderPosition);
       p != worksheet::List().end; p = worksheet::NextObject(p)) {
    positions.push_back(p);
  }
  return positions;
}

}  // namespace worksheet_test
