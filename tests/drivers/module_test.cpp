// EGADRV.DRV as the programs load it: bound through its entry with the
// host's services, drawing on the host's adapter in the host's memory, and
// drawing the test pattern that the golden picture holds.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/data_paths.h"
#include "host/memory_arena.h"
#include "host/png_file.h"
#include "host/timer.h"
#include "host/video_output.h"
#include "shell/driver_loading.h"
#include "tests/support/driver_fixture.h"
#include "tests/support/pictures.h"
#include "tests/support/test_pattern.h"

namespace {

using driver_testing::Pointer;
using driver_testing::Word;
using drivers::DriverFunction;

// 2048 paragraphs is a 32 KiB block, which the driver's entry is expected to shrink.
constexpr std::uint16_t kDriverBlockParagraphs = 2048;

class EgaModule : public ::testing::Test {
 protected:
  // Each test boots the machine, allocates the driver's block in the arena, and loads the module
  // into it. A test continues only if the module's record reports interface version 11 and a
  // dispatcher.
  void SetUp() override {
    driver_testing::BootMachine();
    host::DosError error;
    block_ = host::ArenaAllocate(kDriverBlockParagraphs, error);
    ASSERT_EQ(error, host::DosError::kNone);
    ASSERT_EQ(shell::LoadDriverModule("Racod\\EGADRV.DRV", block_, record_), 0);
    ASSERT_EQ(record_.DriverInterfaceVersion, 11);
    ASSERT_NE(record_.Dispatcher, nullptr);
  }
  // Closes graphics through the dispatcher after each test.
  void TearDown() override { Call(DriverFunction::kCloseGraphics, {}); }

  drivers::DriverResult Call(DriverFunction function,
                             std::initializer_list<drivers::DriverArg> args) {
    // Hands the driver a pointer to the argument array together with its count.
    return record_.Dispatcher(static_cast<std::uint16_t>(function), std::data(args), args.size());
  }
  std::uint8_t Open(std::uint16_t* segment) {
    // Starts at 0xEE so the test fails unless the driver writes status 0.
    std::uint8_t status = 0xEE;
    Call(DriverFunction::kOpenGraphics, {Pointer(segment), Word(20), Pointer(&status)});
    return status;
  }

  std::uint16_t block_ = 0;
  drivers::DriverEntryRecord record_;
};

TEST_F(EgaModule, TheEntryShrinksItsBlockToWhatTheDriverKeeps) {
  const std::uint16_t kept = host::ArenaBlockSize(block_);
  EXPECT_EQ(kept, drivers::ega::EgaDriver::ResidentParagraphs());
  // The block kept is the driver's resident size, smaller than the 2048 paragraphs it was given.
  EXPECT_LT(kept, kDriverBlockParagraphs);
}

TEST_F(EgaModule, ItDrawsOnTheHostsAdapterInTheHostsMemory) {
  std::uint16_t segment = 0;
  ASSERT_EQ(Open(&segment), 0);
  // 1024 paragraphs is 16384 bytes, the work buffer's size.
  EXPECT_EQ(host::ArenaBlockSize(segment), 1024);  // the WorkBuffer, in our memory
  EXPECT_EQ(host::GetVideoMode(), 0x10);           // our video BIOS
  EXPECT_EQ(host::CurrentVideoOutput().context, &host::ega::TheEgaAdapter());
  Call(DriverFunction::kSetWindow, {Word(0), Word(0), Word(639), Word(349)});
  Call(DriverFunction::kSetColor, {Word(12)});
  Call(DriverFunction::kDrawLine, {Word(0), Word(5), Word(7), Word(5)});
  const host::ega::VideoMemory& memory = host::ega::TheEgaAdapter().memory();
  // Colour 12 is binary 1100, planes 2 and 3. Row 5 starts at byte 5 × 80 = 400, and x 0-7 fill
  // that byte.
  EXPECT_EQ(memory.PlaneByte(2, 400), 0xFF);
  EXPECT_EQ(memory.PlaneByte(3, 400), 0xFF);
  EXPECT_EQ(memory.PlaneByte(0, 400), 0x00);
  // Our timer vector drives its countdown.
  Call(DriverFunction::kSetTimer, {Word(2)});
  host::DeliverTicks(1);
  // One delivered tick brings the count set to 2 down to 1.
  EXPECT_EQ(Call(DriverFunction::kGetTimer, {}).ax, 1);
  EXPECT_EQ(Call(DriverFunction::kGetWorkBuffer, {}).address, host::ArenaAddress(segment));
  EXPECT_EQ(Call(static_cast<DriverFunction>(46), {}).ax, 0);
}

TEST_F(EgaModule, AHostWithoutServicesGetsAnUntouchedRecord) {
  const auto path = host::FindDataFile("Racod\\EGADRV.DRV");
  ASSERT_TRUE(path.has_value());
  void* module = ::dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr);
  const auto entry =
      reinterpret_cast<drivers::DriverEntryFunction>(::dlsym(module, drivers::kDriverEntrySymbol));
  ASSERT_NE(entry, nullptr);
  drivers::DriverEntryRecord record;
  // With no host services the entry returns 0, and the record keeps its defaults: version 0 and no
  // dispatcher.
  EXPECT_EQ(entry(&record, nullptr), 0);
  EXPECT_EQ(record.DriverInterfaceVersion, 0);
  EXPECT_EQ(record.Dispatcher, nullptr);
  ::dlclose(module);
}

// The golden picture is regenerated only on request, by
// scripts/update-e2e-goldens.sh (RACOD_UPDATE_GOLDENS=1).
TEST_F(EgaModule, TestPatternMatchesTheGoldenPicture) {
  std::uint16_t segment = 0;
  ASSERT_EQ(Open(&segment), 0);
  // Wraps each int as a Word argument and ignores the driver's result.
  const auto call = [this](DriverFunction f, std::initializer_list<int> words) {
    std::vector<drivers::DriverArg> args;
    for (const int w : words) args.push_back(Word(w));
    record_.Dispatcher(static_cast<std::uint16_t>(f), args.data(), args.size());
  };
  call(DriverFunction::kSetWindow, {0, 0, 639, 349});
  call(DriverFunction::kSetViewportOrigin, {0, 0});
  call(DriverFunction::kSetScale, {1});
  driver_testing::DrawTestPattern(record_.Dispatcher);
  const host::Frame frame = host::RenderCurrentFrame();
  const std::string golden = std::string(RACOD_DRIVER_GOLDEN_DIR) + "/test_pattern.png";
  // When goldens are being updated, CheckGolden must return an empty message, and the test then
  // ends as skipped without comparing.
  if (testing_support::UpdatingGoldens()) {
    ASSERT_EQ(testing_support::CheckGolden(frame, golden), "");
    GTEST_SKIP() << "updated " << golden;
  }
  const std::optional<host::Frame> expected = host::ReadPng(golden);
  ASSERT_TRUE(expected.has_value()) << "missing " << golden;
  ASSERT_EQ(expected->width, frame.width);
  ASSERT_EQ(expected->height, frame.height);
  if (expected->pixels != frame.pixels) {
    // On any mismatch the drawn frame is written to the working directory. The test then fails
    // with the count of differing pixels.
    host::WritePng("test_pattern.actual.png", frame);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < frame.pixels.size(); ++i)
      differing += frame.pixels[i] != expected->pixels[i];
    FAIL() << differing << " pixels differ from " << golden
           << "; the picture drawn is in test_pattern.actual.png";
  }
}

}  // namespace
