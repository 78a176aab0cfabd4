// The machine the monochrome driver tests draw on, and ways to look at it.
//
// Each test boots the emulated memory afresh, puts the three adapters in
// the machine (the EGA, the Hercules card, the AT&T 6300), registers the
// video BIOS's text modes and selects mode 3. A driver under test gets the
// host's services, with its card's bus and the video BIOS mode switch
// wrapped so that every port written and every mode set is recorded in
// order. Pictures are read from the card's memory with the layout worked
// out here, independently of the driver's RowOffsetTable.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "drivers/common/dispatcher.h"
#include "drivers/common/host_services.h"
#include "host/ega/adapter_bus.h"
#include "tests/support/driver_fixture.h"

namespace monochrome_testing {

using drivers::DriverArg;
using drivers::DriverFunction;

enum class Card { kHercules, kAtt6300 };
void PrintTo(Card card, std::ostream* out);

struct CardGeometry {
  Card card;
  const char* name;
  int width;
  int height;
  int bytes_per_row;
  std::uint16_t segment;
  int largest_saved_rows;  // full-width rows of the 16384-byte WorkBuffer

  int rows_per_bank() const { return (height + 3) / 4; }
  // Row y begins at 2000h * (y mod 4) + bytes_per_row * floor(y / 4).
  std::uint16_t RowStart(int y) const {
    return static_cast<std::uint16_t>(0x2000 * (y % 4) + bytes_per_row * (y / 4));
  }
  // Whether a byte of the card's 64 KiB window is shown on the screen.
  bool Displayed(std::uint32_t offset) const {
    return offset < 0x8000 && static_cast<int>(offset & 0x1FFF) < rows_per_bank() * bytes_per_row;
  }
  std::uint8_t* Window() const;  // the 64 KiB from the card's segment on
};

const CardGeometry& GeometryOf(Card card);
std::string CardName(const ::testing::TestParamInfo<Card>& info);

// Boots memory (the program keeps `program_paragraphs`), installs the
// adapters and the text modes, selects mode 3, empties the tick vector and
// sets the monitor to white. Returns the program's block.
std::uint16_t BootMachine(std::uint16_t program_paragraphs = 0x1000);

// What a driver did to the machine beside drawing: a port written on its
// card, or a video mode set through the BIOS.
struct Event {
  enum class Kind { kPort, kBiosMode } kind;
  std::uint16_t port;  // 0 for a BIOS mode
  std::uint8_t value;
  bool operator==(const Event&) const = default;
};
Event Port(std::uint16_t port, std::uint8_t value);
Event BiosMode(std::uint8_t mode);
std::string Describe(const std::vector<Event>& events);

// The host's services with the cards' buses and the BIOS mode switch
// recording into `events`. One recorder at a time.
class EventRecorder {
 public:
  EventRecorder();
  ~EventRecorder();
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  drivers::HostServices Services(std::uint16_t driver_block = 0) const;
  std::vector<Event> events;

 private:
  struct Wrapped {
    host::AdapterBus bus;
    const host::AdapterBus* inner = nullptr;
    EventRecorder* recorder = nullptr;
  };
  Wrapped hercules_;
  Wrapped att6300_;
  static void RecordPort(void* context, std::uint16_t port, std::uint8_t value);
  static std::uint8_t ForwardPortIn(void* context, std::uint16_t port);
  static std::uint8_t ForwardRead(void* context, std::uint16_t offset);
  static void ForwardWrite(void* context, std::uint16_t offset, std::uint8_t value);
  static void ForwardReadWrite(void* context, std::uint16_t offset, std::uint8_t value);
  static void ForwardReadWriteRun(void* context, std::uint16_t offset, std::uint8_t value,
                                  std::uint16_t count);
  static void ForwardReadWriteBytes(void* context, std::uint16_t offset, const std::uint8_t* values,
                                    std::uint16_t count);
  static void ForwardCopy(void* context, std::uint16_t destination, std::uint16_t source,
                          std::uint16_t count);
  static void ForwardReadBytes(void* context, std::uint16_t offset, std::uint8_t* destination,
                               std::uint16_t count);
  static bool RecordMode(std::uint8_t mode);
  void Wrap(Wrapped& wrapped, const host::AdapterBus& inner);
};

// One bit a pixel: which pixels are lit.
struct Bits {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> lit;

  Bits() = default;
  Bits(int w, int h) : width(w), height(h), lit(static_cast<std::size_t>(w * h), 0) {}
  bool At(int x, int y) const { return lit[static_cast<std::size_t>(y * width + x)] != 0; }
  void Set(int x, int y, bool on = true) {
    if (x >= 0 && x < width && y >= 0 && y < height) {
      lit[static_cast<std::size_t>(y * width + x)] = on ? 1 : 0;
    }
  }
  void Rect(int x1, int y1, int x2, int y2, bool on = true) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) Set(x, y, on);
    }
  }
  bool operator==(const Bits&) const = default;
};
// The lit pixels of the card's page as the screen shows them.
Bits ReadBits(const CardGeometry& geometry);
// Where two pictures differ: a count, the first pixels, and the
// neighbourhood of the first difference (expected | actual).
std::string BitsDifferences(const Bits& expected, const Bits& actual);

// The argument helpers of the EGA driver tests serve here too.
using driver_testing::Counted;
using driver_testing::Pointer;
using driver_testing::Word;

// A driver of either card, built from the drivers' sources and called
// through the same dispatcher table the modules use.
class MonochromeDriverTest : public ::testing::TestWithParam<Card> {
 protected:
  void SetUp() override;
  void TearDown() override;

  const CardGeometry& geometry() const { return GeometryOf(GetParam()); }
  drivers::DisplayDriver& driver();

  drivers::DriverResult Call(DriverFunction function, std::initializer_list<DriverArg> args = {});
  drivers::DriverResult Words(DriverFunction function, std::initializer_list<int> words = {});
  void Text(const std::string& text, int x, int y);
  // OpenGraphics (expected to succeed), the whole screen as the window at
  // scale 1, colour 15, canaries in every byte the screen does not show.
  void OpenScreen(std::uint16_t max_scale = 20);
  void ExpectScreen(const Bits& expected);

  // Every byte of the card's window that is not shown, and the 32 KiB
  // beyond the card's page, get a distinct value; the first offset that
  // lost it, or -1.
  void FillCanary();
  long FirstSpoiledCanary() const;

  std::uint16_t program_ = 0;
  std::unique_ptr<EventRecorder> recorder_;

 private:
  struct Drivers;
  std::shared_ptr<Drivers> drivers_;
};

}  // namespace monochrome_testing
