/*
 * Converts between Frame pixels packed as 0xRRGGBB and 8-bit PNG files through libpng's simplified
 * API, and enlarges frames by whole factors. Reading first checks the raw header bytes, so only
 * 8-bit, non-interlaced RGB or RGBA files reach libpng.
 */
#include "host/png_file.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <vector>

namespace host {
namespace {

constexpr int kLargestSide = 16384;

// What the file's header says, read before libpng is asked for the pixels:
// only 8-bit RGB or RGBA pictures without interlacing are ours to read.
bool IsEightBitTrueColour(const std::string& path) {
  // Signature (8), IHDR length and type (8), width and height (8), then
  // bit depth, colour type, compression, filter and interlace.
  std::array<unsigned char, 29> header{};
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened, or is shorter than 29 bytes, fails the read and is refused.
  if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
  if (png_sig_cmp(header.data(), 0, 8) != 0) return false;
  // IHDR must be the first chunk, so its fields sit at fixed offsets: bit depth at 24, colour type
  // at 25 and interlace at 28.
  const unsigned char bit_depth = header[24];
  const unsigned char colour_type = header[25];
  const unsigned char interlace = header[28];
  return bit_depth == 8 &&
         (colour_type == PNG_COLOR_TYPE_RGB || colour_type == PNG_COLOR_TYPE_RGBA) &&
         interlace == PNG_INTERLACE_NONE;
}

}  // namespace

bool WritePng(const std::string& path, const Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return false;
  std::vector<png_byte> rgb(static_cast<std::size_t>(frame.width) * frame.height * 3);
  // The loop stops at the shorter of the two, so a frame with fewer pixels than width times height
  // leaves the remaining bytes zero, which is black.
  for (std::size_t i = 0; i < frame.pixels.size() && i * 3 < rgb.size(); ++i) {
    rgb[i * 3 + 0] = static_cast<png_byte>(frame.pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(frame.pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(frame.pixels[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  const int written =
      png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), frame.width * 3, nullptr);
  png_image_free(&image);
  return written != 0;
}

std::optional<Frame> ReadPng(const std::string& path) {
  if (!IsEightBitTrueColour(path)) return std::nullopt;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  // Both sides are bounded before the RGBA buffer is allocated, so at most 16384 x 16384 x 4 bytes
  // are ever requested.
  if (image.width == 0 || image.height == 0 || image.width > kLargestSide ||
      image.height > kLargestSide) {
    png_image_free(&image);
    return std::nullopt;
  }
  // The alpha channel is read as it is (not blended) and then dropped.
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  Frame frame;
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    const png_byte* p = &rgba[i * 4];
    // Red comes from byte 0, green from byte 1 and blue from byte 2; byte 3, the alpha, is
    // skipped.
    frame.pixels[i] = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
  return frame;
}

Frame ScaleFrame(const Frame& frame, int scale_x, int scale_y) {
  Frame scaled;
  scaled.width = frame.width * scale_x;
  scaled.height = frame.height * scale_y;
  scaled.pixels.resize(static_cast<std::size_t>(scaled.width) * scaled.height);
  for (int y = 0; y < scaled.height; ++y) {
    for (int x = 0; x < scaled.width; ++x) {
      // Each output pixel takes the nearest source pixel by integer division: with scale_x 3,
      // output columns 3, 4 and 5 all read source column 1.
      scaled.pixels[static_cast<std::size_t>(y) * scaled.width + x] =
          frame.pixels[static_cast<std::size_t>(y / scale_y) * frame.width + x / scale_x];
    }
  }
  return scaled;
}

}  // namespace host
