/*
 * Boots the host machine, then builds the selected card's driver in-process with host services
 * whose card buses are wrapped so that every port write is recorded before being forwarded, and
 * whose video mode setter records each BIOS mode. The driver draws into the card's memory, where a
 * per-card geometry gives its segment, row layout and limits. ReadBits turns that memory back into
 * pixels, and canary bytes placed in every undisplayed offset of the 64 KiB window after opening
 * catch stray writes. Drivers and recorder are torn down in the reverse of their construction,
 * because the services point into the recorder.
 */
#include "tests/monochrome/monochrome_fixture.h"

#include <algorithm>
#include <sstream>

#include "drivers/att6300/att6300_driver.h"
#include "drivers/hercules/hercules_driver.h"
#include "host/att6300/att6300_adapter.h"
#include "host/ega/ega_adapter.h"
#include "host/hercules/hercules_adapter.h"
#include "host/hercules/monochrome_monitor.h"
#include "host/memory_arena.h"
#include "host/screen/text_mode.h"
#include "host/timer.h"
#include "host/video_output.h"
#include "shell/driver_loading.h"
#include "tests/support/pixel_differences.h"

namespace monochrome_testing {
namespace {

// The fields are card, name, width, height, bytes per row, segment and largest saved rows. Width
// is bytes per row times 8: 90*8 = 720 and 80*8 = 640.
constexpr CardGeometry kHercules = {Card::kHercules, "Hercules", 720, 348, 90, 0xB000, 182};
constexpr CardGeometry kAtt6300 = {Card::kAtt6300, "Att6300", 640, 400, 80, 0xB800, 204};

// RecordMode is a plain function pointer with no context, so it reaches the live recorder through
// this. The newest recorder sets it, and a destructor clears it only if it still points to that
// recorder.
EventRecorder* g_recorder = nullptr;

// The byte changes with the offset, so a canary copied to another offset is also caught. Offset 0
// gives 0xA5, and offset 1 gives 0xA5^13 = 0xA8.
std::uint8_t CanaryByte(std::uint32_t offset) {
  return static_cast<std::uint8_t>(0xA5 ^ (offset * 13) ^ (offset >> 8));
}

}  // namespace

std::uint8_t* CardGeometry::Window() const { return host::ArenaAddress(segment); }

// Any card other than kHercules gets the AT&T geometry.
const CardGeometry& GeometryOf(Card card) { return card == Card::kHercules ? kHercules : kAtt6300; }

void PrintTo(Card card, std::ostream* out) { *out << GeometryOf(card).name; }

std::string CardName(const ::testing::TestParamInfo<Card>& info) {
  return GeometryOf(info.param).name;
}

// The program's block is resized to program_paragraphs before the adapters and modes are
// installed. The machine ends in text mode 3, with an empty tick vector and white monochrome.
std::uint16_t BootMachine(std::uint16_t program_paragraphs) {
  const std::uint16_t program = host::BootArena();
  host::DosError error;
  host::ArenaResize(program, program_paragraphs, error);
  host::InstallEgaAdapter();
  host::InstallHerculesAdapter();
  host::InstallAtt6300Adapter();
  host::RegisterTextModes();
  host::SetVideoMode(3);
  host::SetTickVector({});
  host::SetMonochromeColour(host::MonochromeColour::kWhite);
  return program;
}

Event Port(std::uint16_t port, std::uint8_t value) { return {Event::Kind::kPort, port, value}; }
Event BiosMode(std::uint8_t mode) { return {Event::Kind::kBiosMode, 0, mode}; }

// Values are printed in uppercase hex. Port 0x10 written with 0x2 reads "10h<-2h ", and a mode set
// reads "mode 3h ".
std::string Describe(const std::vector<Event>& events) {
  std::ostringstream out;
  out << std::hex << std::uppercase;
  for (const Event& event : events) {
    if (event.kind == Event::Kind::kPort) {
      out << event.port << "h<-" << int{event.value} << "h ";
    } else {
      out << "mode " << int{event.value} << "h ";
    }
  }
  return out.str();
}

EventRecorder::EventRecorder() {
  Wrap(hercules_, host::HerculesAdapterBus());
  Wrap(att6300_, host::Att6300AdapterBus());
  g_recorder = this;
}

EventRecorder::~EventRecorder() {
  if (g_recorder == this) g_recorder = nullptr;
}

// The new bus's context is the Wrapped itself, so a Wrapped must stay in place once it is wrapped.
// Only port_out records; every other entry forwards to the inner bus, which must outlive the
// recorder.
void EventRecorder::Wrap(Wrapped& wrapped, const host::AdapterBus& inner) {
  wrapped.inner = &inner;
  wrapped.recorder = this;
  wrapped.bus = host::AdapterBus{
      &wrapped,         RecordPort,          ForwardPortIn,         ForwardRead, ForwardWrite,
      ForwardReadWrite, ForwardReadWriteRun, ForwardReadWriteBytes, ForwardCopy, ForwardReadBytes};
}

// The shell's services are kept apart from three replacements: both card buses become the
// recording wrappers, and mode setting goes through RecordMode.
drivers::HostServices EventRecorder::Services(std::uint16_t driver_block) const {
  drivers::HostServices services = shell::DriverHostServices(driver_block);
  services.hercules = &hercules_.bus;
  services.att6300 = &att6300_.bus;
  services.set_video_mode = RecordMode;
  return services;
}

// The event is recorded before it is forwarded, so the events list the writes in the order the
// driver made them.
void EventRecorder::RecordPort(void* context, std::uint16_t port, std::uint8_t value) {
  auto& wrapped = *static_cast<Wrapped*>(context);
  wrapped.recorder->events.push_back(Port(port, value));
  wrapped.inner->port_out(wrapped.inner->context, port, value);
}
std::uint8_t EventRecorder::ForwardPortIn(void* context, std::uint16_t port) {
  const host::AdapterBus& inner = *static_cast<Wrapped*>(context)->inner;
  return inner.port_in(inner.context, port);
}
std::uint8_t EventRecorder::ForwardRead(void* context, std::uint16_t offset) {
  const host::AdapterBus& inner = *static_cast<Wrapped*>(context)->inner;
  return inner.read(inner.context, offset);
}
void EventRecorder::ForwardWrite(void* context, std::uint16_t offset, std::uint8_t value) {
  const host::AdapterBus& inner = *static_cast<Wrapped*>(context)->inner;
  inner.write(inner.context, offset, value);
}
void EventRecorder::ForwardReadWrite(void* context, std::uint16_t offset, std::uint8_t value) {
  const host::AdapterBus& inner = *static_cast<Wrapped*>(context)->inner;
  inner.read_write(inner.context, offset, value);
}
void EventRecorder::ForwardReadWriteRun(void* context, std::uint16_t offset, std::uint8_t value,
                                        std::uint16_t count) {
  const host::AdapterBus& inner = *static_cast<Wrapped*>(context)->inner;
  inner.read_write_run(inner.context, offset, value, count);
}
void EventRecorder::ForwardReadWriteBytes(void* context, std::uint16_t offset,
                                          const std::uint8_t* values, std::uint16_t count) {
  const host::AdapterBus& inner = *static_cast<Wrapped*>(context)->inner;
  inner.read_write_bytes(inner.context, offset, values, count);
}
void EventRecorder::ForwardCopy(void* context, std::uint16_t destination, std::uint16_t source,
                                std::uint16_t count) {
  const host::AdapterBus& inner = *static_cast<Wrapped*>(context)->inner;
  inner.copy(inner.context, destination, source, count);
}
void EventRecorder::ForwardReadBytes(void* context, std::uint16_t offset, std::uint8_t* destination,
                                     std::uint16_t count) {
  const host::AdapterBus& inner = *static_cast<Wrapped*>(context)->inner;
  inner.read_bytes(inner.context, offset, destination, count);
}

// The mode is recorded only while a recorder is alive, and the host's result is always passed
// back.
bool EventRecorder::RecordMode(std::uint8_t mode) {
  if (g_recorder != nullptr) g_recorder->events.push_back(BiosMode(mode));
  return host::SetVideoMode(mode);
}

// Pixel x sits in byte x/8 of its row, with mask 0x80>>(x%8). So x 13 is byte 1, mask 0x04.
Bits ReadBits(const CardGeometry& geometry) {
  Bits bits(geometry.width, geometry.height);
  const std::uint8_t* window = geometry.Window();
  for (int y = 0; y < geometry.height; ++y) {
    const std::uint8_t* row = window + geometry.RowStart(y);
    for (int x = 0; x < geometry.width; ++x) bits.Set(x, y, (row[x / 8] & (0x80 >> (x % 8))) != 0);
  }
  return bits;
}

std::string BitsDifferences(const Bits& expected, const Bits& actual) {
  if (expected.width != actual.width || expected.height != actual.height) {
    return "the pictures differ in size";
  }
  return test_support::PixelDifferences(expected, actual, expected.width, expected.height,
                                        [](bool lit) { return lit ? '#' : '.'; });
}

struct MonochromeDriverTest::Drivers {
  std::unique_ptr<drivers::hercules::HerculesDriver> hercules;
  std::unique_ptr<drivers::att6300::Att6300Driver> att6300;
};

// The recorder must exist before the driver, because the driver's services point at its wrapped
// buses. Only the parameter's card gets a driver.
void MonochromeDriverTest::SetUp() {
  program_ = BootMachine();
  recorder_ = std::make_unique<EventRecorder>();
  drivers_ = std::make_shared<Drivers>();
  if (GetParam() == Card::kHercules) {
    drivers_->hercules = std::make_unique<drivers::hercules::HerculesDriver>(recorder_->Services());
  } else {
    drivers_->att6300 = std::make_unique<drivers::att6300::Att6300Driver>(recorder_->Services());
  }
}

// The driver is reset first, because its services still point into the recorder.
void MonochromeDriverTest::TearDown() {
  drivers_.reset();
  recorder_.reset();
}

// Which of the two pointers is set decides which driver is used.
drivers::DisplayDriver& MonochromeDriverTest::driver() {
  return drivers_->hercules ? drivers_->hercules->driver() : drivers_->att6300->driver();
}

drivers::DriverResult MonochromeDriverTest::Call(DriverFunction function,
                                                 std::initializer_list<DriverArg> args) {
  return driver_testing::CallDriver(driver(), function, args);
}

drivers::DriverResult MonochromeDriverTest::Words(DriverFunction function,
                                                  std::initializer_list<int> words) {
  return driver_testing::CallDriverWords(driver(), function, words);
}

void MonochromeDriverTest::Text(const std::string& text, int x, int y) {
  const std::vector<std::uint8_t> counted = Counted(text);
  Call(DriverFunction::kDrawText, {Pointer(counted.data()), Word(x), Word(y)});
}

// Status is preset to 0xEE, so an open that never reports fails. The canaries are filled last,
// after the open and the setup calls have written to the window.
void MonochromeDriverTest::OpenScreen(std::uint16_t max_scale) {
  std::uint16_t segment = 0;
  std::uint8_t status = 0xEE;
  Call(DriverFunction::kOpenGraphics, {Pointer(&segment), Word(max_scale), Pointer(&status)});
  ASSERT_EQ(status, 0);
  Words(DriverFunction::kSetWindow, {0, 0, geometry().width - 1, geometry().height - 1});
  Words(DriverFunction::kSetViewportOrigin, {0, 0});
  Words(DriverFunction::kSetScale, {1});
  Words(DriverFunction::kSetColor, {15});
  FillCanary();
}

void MonochromeDriverTest::ExpectScreen(const Bits& expected) {
  const Bits actual = ReadBits(geometry());
  EXPECT_TRUE(actual == expected) << BitsDifferences(expected, actual);
  EXPECT_EQ(FirstSpoiledCanary(), -1) << "a write to a byte the screen does not show";
}

// All 0x10000 offsets from the segment are covered, so stray writes beyond the displayed bytes are
// caught anywhere in the 64 KiB window.
void MonochromeDriverTest::FillCanary() {
  std::uint8_t* window = geometry().Window();
  for (std::uint32_t offset = 0; offset < 0x10000; ++offset) {
    if (!geometry().Displayed(offset)) window[offset] = CanaryByte(offset);
  }
}

// Returns the first undisplayed offset whose byte differs from its canary, or -1 if none does.
long MonochromeDriverTest::FirstSpoiledCanary() const {
  const std::uint8_t* window = geometry().Window();
  for (std::uint32_t offset = 0; offset < 0x10000; ++offset) {
    if (!geometry().Displayed(offset) && window[offset] != CanaryByte(offset)) {
      return static_cast<long>(offset);
    }
  }
  return -1;
}

}  // namespace monochrome_testing
