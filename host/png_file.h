// Pictures as PNG files: screenshots and golden test images.
#pragma once

#include <optional>
#include <string>

#include "host/video_output.h"

namespace host {

// Writes a frame as an 8-bit RGB PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const Frame& frame);

// Reads an 8-bit RGB or RGBA PNG (alpha dropped); nothing when the file is
// missing or not such a PNG.
std::optional<Frame> ReadPng(const std::string& path);

// A frame enlarged by whole factors, each pixel repeated scale_x times across
// and scale_y times down.
Frame ScaleFrame(const Frame& frame, int scale_x, int scale_y);

}  // namespace host
