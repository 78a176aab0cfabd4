// The pictures the window probe shows, shared by the probe and its test:
// every pixel distinct, so a dropped, repeated or shifted line or column
// shows in a pixel-for-pixel comparison.
#pragma once

#include <cstdint>

#include "host/video_output.h"

namespace window_probe {

inline std::uint32_t PatternPixel(int x, int y) {
  return static_cast<std::uint32_t>(((x & 0xFF) << 16) | ((y & 0xFF) << 8) |
                                    ((x >> 8) << 4) | (y >> 8));
}

inline host::Frame Pattern(int width, int height) {
  host::Frame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) frame.pixels.push_back(PatternPixel(x, y));
  }
  return frame;
}

}  // namespace window_probe
