/*
 * Helpers for display-driver tests on a simulated EGA machine. BootMachine sets up memory, the
 * adapter and text mode; the call helpers turn words and pointers into DriverArg arrays for
 * drivers::Dispatch; and the Read functions copy video memory back out as a Screen or as raw
 * planes. Expected screens are built with the Expected helpers, whose lines come from
 * ReferenceLine, and off-screen video memory gets a per-byte canary so writes beyond the displayed
 * rows show up. EgaDriverTest ties these together: SetUp boots the machine and creates the driver,
 * OpenScreen comes before drawing, and ExpectScreen checks both the pixels and the canary.
 */
#include "tests/support/driver_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "host/memory_arena.h"
#include "host/timer.h"
#include "host/video_output.h"
#include "shell/driver_loading.h"
#include "tests/support/pixel_differences.h"

namespace driver_testing {

// Segments are 16-byte paragraphs, so segment 0x1000 starts at byte 0x10000; each range runs from
// there to that start plus the block's size, the scale table's size given in words. A zero segment
// means the block is absent and adds no range.
std::vector<MemoryRange> DriverOwnedMemory(const drivers::DisplayDriver& d) {
  std::vector<MemoryRange> owned;
  if (d.work_buffer_segment != 0) {
    owned.push_back({std::size_t{d.work_buffer_segment} * 16,
                     std::size_t{d.work_buffer_segment} * 16 + drivers::kWorkBufferBytes});
  }
  if (d.scale_table.segment != 0) {
    owned.push_back({std::size_t{d.scale_table.segment} * 16,
                     std::size_t{d.scale_table.segment} * 16 + d.scale_table.block_words * 2});
  }
  return owned;
}

// Keeps the low 16 bits: -1 becomes 0xFFFF.
DriverArg Word(int value) {
  DriverArg arg{};
  arg.word = static_cast<std::uint16_t>(value);
  return arg;
}

DriverArg Pointer(const void* address) {
  DriverArg arg{};
  // The driver gets a non-const pointer and may write through it, as OpenScreen's status byte
  // relies on.
  arg.pointer = const_cast<void*>(address);
  return arg;
}

// Length-prefixed bytes: "AB" becomes {2, 'A', 'B'}; the count is one byte, so the text must be at
// most 255 bytes to be counted right.
std::vector<std::uint8_t> Counted(std::string_view text) {
  std::vector<std::uint8_t> counted(text.size() + 1);
  counted[0] = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), counted.begin() + 1);
  return counted;
}

std::uint16_t BootMachine(std::uint16_t program_paragraphs) {
  const std::uint16_t program = host::BootArena();
  host::DosError error;
  host::ArenaResize(program, program_paragraphs, error);
  host::InstallEgaAdapter();
  // The text mode's handler does nothing; registering it lets SetVideoMode switch to text mode.
  host::RegisterVideoMode(kTextMode, [](std::uint8_t) {});
  host::SetVideoMode(kTextMode);
  // Clears the tick vector so no handler from an earlier test stays installed.
  host::SetTickVector({});
  return program;
}

drivers::HostServices MachineServices(std::uint16_t driver_block) {
  // The same host services the shell gives a loaded driver, so driver tests run against the
  // shell's wiring.
  return shell::DriverHostServices(driver_block);
}

Screen ReadScreen() {
  Screen screen;
  const host::ega::VideoMemory& memory = host::ega::TheEgaAdapter().memory();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // 80 bytes per row and 8 pixels per byte: pixel (17, 2) is bit 1 of byte 162.
      screen.Set(x, y, memory.PixelValue(static_cast<std::uint16_t>(y * 80 + x / 8), x % 8));
    }
  }
  return screen;
}

std::string ScreenDifferences(const Screen& expected, const Screen& actual) {
  return test_support::PixelDifferences(expected, actual, kWidth, kHeight, [](std::uint8_t c) {
    // Colour 0 shows as '.', the others as one hex digit; the mask keeps the index within the 16
    // digits.
    return c == 0 ? '.' : "0123456789ABCDEF"[c & 0x0F];
  });
}

void ExpectedPixels(Screen& screen, std::initializer_list<std::pair<int, int>> pixels,
                    std::uint8_t color) {
  for (const auto& [x, y] : pixels) screen.Set(x, y, color);
}

// Bresenham's line with an integer error, stepping along the longer axis, with endpoints swapped
// so the loop counts upward; (0,0) to (4,2) gives (0,0), (1,0), (2,1), (3,1), (4,2). A 45-degree
// line takes the first branch, and equal endpoints give one pixel.
std::vector<std::pair<int, int>> ReferenceLine(int x1, int y1, int x2, int y2) {
  std::vector<std::pair<int, int>> pixels;
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  if (dx >= dy) {
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    int error = 2 * dy - dx;
    for (int x = x1, y = y1; x <= x2; ++x) {
      pixels.emplace_back(x, y);
      // Strictly greater: a zero error keeps the minor coordinate, which settles the ties in the
      // example above.
      if (error > 0) {
        y += y2 > y1 ? 1 : -1;
        error += 2 * dy - 2 * dx;
      } else {
        error += 2 * dy;
      }
    }
  } else {
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    int error = 2 * dx - dy;
    for (int y = y1, x = x1; y <= y2; ++y) {
      pixels.emplace_back(x, y);
      if (error > 0) {
        x += x2 > x1 ? 1 : -1;
        error += 2 * dx - 2 * dy;
      } else {
        error += 2 * dx;
      }
    }
  }
  return pixels;
}

