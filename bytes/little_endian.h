// Little-endian numbers and fixed records in spans of bytes: the one place
// where worksheet and part library code turn file and memory bytes into
// values and back.
//
// Every function takes the span and an offset; the caller has checked that
// the value lies inside the span (the span's own bounds checks catch a
// mistake in checked builds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace bytes {

// A 16-bit word as it lies in a file or record: low byte first.
struct LeWord {
  std::uint8_t low = 0;
  std::uint8_t high = 0;

  constexpr std::uint16_t Value() const { return static_cast<std::uint16_t>(low | (high << 8)); }
  constexpr std::int16_t Signed() const { return static_cast<std::int16_t>(Value()); }
  constexpr void Set(std::uint16_t value) {
    low = static_cast<std::uint8_t>(value & 0xFF);
    high = static_cast<std::uint8_t>(value >> 8);
  }
};
static_assert(sizeof(LeWord) == 2);

// A 32-bit number as it lies in a file or record: lowest byte first.
struct LeLong {
  LeWord low;
  LeWord high;

  constexpr std::uint32_t Value() const {
    return static_cast<std::uint32_t>(low.Value()) | static_cast<std::uint32_t>(high.Value()) << 16;
  }
  constexpr void Set(std::uint32_t value) {
    low.Set(static_cast<std::uint16_t>(value & 0xFFFF));
    high.Set(static_cast<std::uint16_t>(value >> 16));
  }
};
static_assert(sizeof(LeLong) == 4);

inline std::uint16_t ReadWord(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}
inline std::int16_t ReadSignedWord(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::int16_t>(ReadWord(bytes, offset));
}
inline void WriteWord(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}
inline void WriteSignedWord(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value) {
  WriteWord(bytes, offset, static_cast<std::uint16_t>(value));
}

inline std::uint32_t ReadLong(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(ReadWord(bytes, offset)) |
         static_cast<std::uint32_t>(ReadWord(bytes, offset + 2)) << 16;
}
inline void WriteLong(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
  WriteWord(bytes, offset, static_cast<std::uint16_t>(value & 0xFFFF));
  WriteWord(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// A record of little-endian fields copied out of or into bytes, so that no
// alignment is assumed. `Record` mirrors the bytes exactly (its size is
// checked where it is declared).
template <class Record>
Record LoadRecord(std::span<const std::uint8_t> bytes, std::size_t offset) {
  static_assert(std::is_trivially_copyable_v<Record>);
  Record record;
  const std::span<const std::uint8_t> source = bytes.subspan(offset, sizeof(Record));
  std::memcpy(&record, source.data(), sizeof(Record));
  return record;
}
template <class Record>
void StoreRecord(std::span<std::uint8_t> bytes, std::size_t offset, const Record& record) {
  static_assert(std::is_trivially_copyable_v<Record>);
  const std::span<std::uint8_t> target = bytes.subspan(offset, sizeof(Record));
  std::memcpy(target.data(), &record, sizeof(Record));
}

}  // namespace bytes
