// The emulated AT&T 6300 display on its own: mode 40h through the video
// BIOS, the 32 KiB window at B800h, and the 640 x 400 picture from its four
// banks.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/att6300/att6300_adapter.h"
#include "host/hercules/monochrome_monitor.h"
#include "host/memory_arena.h"
#include "host/screen/text_mode.h"
#include "host/video_output.h"
#include "tests/monochrome/monochrome_fixture.h"

namespace monochrome_testing {
namespace {

using host::att6300::TheAtt6300Adapter;

// BootMachine runs before each test, and no driver is involved; the adapter is driven through the
// BIOS mode call and its own Read and Write.
class Att6300Card : public ::testing::Test {
 protected:
  void SetUp() override { BootMachine(); }
};

TEST_F(Att6300Card, Mode40hClearsItsMemoryAndTakesTheScreen) {
  std::uint8_t* b800 = host::ArenaAddress(0xB800);
  std::fill(b800, b800 + 0x10000, std::uint8_t{0x33});
  ASSERT_TRUE(host::SetVideoMode(0x40));
  EXPECT_EQ(host::GetVideoMode(), 0x40);
  EXPECT_TRUE(std::all_of(b800, b800 + 0x8000, [](std::uint8_t b) { return b == 0; }));
  // Mode 40h clears only the card's 32 KiB, so the arena bytes beyond it keep their 0x33.
  EXPECT_TRUE(std::all_of(b800 + 0x8000, b800 + 0x10000, [](std::uint8_t b) { return b == 0x33; }));
  EXPECT_EQ(host::CurrentVideoOutput().context, &TheAtt6300Adapter());
  EXPECT_FALSE(host::TextModeActive());
  // Setting mode 3 afterwards hands the screen back to text mode.
  host::SetVideoMode(3);
  EXPECT_TRUE(host::TextModeActive());
}

TEST_F(Att6300Card, OnlyTheFirst32KiBAreTheCards) {
  host::SetVideoMode(0x40);
  // Segment C000h starts at byte 0x8000 of the B800h window. The arena byte there shows whether a
  // card write past 32 KiB leaks into ordinary memory.
  std::uint8_t* c000 = host::ArenaAddress(0xC000);
  c000[0] = 0x11;
  TheAtt6300Adapter().Write(0x8000, 0x99);
  EXPECT_EQ(c000[0], 0x11);
  EXPECT_EQ(TheAtt6300Adapter().Read(0x8000), 0xFF);
  std::uint8_t out[3] = {};
  TheAtt6300Adapter().Write(0x7FFF, 0x5A);
  // A three-byte read that starts at 0x7FFF gets the card's last byte, then 0xFF for the two bytes
  // past the end.
  TheAtt6300Adapter().ReadBytes(0x7FFF, out, 3);
  EXPECT_EQ(out[0], 0x5A);
  EXPECT_EQ(out[1], 0xFF);
  EXPECT_EQ(out[2], 0xFF);
}

TEST_F(Att6300Card, ThePictureIsTheFourBanks) {
  host::SetVideoMode(0x40);
  auto& card = TheAtt6300Adapter();
  // Row y comes from bank y mod 4 at 0x2000 times (y mod 4), with 80 bytes per row and bit 0x80
  // leftmost. For 0x4051: bank 2, offset 0x51 = 81 is row 1, byte 1, so y = 4*1 + 2 = 6, and bit
  // 0x04 gives x = 8 + 5 = 13. For 0x7F3F: bank 3, offset 7999 is row 99, byte 79, so y = 399 and
  // x = 639.
  card.Write(0x2000, 0x80);  // (0, 1)
  card.Write(80, 0x80);      // (0, 4)
  card.Write(0x4051, 0x04);  // (13, 6)
  card.Write(0x7F3F, 0x01);  // (639, 399)
  const std::uint64_t before = host::CurrentGeneration();
  // Changing the phosphor colour must change the generation counter.
  host::SetMonochromeColour(host::MonochromeColour::kAmber);
  EXPECT_NE(host::CurrentGeneration(), before);
  const host::Frame frame = host::RenderCurrentFrame();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 400);
  std::vector<std::pair<int, int>> lit;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t pixel = frame.pixels[static_cast<std::size_t>(y * 640 + x)];
      // Every nonzero pixel must be amber 0xFFB000. Scanning row by row, the lit list comes out in
      // y-then-x order, matching the expected vector.
      if (pixel != 0) {
        EXPECT_EQ(pixel, 0xFFB000u);
        lit.emplace_back(x, y);
      }
    }
  }
  EXPECT_EQ(lit, (std::vector<std::pair<int, int>>{{0, 1}, {0, 4}, {13, 6}, {639, 399}}));
}

}  // namespace
}  // namespace monochrome_testing
