// How the Hercules driver switches the card: the ports it writes at open
// and close and in what order, page 0 cleared, the text put back by hand
// unless the card was found in monochrome text, and the video left off
// when the WorkBuffer cannot be had.
#include <gtest/gtest.h>

#include <algorithm>

#include "drivers/hercules/hercules_registers.h"
#include "host/hercules/hercules_adapter.h"
#include "host/memory_arena.h"
#include "host/screen/text_mode.h"
#include "host/video_output.h"
#include "tests/monochrome/monochrome_fixture.h"

namespace monochrome_testing {
namespace {

using drivers::hercules::kGraphicsCrtcValues;
using drivers::hercules::kTextCrtcValues;

std::vector<Event> OpenEvents() {
  std::vector<Event> events = {Port(0x3B8, 0x02), Port(0x3BF, 0x01)};
  for (std::size_t r = 0; r < kGraphicsCrtcValues.size(); ++r) {
    events.push_back(Port(0x3B4, static_cast<std::uint8_t>(r)));
    events.push_back(Port(0x3B5, kGraphicsCrtcValues[r]));
  }
  events.push_back(Port(0x3B8, 0x0A));
  return events;
}

class HerculesSwitch : public MonochromeDriverTest {
 protected:
  std::uint8_t Open(std::uint16_t max_scale = 20) {
    std::uint8_t status = 0xEE;
    std::uint16_t segment = 0;
    Call(DriverFunction::kOpenGraphics, {Pointer(&segment), Word(max_scale), Pointer(&status)});
    return status;
  }
  // Garbage in both pages, so that what is cleared and what is left shows.
  void Scribble() {
    std::uint8_t* window = geometry().Window();
    for (std::uint32_t offset = 0; offset < 0x10000; ++offset) {
      window[offset] = static_cast<std::uint8_t>(offset * 7 + 3);
    }
  }
};

TEST_P(HerculesSwitch, OpenProgramsGraphicsWithTheVideoOffThenClearsPageZero) {
  Scribble();
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(recorder_->events, OpenEvents()) << Describe(recorder_->events);
  const std::uint8_t* window = geometry().Window();
  EXPECT_TRUE(std::all_of(window, window + 0x8000, [](std::uint8_t b) { return b == 0; }));
  for (std::uint32_t offset = 0x8000; offset < 0x10000; ++offset) {
    ASSERT_EQ(window[offset], static_cast<std::uint8_t>(offset * 7 + 3)) << offset;
  }
  // The card shows graphics, and the screen shows the card.
  const host::hercules::HerculesAdapter& card = host::hercules::TheHerculesAdapter();
  EXPECT_EQ(card.display().picture, host::hercules::Picture::kGraphics);
  for (int r = 0; r < 12; ++r) EXPECT_EQ(card.crtc().Register(r), kGraphicsCrtcValues[r]) << r;
  EXPECT_EQ(host::CurrentVideoOutput().context, &card);
  const host::Frame frame = host::RenderCurrentFrame();
  EXPECT_EQ(frame.width, 720);
  EXPECT_EQ(frame.height, 348);
  EXPECT_EQ(host::GetVideoMode(), 3);  // no BIOS mode was set
}

TEST_P(HerculesSwitch, CloseFromColourTextPutsTheTextBackByHandBeforeTheBios) {
  ASSERT_EQ(Open(), 0);
  Words(DriverFunction::kSetWindow, {0, 0, 719, 347});
  Words(DriverFunction::kFillRect, {0, 0, 719, 347});
  recorder_->events.clear();
  Words(DriverFunction::kCloseGraphics);
  std::vector<Event> expected = {Port(0x3B8, 0x02), Port(0x3B8, 0x01)};
  for (std::size_t r = 0; r < kTextCrtcValues.size(); ++r) {
    expected.push_back(Port(0x3B4, static_cast<std::uint8_t>(r)));
    expected.push_back(Port(0x3B5, kTextCrtcValues[r]));
  }
  expected.push_back(Port(0x3B8, 0x29));
  expected.push_back(Port(0x3B9, 0x00));
  expected.push_back(BiosMode(3));
  EXPECT_EQ(recorder_->events, expected) << Describe(recorder_->events);
  // 2048 blank cells, the rest of the page as the graphics left it.
  const std::uint8_t* window = geometry().Window();
  for (int i = 0; i < 4096; i += 2) {
    ASSERT_EQ(window[i], 0x20) << i;
    ASSERT_EQ(window[i + 1], 0x07) << i;
  }
  EXPECT_EQ(window[0x1000], 0xFF);
  EXPECT_EQ(window[0x7E95], 0xFF);
  EXPECT_TRUE(host::TextModeActive());
  EXPECT_EQ(host::GetVideoMode(), 3);
}

TEST_P(HerculesSwitch, CloseFromMonochromeTextLeavesTheTextToTheBios) {
  host::SetVideoMode(7);
  ASSERT_EQ(Open(), 0);
  recorder_->events.clear();
  Words(DriverFunction::kCloseGraphics);
  EXPECT_EQ(recorder_->events, (std::vector<Event>{Port(0x3B8, 0x02), BiosMode(7)}))
      << Describe(recorder_->events);
  EXPECT_EQ(host::GetVideoMode(), 7);
  EXPECT_TRUE(host::TextModeActive());
}

// Without memory for the WorkBuffer the open reports the DOS error with the
// card in graphics and its video still off; the host's close then puts the
// text back.
TEST_P(HerculesSwitch, AFailedWorkBufferLeavesTheVideoOff) {
  host::DosError error;
  host::ArenaAllocate(host::ArenaLargestFree(), error);
  ASSERT_EQ(error, host::DosError::kNone);
  EXPECT_EQ(Open(1), 8);
  std::vector<Event> expected = OpenEvents();
  expected.pop_back();  // no 3B8h <- 0Ah
  EXPECT_EQ(recorder_->events, expected) << Describe(recorder_->events);
  // The card shows black and has not taken the screen.
  const host::hercules::HerculesAdapter& card = host::hercules::TheHerculesAdapter();
  EXPECT_EQ(card.display().picture, host::hercules::Picture::kBlack);
  host::Frame frame;
  card.Render(frame);
  EXPECT_EQ(frame.width, 720);
  EXPECT_TRUE(std::all_of(frame.pixels.begin(), frame.pixels.end(),
                          [](std::uint32_t p) { return p == 0; }));
  EXPECT_NE(host::CurrentVideoOutput().context, &card);
  Words(DriverFunction::kCloseGraphics);
  EXPECT_EQ(recorder_->events.back(), BiosMode(3));
  EXPECT_TRUE(host::TextModeActive());
}

TEST_P(HerculesSwitch, ReopenedItProgramsTheCardAgain) {
  ASSERT_EQ(Open(), 0);
  Words(DriverFunction::kCloseGraphics);
  recorder_->events.clear();
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(recorder_->events, OpenEvents()) << Describe(recorder_->events);
  EXPECT_EQ(host::CurrentVideoOutput().context, &host::hercules::TheHerculesAdapter());
}

INSTANTIATE_TEST_SUITE_P(Card, HerculesSwitch, ::testing::Values(Card::kHercules), CardName);

}  // namespace
}  // namespace monochrome_testing
