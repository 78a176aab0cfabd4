// How the AT&T 6300 driver switches the display: mode 40h through the video
// BIOS at open, the mode found back at close, and no port written.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/att6300/att6300_adapter.h"
#include "host/memory_arena.h"
#include "host/screen/text_mode.h"
#include "host/video_output.h"
#include "tests/monochrome/monochrome_fixture.h"

namespace monochrome_testing {
namespace {

class Att6300Switch : public MonochromeDriverTest {
 protected:
  // Open passes pointers to segment and status and a max_scale word to kOpenGraphics, then returns
  // status. Status starts at 0xEE, so an open that never writes it fails the ASSERT_EQ against 0.
  std::uint8_t Open(std::uint16_t max_scale = 20) {
    std::uint8_t status = 0xEE;
    std::uint16_t segment = 0;
    Call(DriverFunction::kOpenGraphics, {Pointer(&segment), Word(max_scale), Pointer(&status)});
    return status;
  }
};

TEST_P(Att6300Switch, OpenSetsMode40hWhichClearsTheScreen) {
  std::uint8_t* window = geometry().Window();
  // The whole 64 KiB window is filled with 0x5A. The checks below can then tell that mode 40h
  // zeroes only the first 32 KiB (0x0000 to 0x7FFF) and leaves 0x8000 onward as it was.
  std::fill(window, window + 0x10000, std::uint8_t{0x5A});
  ASSERT_EQ(Open(), 0);
  // The one recorded event is the BIOS mode set, so the open writes no port directly.
  EXPECT_EQ(recorder_->events, (std::vector<Event>{BiosMode(0x40)})) << Describe(recorder_->events);
  EXPECT_TRUE(std::all_of(window, window + 0x8000, [](std::uint8_t b) { return b == 0; }));
  EXPECT_TRUE(
      std::all_of(window + 0x8000, window + 0x10000, [](std::uint8_t b) { return b == 0x5A; }));
  EXPECT_EQ(host::GetVideoMode(), 0x40);
  EXPECT_EQ(host::CurrentVideoOutput().context, &host::att6300::TheAtt6300Adapter());
  const host::Frame frame = host::RenderCurrentFrame();
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 400);
}

TEST_P(Att6300Switch, CloseSetsTheModeFoundAtOpen) {
  // Mode 7 is set before the open so that the close has a mode other than 3 to find and put back.
  host::SetVideoMode(7);
  ASSERT_EQ(Open(), 0);
  // Events from the open are dropped so that only what the close does is compared.
  recorder_->events.clear();
  Words(DriverFunction::kCloseGraphics);
  EXPECT_EQ(recorder_->events, (std::vector<Event>{BiosMode(7)})) << Describe(recorder_->events);
  EXPECT_TRUE(host::TextModeActive());
}

TEST_P(Att6300Switch, AFailedWorkBufferLeavesGraphicsOnUntilTheClose) {
  host::DosError error;
  // Taking the largest free arena block leaves no room for the WorkBuffer, so the open reports 8.
  // Mode 40h has already been set by then and stays on until the close, which sets the mode 3 the
  // machine booted in.
  host::ArenaAllocate(host::ArenaLargestFree(), error);
  ASSERT_EQ(error, host::DosError::kNone);
  EXPECT_EQ(Open(1), 8);
  EXPECT_EQ(host::GetVideoMode(), 0x40);
  Words(DriverFunction::kCloseGraphics);
  EXPECT_EQ(recorder_->events, (std::vector<Event>{BiosMode(0x40), BiosMode(3)}));
  EXPECT_TRUE(host::TextModeActive());
}

INSTANTIATE_TEST_SUITE_P(Card, Att6300Switch, ::testing::Values(Card::kAtt6300), CardName);

}  // namespace
}  // namespace monochrome_testing
