// The emulated Hercules card on its own: the CRT controller's registers,
// the mode control and configuration switch, the memory window with its
// second page, the pictures it makes (graphics in four banks, text, black)
// and when it takes the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/hercules/hercules_adapter.h"
#include "host/hercules/monochrome_monitor.h"
#include "host/memory_arena.h"
#include "host/screen/text_font.h"
#include "host/screen/text_mode.h"
#include "host/video_output.h"
#include "tests/monochrome/monochrome_fixture.h"

namespace monochrome_testing {
namespace {

using host::hercules::HerculesAdapter;
using host::hercules::Picture;

// These twelve bytes go to CRTC registers 0 through 11 in order. With them the graphics picture
// renders 720 x 348.
constexpr std::uint8_t kGraphicsCrtc[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                            0x57, 0x57, 0x02, 0x03, 0x00, 0x00};

class HerculesCard : public ::testing::Test {
 protected:
  void SetUp() override { BootMachine(); }
  // card() returns the one shared adapter, and Out calls its port handler directly, so no driver
  // or recorder is in the path.
  HerculesAdapter& card() { return host::hercules::TheHerculesAdapter(); }
  void Out(std::uint16_t port, std::uint8_t value) { card().PortOut(port, value); }
  // Graphics sets the configuration switch first, then each index and data pair on 3B4h and 3B5h,
  // and the mode control on 3B8h last. The default mode byte 0x0A turns the picture on as
  // graphics.
  void Graphics(std::uint8_t configuration = 0x01, std::uint8_t mode = 0x0A) {
    Out(0x3BF, configuration);
    for (std::uint8_t r = 0; r < 12; ++r) {
      Out(0x3B4, r);
      Out(0x3B5, kGraphicsCrtc[r]);
    }
    Out(0x3B8, mode);
  }
  // Lit indexes pixels in row-major order, y * width + x, and counts any nonzero colour as lit.
  static bool Lit(const host::Frame& frame, int x, int y) {
    return frame.pixels[static_cast<std::size_t>(y * frame.width + x)] != 0;
  }
};

TEST_F(HerculesCard, CrtcRegistersKeepTheirBitsAndOnlyTheCursorReadsBack) {
  // Only five index bits are kept: 0x29 & 0x1F = 9.
  Out(0x3B4, 0x29);  // five index bits: register 9
  EXPECT_EQ(card().PortIn(0x3B4), 0x09);
  Out(0x3B5, 0xFF);
  EXPECT_EQ(card().crtc().Register(9), 0x1F);
  EXPECT_EQ(card().PortIn(0x3B5), 0);  // not readable
  Out(0x3B4, 14);
  Out(0x3B5, 0xFF);
  // Register 14 keeps six bits of 0xFF, 0x3F, and unlike register 9 it can be read back.
  EXPECT_EQ(card().PortIn(0x3B5), 0x3F);
  Out(0x3B4, 20);  // no such register: the write goes nowhere
  Out(0x3B5, 0x12);
  EXPECT_EQ(card().crtc().Register(9), 0x1F);
}

TEST_F(HerculesCard, TheModeControlActsAsTheConfigurationSwitchAllows) {
  struct Case {
    std::uint8_t configuration, mode;
    Picture picture;
    std::uint16_t page;
  };
  // With configuration 0x00, mode 0x0A gives text, so graphics needs switch bit 0. Bit 7 of the
  // mode selects page 0x8000 only when the switch is 0x03: 0x8A under 0x01 stays on page 0. Mode
  // 0x02 or 0x01, with no 0x08 bit, shows black.
  const Case cases[] = {
      {0x01, 0x0A, Picture::kGraphics, 0x0000}, {0x00, 0x0A, Picture::kText, 0x0000},
      {0x01, 0x02, Picture::kBlack, 0x0000},    {0x01, 0x8A, Picture::kGraphics, 0x0000},
      {0x03, 0x8A, Picture::kGraphics, 0x8000}, {0x03, 0x29, Picture::kText, 0x0000},
      {0x03, 0xA8, Picture::kText, 0x8000},     {0x03, 0x01, Picture::kBlack, 0x0000},
  };
  for (const Case& c : cases) {
    Out(0x3BF, c.configuration);
    Out(0x3B8, c.mode);
    EXPECT_EQ(card().display().picture, c.picture) << int{c.configuration} << " " << int{c.mode};
    EXPECT_EQ(card().display().page_offset, c.page) << int{c.configuration} << " " << int{c.mode};
  }
}

TEST_F(HerculesCard, TheSecondPageIsInTheWindowOnlyWhenTheSwitchMapsIt) {
  std::uint8_t* b800 = host::ArenaAddress(0xB800);
  // b800 points at card offset 0x8000, so b800[0x10] is the byte that a card write to 0x8010 would
  // reach once the second page is mapped.
  b800[0x10] = 0x42;
  Out(0x3BF, 0x01);
  card().Write(0x8010, 0x99);
  EXPECT_EQ(b800[0x10], 0x42);
  EXPECT_EQ(card().Read(0x8010), 0xFF);
  const std::uint8_t b800_first = b800[0];
  std::uint8_t bytes[4] = {1, 2, 3, 4};
  // Under switch 0x01 the two bytes at 0x7FFE and 0x7FFF land in page 0, and the two at 0x8000 and
  // 0x8001 are dropped, which leaves b800[0] unchanged.
  card().WriteBytes(0x7FFE, bytes, 4);  // two in page 0, two nowhere
  EXPECT_EQ(card().Read(0x7FFE), 1);
  EXPECT_EQ(card().Read(0x7FFF), 2);
  EXPECT_EQ(b800[0], b800_first);
  Out(0x3BF, 0x03);
  card().Write(0x8010, 0x99);
  EXPECT_EQ(b800[0x10], 0x99);
  EXPECT_EQ(card().Read(0x8010), 0x99);
  // A run that wraps at 64 KiB comes round to offset 0, as a segment does.
  card().WriteRun(0xFFFF, 0x77, 2);
  EXPECT_EQ(card().Read(0xFFFF), 0x77);
  EXPECT_EQ(card().Read(0x0000), 0x77);
}

TEST_F(HerculesCard, VideoOnTakesTheScreenAndTheBiosGivesItBack) {
  ASSERT_NE(host::CurrentVideoOutput().context, &card());
  // With the video bit clear, the mode write does not take over the output.
  Out(0x3B8, 0x02);  // video off: the screen stays where it is
  EXPECT_NE(host::CurrentVideoOutput().context, &card());
  Graphics();
  EXPECT_EQ(host::CurrentVideoOutput().context, &card());
  const std::uint64_t before = host::CurrentGeneration();
  card().Write(0, 0x80);
  // A write to card memory while the card is showing must change the generation counter.
  EXPECT_NE(host::CurrentGeneration(), before);
  host::SetVideoMode(3);
  EXPECT_TRUE(host::TextModeActive());
}

// Row y of the picture comes from bank y mod 4, 90 bytes a row within it.
TEST_F(HerculesCard, TheGraphicsPictureIsTheFourBanks) {
  Graphics();
  // Page 0 is zeroed first so that only the five written bits can light.
  card().WriteRun(0, 0, 0x8000);
  card().Write(0x0000, 0x80);  // (0, 0)
  card().Write(0x2000, 0x40);  // (1, 1)
  // Banks here hold 90 bytes a row. 0x405B is bank 2, offset 91, that is row 1, byte 1, so y = 6
  // and bit 0x04 gives x = 13. 0x7E95 is bank 3, offset 7829 = 86 * 90 + 89, so y = 347 and x =
  // 719.
  card().Write(0x405B, 0x04);  // (13, 6)
  card().Write(0x6000, 0x01);  // (7, 3)
  card().Write(0x7E95, 0x01);  // (719, 347)
  const host::Frame frame = host::RenderCurrentFrame();
  ASSERT_EQ(frame.width, 720);
  ASSERT_EQ(frame.height, 348);
  int lit = 0;
  for (int y = 0; y < 348; ++y) {
    for (int x = 0; x < 720; ++x) lit += Lit(frame, x, y) ? 1 : 0;
  }
  EXPECT_EQ(lit, 5);
  for (const auto& [x, y] : {std::pair{0, 0}, {1, 1}, {13, 6}, {7, 3}, {719, 347}}) {
    EXPECT_TRUE(Lit(frame, x, y)) << x << "," << y;
    // The default phosphor draws lit pixels as 0xFFFFFF.
    EXPECT_EQ(frame.pixels[static_cast<std::size_t>(y * 720 + x)], 0xFFFFFFu);
  }
  // The second page, once mapped and selected.
  Graphics(0x03, 0x8A);
  card().Write(0x8000 + 0x2000, 0x80);
  // With the second page selected, row 1 comes from 0x8000 + 0x2000. Pixel (0, 0) now comes from
  // 0x8000, not from the 0x80 written at 0x0000.
  EXPECT_TRUE(Lit(host::RenderCurrentFrame(), 0, 1));
  EXPECT_FALSE(Lit(host::RenderCurrentFrame(), 0, 0));
}

TEST_F(HerculesCard, VideoOffAndImpossibleGeometryShowBlack) {
  Graphics();
  // Page 0 is filled with 0xFF, so a black frame shows the video is off rather than memory being
  // empty.
  card().WriteRun(0, 0xFF, 0x8000);
  Out(0x3B8, 0x02);
  host::Frame frame = host::RenderCurrentFrame();
  EXPECT_EQ(frame.width, 720);
  EXPECT_TRUE(std::all_of(frame.pixels.begin(), frame.pixels.end(),
                          [](std::uint32_t p) { return p == 0; }));
  Out(0x3B8, 0x0A);
  Out(0x3B4, 1);
  // With register 1 changed and the video on again, the frame keeps its 720 x 348 size but every
  // pixel is black.
  Out(0x3B5, 0xFF);  // 255 characters of 16 dots: no monitor takes it
  frame = host::RenderCurrentFrame();
  EXPECT_EQ(frame.width, 720);
  EXPECT_EQ(frame.height, 348);
  EXPECT_TRUE(std::all_of(frame.pixels.begin(), frame.pixels.end(),
                          [](std::uint32_t p) { return p == 0; }));
}

// Text: 80 x 25 cells of 9 x 14 dots from the cells at B000h.
TEST_F(HerculesCard, TheTextPictureShowsTheCellsInTheirAttributes) {
  std::uint8_t* page = host::ArenaAddress(0xB000);
  // 4000 bytes hold 80 x 25 cells, each a character byte followed by an attribute byte. The fill
  // makes every cell a blank with attribute 0x07.
  for (int i = 0; i < 4000; i += 2) {
    page[i] = ' ';
    page[i + 1] = 0x07;
  }
  page[0] = 'H';
  page[2] = 'H';
  page[3] = 0x0F;  // intense
  page[4] = ' ';
  page[5] = 0x70;  // reverse
  // Reset followed by mode 0x29, text with the video on, gives a 720 x 350 frame: 80 cells of 9
  // dots and 25 rows of 14 dots.
  card().Reset();
  Out(0x3B8, 0x29);
  const host::Frame frame = host::RenderCurrentFrame();
  ASSERT_EQ(frame.width, 720);
  ASSERT_EQ(frame.height, 350);
  const host::Glyph& glyph = host::GlyphOf('H');
  const std::uint32_t normal = host::hercules::PhosphorNormal();
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Each glyph row is one byte with bit 0x80 leftmost. Cell 0 (attribute 0x07) draws it in
      // PhosphorNormal, cell 1 (0x0F) in 0xFFFFFF, and the blank in cell 2 with 0x70 lights all
      // eight columns.
      const bool on = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
      ASSERT_EQ(frame.pixels[static_cast<std::size_t>(y * 720 + x)], on ? normal : 0u);
      ASSERT_EQ(frame.pixels[static_cast<std::size_t>(y * 720 + 9 + x)], on ? 0xFFFFFFu : 0u);
      ASSERT_EQ(frame.pixels[static_cast<std::size_t>(y * 720 + 18 + x)], normal);
    }
    // The ninth column of a cell holding H stays dark.
    EXPECT_EQ(frame.pixels[static_cast<std::size_t>(y * 720 + 8)], 0u);  // the ninth column
  }
}

TEST_F(HerculesCard, AmberPhosphorLightsTheSamePixelsInAmber) {
  Graphics();
  card().WriteRun(0, 0, 0x8000);
  // 0xA0 at offset 0 lights x = 0 and x = 2 of row 0 and leaves x = 1 dark.
  card().Write(0x0000, 0xA0);
  const std::uint64_t before = card().generation();
  host::SetMonochromeColour(host::MonochromeColour::kAmber);
  EXPECT_NE(card().generation(), before);
  const host::Frame frame = host::RenderCurrentFrame();
  EXPECT_EQ(frame.pixels[0], 0xFFB000u);
  EXPECT_EQ(frame.pixels[1], 0u);
  EXPECT_EQ(frame.pixels[2], 0xFFB000u);
  // Switching back to white makes the same pixel render 0xFFFFFF again.
  host::SetMonochromeColour(host::MonochromeColour::kWhite);
  EXPECT_EQ(host::RenderCurrentFrame().pixels[0], 0xFFFFFFu);
}

}  // namespace
}  // namespace monochrome_testing