void ExpectedLine(Screen& screen, int x1, int y1, int x2, int y2, std::uint8_t color) {
  for (const auto& [x, y] : ReferenceLine(x1, y1, x2, y2)) screen.Set(x, y, color);
}

void ExpectedRect(Screen& screen, int x1, int y1, int x2, int y2, std::uint8_t color) {
  // Both corners are inclusive; a rectangle whose second corner lies left of or above the first
  // draws nothing.
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) screen.Set(x, y, color);
  }
}

void ExpectedArt(Screen& screen, int x, int y, std::initializer_list<std::string_view> rows,
                 std::uint8_t color) {
  int row = 0;
  for (const std::string_view line : rows) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      // Any character other than '.' marks a pixel, row by row from (x, y).
      if (line[i] != '.') screen.Set(x + static_cast<int>(i), y + row, color);
    }
    ++row;
  }
}

Planes ReadPlanes() {
  Planes planes;
  const host::ega::VideoMemory& memory = host::ega::TheEgaAdapter().memory();
  for (int plane = 0; plane < 4; ++plane) {
    // All 64 KiB of each of the four planes, off-screen bytes included.
    planes[static_cast<std::size_t>(plane)].resize(0x10000);
    for (std::uint32_t offset = 0; offset < 0x10000; ++offset) {
      planes[static_cast<std::size_t>(plane)][offset] =
          memory.PlaneByte(plane, static_cast<std::uint16_t>(offset));
    }
  }
  return planes;
}

std::uint8_t CanaryByte(int plane, std::uint32_t offset) {
  // The value changes with both plane and offset, so a byte copied from elsewhere differs from it;
  // plane 0 offset 0 gives 0x5A, and plane 1 offset 1 gives 0x8D ^ 7 = 0x8A.
  return static_cast<std::uint8_t>((0x5A + 0x33 * plane) ^ (offset * 7));
}

void FillOffscreenCanary() {
  host::ega::VideoMemory& memory = host::ega::TheEgaAdapter().memory();
  for (int plane = 0; plane < 4; ++plane) {
    // Only the bytes past the displayed area get the pattern.
    for (std::uint32_t offset = kDisplayedBytes; offset < 0x10000; ++offset) {
      memory.SetPlaneByte(plane, static_cast<std::uint16_t>(offset), CanaryByte(plane, offset));
    }
  }
}

// Returns the first offset in [from, to) where any plane's byte differs from its canary, or -1
// when all match.
long FirstSpoiledCanary(std::uint32_t from, std::uint32_t to) {
  const host::ega::VideoMemory& memory = host::ega::TheEgaAdapter().memory();
  for (std::uint32_t offset = from; offset < to; ++offset) {
    for (int plane = 0; plane < 4; ++plane) {
      if (memory.PlaneByte(plane, static_cast<std::uint16_t>(offset)) !=
          CanaryByte(plane, offset)) {
        return static_cast<long>(offset);
      }
    }
  }
  return -1;
}

void EgaDriverTest::SetUp() {
  program_ = BootMachine();
  ega_ = std::make_unique<drivers::ega::EgaDriver>(MachineServices());
}

// Destroys the driver before the next test boots a fresh machine.
void EgaDriverTest::TearDown() { ega_.reset(); }

drivers::DriverResult CallDriver(drivers::DisplayDriver& driver, DriverFunction function,
                                 std::initializer_list<DriverArg> args) {
  return drivers::Dispatch(driver, static_cast<std::uint16_t>(function), std::data(args),
                           args.size());
}

drivers::DriverResult CallDriverWords(drivers::DisplayDriver& driver, DriverFunction function,
                                      std::initializer_list<int> words) {
  std::vector<DriverArg> args;
  for (const int word : words) args.push_back(Word(word));
  return drivers::Dispatch(driver, static_cast<std::uint16_t>(function), args.data(), args.size());
}

drivers::DriverResult EgaDriverTest::Call(DriverFunction function,
                                          std::initializer_list<DriverArg> args) {
  return CallDriver(driver(), function, args);
}

drivers::DriverResult EgaDriverTest::Words(DriverFunction function,
                                           std::initializer_list<int> words) {
  return CallDriverWords(driver(), function, words);
}

void EgaDriverTest::OpenScreen(std::uint16_t max_scale) {
  std::uint16_t segment = 0;
  // 0xEE, not 0, before the call, so the assert fails unless the driver wrote success.
  std::uint8_t status = 0xEE;
  Call(DriverFunction::kOpenGraphics, {Pointer(&segment), Word(max_scale), Pointer(&status)});
  ASSERT_EQ(status, 0);
  // Window 0..639 by 0..349, origin 0,0, scale 1 and colour 15.
  Words(DriverFunction::kSetWindow, {0, 0, 639, 349});
  Words(DriverFunction::kSetViewportOrigin, {0, 0});
  Words(DriverFunction::kSetScale, {1});
  Words(DriverFunction::kSetColor, {15});
  // The canary goes in after opening and set-up, so only writes from the test's later calls can
  // spoil it.
  FillOffscreenCanary();
}

void EgaDriverTest::ExpectScreen(const Screen& expected) {
  const Screen actual = ReadScreen();
  EXPECT_TRUE(actual == expected) << ScreenDifferences(expected, actual);
  // Runs after the pixel comparison, so a test also fails on a write outside the displayed rows
  // when the visible screen matches.
  EXPECT_EQ(FirstSpoiledCanary(), -1) << "a write beyond the displayed rows";
}

}  // namespace driver_testing
