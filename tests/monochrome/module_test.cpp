// HERCDRV.DRV and ATT6300.DRV as the programs load them: bound through
// their entry with the host's services, drawing on the host's cards in the
// host's memory; a host without the driver's card gets no driver.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "drivers/att6300/att6300_driver.h"
#include "drivers/hercules/hercules_driver.h"
#include "host/att6300/att6300_adapter.h"
#include "host/data_paths.h"
#include "host/hercules/hercules_adapter.h"
#include "host/memory_arena.h"
#include "host/timer.h"
#include "host/video_output.h"
#include "shell/driver_loading.h"
#include "tests/monochrome/monochrome_fixture.h"

namespace monochrome_testing {
namespace {

// The block handed to the loader before the driver shrinks it: 2048 paragraphs of 16 bytes, so 32
// KiB. The first test requires each driver's resident size to be smaller than this.
constexpr std::uint16_t kDriverBlockParagraphs = 2048;

// The expectations for one card: the data file the loader searches for, the paragraph count the
// block must shrink to, and the adapter that must be the current video output once graphics are
// open.
struct ModuleCase {
  Card card;
  const char* file;
  std::uint16_t resident;
  const void* adapter;
};

// Any card other than kHercules gets the AT&T 6300 case.
ModuleCase CaseOf(Card card) {
  if (card == Card::kHercules) {
    return {card, "Racod\\HERCDRV.DRV", drivers::hercules::HerculesDriver::ResidentParagraphs(),
            &host::hercules::TheHerculesAdapter()};
  }
  return {card, "Racod\\ATT6300.DRV", drivers::att6300::Att6300Driver::ResidentParagraphs(),
          &host::att6300::TheAtt6300Adapter()};
}

class MonochromeModule : public ::testing::TestWithParam<Card> {
 protected:
  // The order matters. Booting sets up the arena and the adapters before the block is allocated,
  // and the block's segment is handed to the loader. Interface version 11 and a non-null
  // dispatcher show that the entry filled in the record.
  void SetUp() override {
    BootMachine();
    host::DosError error;
    block_ = host::ArenaAllocate(kDriverBlockParagraphs, error);
    ASSERT_EQ(error, host::DosError::kNone);
    ASSERT_EQ(shell::LoadDriverModule(CaseOf(GetParam()).file, block_, record_), 0);
    ASSERT_EQ(record_.DriverInterfaceVersion, 11);
    ASSERT_NE(record_.Dispatcher, nullptr);
  }
  void TearDown() override {
    // The guard stops a SetUp that ended at a failed ASSERT before the record was filled from
    // calling through a null dispatcher.
    if (record_.Dispatcher != nullptr) Call(DriverFunction::kCloseGraphics, {});
  }
  drivers::DriverResult Call(DriverFunction function, std::initializer_list<DriverArg> args) {
    // The dispatcher gets the function as a word, plus a pointer to the initializer list's array
    // and its count. That array lives to the end of the full expression, which covers the call.
    return record_.Dispatcher(static_cast<std::uint16_t>(function), std::data(args), args.size());
  }

  std::uint16_t block_ = 0;
  drivers::DriverEntryRecord record_;
};

TEST_P(MonochromeModule, ItKeepsWhatItNeedsOfItsBlockAndDrawsOnTheHostsCard) {
  const ModuleCase c = CaseOf(GetParam());
  // Loading has shrunk the 2048-paragraph block to exactly the driver's resident paragraphs.
  EXPECT_EQ(host::ArenaBlockSize(block_), c.resident);
  EXPECT_LT(c.resident, kDriverBlockParagraphs);

  std::uint16_t segment = 0;
  std::uint8_t status = 0xEE;
  // Status is preset to 0xEE, so a driver that never writes it fails the assertion. The segment
  // pointer receives the WorkBuffer's segment.
  Call(DriverFunction::kOpenGraphics, {Pointer(&segment), Word(20), Pointer(&status)});
  ASSERT_EQ(status, 0);
  // 1024 paragraphs × 16 bytes is 16384 bytes.
  EXPECT_EQ(host::ArenaBlockSize(segment), 1024);  // the WorkBuffer, in our memory
  EXPECT_EQ(host::CurrentVideoOutput().context, c.adapter);
  const CardGeometry& geometry = GeometryOf(GetParam());
  Call(DriverFunction::kSetWindow,
       {Word(0), Word(0), Word(geometry.width - 1), Word(geometry.height - 1)});
  Call(DriverFunction::kSetColor, {Word(0)});
  // Colour 0 still lights pixels. Drawing x 0 to 7 on row 5 fills the first byte of that row with
  // 0xFF.
  Call(DriverFunction::kDrawLine, {Word(0), Word(5), Word(7), Word(5)});
  EXPECT_EQ(geometry.Window()[geometry.RowStart(5)], 0xFF);
  // Our timer vector drives its countdown.
  Call(DriverFunction::kSetTimer, {Word(2)});
  // After one of the two ticks, the countdown reads 1.
  host::DeliverTicks(1);
  EXPECT_EQ(Call(DriverFunction::kGetTimer, {}).ax, 1);
  EXPECT_EQ(Call(DriverFunction::kGetWorkBuffer, {}).address, host::ArenaAddress(segment));
  EXPECT_EQ(Call(static_cast<DriverFunction>(46), {}).ax, 0);
  Call(DriverFunction::kCloseGraphics, {});
  // Closing brings back mode 3, which BootMachine set.
  EXPECT_EQ(host::GetVideoMode(), 3);
}

// The module is opened here by hand so that its entry can be called with services that lack both
// card buses.
TEST_P(MonochromeModule, AHostWithoutTheCardGetsAnUntouchedRecord) {
  const auto path = host::FindDataFile(CaseOf(GetParam()).file);
  ASSERT_TRUE(path.has_value());
  void* module = ::dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr);
  const auto entry =
      reinterpret_cast<drivers::DriverEntryFunction>(::dlsym(module, drivers::kDriverEntrySymbol));
  ASSERT_NE(entry, nullptr);
  drivers::HostServices services = shell::DriverHostServices(0);
  services.hercules = nullptr;
  services.att6300 = nullptr;
  drivers::DriverEntryRecord record;
  // The entry still returns 0, but it leaves the record's version at 0 and its dispatcher null.
  EXPECT_EQ(entry(&record, &services), 0);
  EXPECT_EQ(record.DriverInterfaceVersion, 0);
  EXPECT_EQ(record.Dispatcher, nullptr);
  // A null services pointer is also answered with 0.
  EXPECT_EQ(entry(&record, nullptr), 0);
  ::dlclose(module);
}

// Each test runs once per card, and CardName gives each run its name.
INSTANTIATE_TEST_SUITE_P(Cards, MonochromeModule,
                         ::testing::Values(Card::kHercules, Card::kAtt6300), CardName);

}  // namespace
}  // namespace monochrome_testing
