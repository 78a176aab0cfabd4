// The data of a new record, written field by field in file order.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace placing {

struct RecordBytes {
  std::vector<std::uint8_t> data;

  RecordBytes& Word(int value) {
    data.push_back(static_cast<std::uint8_t>(value & 0xFF));
    data.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    return *this;
  }
  RecordBytes& Byte(int value) {
    data.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  // A counted string, cut to 255 characters.
  RecordBytes& Text(std::string_view text) {
    text = text.substr(0, 255);
    data.push_back(static_cast<std::uint8_t>(text.size()));
    data.insert(data.end(), text.begin(), text.end());
    return *this;
  }
};

}  // namespace placing
