// What a failed picture comparison prints: the first few pixels that
// differ, how many do, and the neighbourhood of the first one side by side
// (expected | actual), each pixel as one character.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>

namespace test_support {

// `Picture` has At(x, y); `symbol` turns a pixel's value into a character.
// Empty when the pictures agree.
template <typename Picture, typename Symbol>
std::string PixelDifferences(const Picture& expected, const Picture& actual, int width, int height,
                             Symbol symbol) {
  std::ostringstream out;
  int count = 0;
  int first_x = -1;
  int first_y = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (expected.At(x, y) == actual.At(x, y)) continue;
      if (count < 8) {
        out << "(" << x << "," << y << ") expected " << symbol(expected.At(x, y)) << " got "
            << symbol(actual.At(x, y)) << "\n";
      }
      if (count == 0) {
        first_x = x;
        first_y = y;
      }
      ++count;
    }
  }
  if (count == 0) return "";
  out << count << " pixels differ; around the first (expected | actual):\n";
  for (int y = std::max(0, first_y - 4); y <= std::min(height - 1, first_y + 4); ++y) {
    std::string left;
    std::string right;
    for (int x = std::max(0, first_x - 12); x <= std::min(width - 1, first_x + 12); ++x) {
      left += symbol(expected.At(x, y));
      right += symbol(actual.At(x, y));
    }
    out << left << " | " << right << "\n";
  }
  return out.str();
}

}  // namespace test_support
