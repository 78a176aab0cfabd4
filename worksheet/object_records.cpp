/*
 * Reads and writes counted strings in record bytes: header slots are clamped to their capacity,
 * and strings inside a record's data are bounded by the data's size.
 */
#include "worksheet/object_records.h"

#include <algorithm>
#include <cstring>

namespace worksheet {

std::string_view HeaderTextOf(const std::uint8_t* header_data, HeaderText field) {
  const std::uint8_t* slot = header_data + field.offset;
  const std::size_t length = std::min<std::size_t>(slot[0], field.capacity);
  return {reinterpret_cast<const char*>(slot + 1), length};
}

void SetHeaderText(std::uint8_t* header_data, HeaderText field, std::string_view text) {
  std::uint8_t* slot = header_data + field.offset;
  // Text longer than the slot is cut, so the slot's length byte never exceeds its capacity.
  const std::size_t length = std::min<std::size_t>(text.size(), field.capacity);
  slot[0] = static_cast<std::uint8_t>(length);
  std::memcpy(slot + 1, text.data(), length);
}

CountedText CountedTextAt(std::span<const std::uint8_t> data, std::size_t offset) {
  CountedText result;
  if (offset >= data.size()) return result;
  const std::size_t length = data[offset];
  // A string at offset 10 with length byte 5 needs bytes 10 to 15, so 15 bytes of data fail (16 >
  // 15) and the result stays absent.
  if (offset + 1 + length > data.size()) return result;
  result.present = true;
  result.text = {reinterpret_cast<const char*>(data.data() + offset + 1), length};
  result.next = offset + 1 + length;
  return result;
}

}  // namespace worksheet
