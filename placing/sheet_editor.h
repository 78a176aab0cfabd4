// The sheet editor: the nets, name, file name and size of a sheet object.
// Place opens it on every new sheet; the Edit command on a sheet it points
// at.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "worksheet/object_list.h"

namespace placing {

// A sheet record's fields, read out for editing and written back whole.
struct SheetNet {
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  std::uint8_t type = 0;
  std::string name;
};
struct SheetImage {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::string file_name;
  std::string name;
  std::vector<SheetNet> nets;
};

inline constexpr std::size_t kNetLimit = 255;

// Nothing for data too short for its fields or counts.
std::optional<SheetImage> ReadSheet(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> SheetData(const SheetImage& sheet);

// The net at the cursor, by its index.
std::optional<std::size_t> NetAt(const SheetImage& sheet, std::int16_t cx, std::int16_t cy);
// A net name fits when 8 x length <= width - 10.
bool NetNameFits(const SheetImage& sheet, std::size_t length);
// The net entry at the cursor on the sheet's edge; false at the limit.
bool AddNet(SheetImage& sheet, std::int16_t cx, std::int16_t cy, std::uint8_t type,
            std::string_view name);

// Runs the editor on the sheet record; returns the record's position
// afterwards (it moves when its length changes) and whether anything changed.
struct SheetEditResult {
  worksheet::Position position = 0;
  bool changed = false;
};
SheetEditResult EditSheet(worksheet::Position position);

}  // namespace placing
