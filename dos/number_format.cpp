/*
 * All formatters share a 12-byte counted buffer: byte 0 holds the width and the characters follow.
 * View wraps them without copying, so each call overwrites the previous result.
 */
#include "dos/number_format.h"

#include <array>

namespace dos {
namespace {

std::array<std::uint8_t, 12> g_number_buffer{};

// Writes `magnitude` right-aligned into `width` characters starting at
// position `first` (1-based, after the length byte).
void PutDigits(std::uint32_t magnitude, int first, int width) {
  for (int i = 0; i < width; ++i) g_number_buffer[static_cast<std::size_t>(first + i)] = ' ';
  int position = first + width - 1;
  // The do-while writes at least one digit, so 0 becomes "  0". For 7 in width 3, positions 1 and
  // 2 stay blank and '7' lands in position 3.
  do {
    g_number_buffer[static_cast<std::size_t>(position--)] =
        static_cast<std::uint8_t>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0 && position >= first);
}

std::string_view View() {
  return {reinterpret_cast<const char*>(g_number_buffer.data() + 1), g_number_buffer[0]};
}

std::string_view Unsigned(std::uint32_t value, int width) {
  g_number_buffer[0] = static_cast<std::uint8_t>(width);
  PutDigits(value, 1, width);
  return View();
}

}  // namespace

std::string_view FormatByte3(std::uint8_t value) { return Unsigned(value, 3); }
std::string_view FormatWord5(std::uint16_t value) { return Unsigned(value, 5); }
std::string_view FormatLong10(std::uint32_t value) { return Unsigned(value, 10); }

std::string_view FormatSigned6(std::int16_t value) {
  g_number_buffer[0] = 6;
  g_number_buffer[1] = value < 0 ? '-' : '+';
  // Widening before negating lets -32768 come out as "-32768" instead of overflowing.
  const std::int32_t wide = value;
  PutDigits(static_cast<std::uint32_t>(wide < 0 ? -wide : wide), 2, 5);
  return View();
}

const std::uint8_t* NumberBuffer() { return g_number_buffer.data(); }

}  // namespace dos
