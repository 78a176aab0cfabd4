// The machine a driver test draws on, and ways to look at what was drawn.
//
// Each test boots the emulated memory afresh (the program keeps a small
// block, as it does after start-up), installs the EGA, registers a text mode
// to return to and clears the tick vector. The driver under test is the EGA
// driver built from the drivers' sources and called through the same
// dispatcher table the module uses.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/common/dispatcher.h"
#include "drivers/common/host_services.h"
#include "drivers/ega/ega_driver.h"
#include "host/ega/ega_adapter.h"

namespace driver_testing {

using drivers::DriverArg;
using drivers::DriverFunction;

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 350;
inline constexpr std::uint16_t kDisplayedBytes = 28000;
inline constexpr std::uint8_t kTextMode = 3;

// A span of emulated memory, [begin, end) in linear bytes.
struct MemoryRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool Holds(std::size_t i) const { return i >= begin && i < end; }
};
// What a driver may write besides its adapter: its WorkBuffer and ScaleTable
// blocks, when it has them.
std::vector<MemoryRange> DriverOwnedMemory(const drivers::DisplayDriver& driver);

DriverArg Word(int value);
DriverArg Pointer(const void* address);
// A length-prefixed text.
std::vector<std::uint8_t> Counted(std::string_view text);

// A driver function called through the dispatcher table, as the programs
// call it: with arguments, or with words alone.
drivers::DriverResult CallDriver(drivers::DisplayDriver& driver, DriverFunction function,
                                 std::initializer_list<DriverArg> args);
drivers::DriverResult CallDriverWords(drivers::DisplayDriver& driver, DriverFunction function,
                                      std::initializer_list<int> words);

// Boots memory (the program keeps `program_paragraphs`), installs the EGA,
// registers the text mode and selects it, empties the tick vector. Returns
// the program's block.
std::uint16_t BootMachine(std::uint16_t program_paragraphs = 0x1000);
// The host's functions as the loader hands them to a driver.
drivers::HostServices MachineServices(std::uint16_t driver_block = 0);

// The colour of every visible pixel, read from the planes.
struct Screen {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kWidth * kHeight, 0);

  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
  void Set(int x, int y, std::uint8_t color) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
      pixels[static_cast<std::size_t>(y * kWidth + x)] = color;
    }
  }
  bool operator==(const Screen&) const = default;
};

Screen ReadScreen();
// Where two screens differ: a count, the first pixels and a picture of the
// neighbourhood of the first difference (expected / actual).
std::string ScreenDifferences(const Screen& expected, const Screen& actual);

// Expected pictures drawn the plain way.
void ExpectedPixels(Screen& screen, std::initializer_list<std::pair<int, int>> pixels,
                    std::uint8_t color);
// Bresenham as the raster rule states it, every pixel from end to end.
std::vector<std::pair<int, int>> ReferenceLine(int x1, int y1, int x2, int y2);
void ExpectedLine(Screen& screen, int x1, int y1, int x2, int y2, std::uint8_t color);
void ExpectedRect(Screen& screen, int x1, int y1, int x2, int y2, std::uint8_t color);
// A picture given as rows of characters: '.' leaves the pixel, any other
// character sets it to `color`.
void ExpectedArt(Screen& screen, int x, int y, std::initializer_list<std::string_view> rows,
                 std::uint8_t color);

// All four planes, whole.
using Planes = std::array<std::vector<std::uint8_t>, 4>;
Planes ReadPlanes();
// Distinct values in every plane beyond the displayed rows, so a write
// there (or a swapped plane) shows.
std::uint8_t CanaryByte(int plane, std::uint32_t offset);
void FillOffscreenCanary();
// The first offset at or after `from` where a plane lost its canary, or -1.
long FirstSpoiledCanary(std::uint32_t from = kDisplayedBytes, std::uint32_t to = 0x10000);

class EgaDriverTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  drivers::DriverResult Call(DriverFunction function, std::initializer_list<DriverArg> args = {});
  drivers::DriverResult Words(DriverFunction function, std::initializer_list<int> words = {});
  // OpenGraphics, the whole screen as the window at scale 1, colour 15,
  // canaries beyond the displayed rows.
  void OpenScreen(std::uint16_t max_scale = 20);
  void ExpectScreen(const Screen& expected);

  drivers::DisplayDriver& driver() { return ega_->driver(); }

  std::uint16_t program_ = 0;
  std::unique_ptr<drivers::ega::EgaDriver> ega_;
};

}  // namespace driver_testing
