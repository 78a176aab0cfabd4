// One drawing layer, three adapter layers: the same scene drawn through the
// EGA, Hercules and AT&T 6300 drivers lights the same pixels (on the EGA, the
// pixels whose colour is not 0) on the 640 x 348 that the three screens
// share.
//
// The scene keeps to what means the same on a colour and a monochrome
// screen: drawing in normal mode with colours other than 0 (OR lights a
// pixel on both), ClearRect, and XOR, highlight and InvertRect only over
// pixels that are black or white, where toggling and 15 - c agree.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "drivers/att6300/att6300_driver.h"
#include "drivers/ega/ega_driver.h"
#include "drivers/hercules/hercules_driver.h"
#include "shell/driver_loading.h"
#include "tests/monochrome/monochrome_fixture.h"
#include "tests/support/driver_fixture.h"

namespace monochrome_testing {
namespace {

constexpr int kSharedWidth = 640;
constexpr int kSharedHeight = 348;

class Painter {
 public:
  explicit Painter(drivers::DisplayDriver& driver) : driver_(driver) {}

  void operator()(DriverFunction function, std::initializer_list<int> words = {}) const {
    std::vector<DriverArg> args;
    for (const int word : words) args.push_back(Word(word));
    drivers::Dispatch(driver_, static_cast<std::uint16_t>(function), args.data(), args.size());
  }
  void Call(DriverFunction function, std::initializer_list<DriverArg> args) const {
    drivers::Dispatch(driver_, static_cast<std::uint16_t>(function), std::data(args), args.size());
  }
  void Text(const std::string& text, int x, int y) const {
    const std::vector<std::uint8_t> counted = Counted(text);
    Call(DriverFunction::kDrawText, {Pointer(counted.data()), Word(x), Word(y)});
  }
  void Strokes(const std::string& text, int x, int y, int size) const {
    const std::vector<std::uint8_t> counted = Counted(text);
    Call(DriverFunction::kDrawStrokeText, {Pointer(counted.data()), Word(x), Word(y), Word(size)});
  }
  void Color(int color) const { (*this)(DriverFunction::kSetColor, {color}); }

 private:
  drivers::DisplayDriver& driver_;
};

constexpr std::uint8_t kArrow[32] = {
    0x00, 0x00, 0x00, 0x80, 0x00, 0xC0, 0x00, 0xE0, 0x00, 0xF0, 0x7F, 0xF8, 0x7F, 0xFC, 0x7F, 0xFE,
    0x7F, 0xFE, 0x7F, 0xFC, 0x7F, 0xF8, 0x00, 0xF0, 0x00, 0xE0, 0x00, 0xC0, 0x00, 0x80, 0x00, 0x00};

void DrawScene(drivers::DisplayDriver& driver) {
  using F = DriverFunction;
  const Painter paint(driver);
  std::uint16_t segment = 0;
  std::uint8_t status = 0xEE;
  paint.Call(F::kOpenGraphics, {Pointer(&segment), Word(20), Pointer(&status)});
  ASSERT_EQ(status, 0);
  paint(F::kSetWindow, {0, 0, kSharedWidth - 1, kSharedHeight - 1});
  paint(F::kSetViewportOrigin, {0, 0});
  paint(F::kSetScale, {1});

  // Normal mode in many colours: lines, text, shapes, buses, dashes, grid.
  for (int i = 0; i <= 12; ++i) {
    paint.Color(1 + i % 15);
    paint(F::kDrawLine, {4, 150, 4 + i * 25, 2});
  }
  paint.Color(7);
  paint.Text("One drawing layer", 330, 20);
  paint.Text("\xC1\xC2\xC3 signals", 330, 40);
  paint.Color(9);
  paint.Strokes("Stroke 0123", 330, 70, 2);
  paint.Strokes("DOWN", 620, 10, -1);
  paint.Color(12);
  paint(F::kDrawEllipse, {400, 120, 40, 20, 0});
  paint(F::kDrawEllipse, {500, 120, 20, 30, 1});
  paint(F::kDrawEllipse, {580, 120, 25, 25, 0});
  paint.Color(3);
  paint(F::kDrawBus, {20, 180, 200, 180});
  paint(F::kDrawBusRel, {30, 30});
  paint(F::kDrawBusRel, {0, 40});
  paint.Color(5);
  paint(F::kDrawDashedLine, {20, 200, 180, 260});
  paint(F::kDrawWideLine, {30, 290, 180, 290, 9, 2});
  paint(F::kDrawWideLine, {200, 200, 260, 260, 8, 0});
  paint.Color(2);
  paint(F::kSetWindow, {280, 160, 400, 240});
  paint(F::kSetViewportOrigin, {280, 160});
  paint(F::kDrawGrid, {10});
  paint(F::kSetWindow, {0, 0, kSharedWidth - 1, kSharedHeight - 1});
  paint(F::kSetViewportOrigin, {0, 0});
  for (int orientation = 0; orientation < 8; ++orientation) {
    paint.Color(8 + orientation);
    paint(F::kMoveTo, {420 + orientation * 26, 170});
    paint.Call(F::kDrawBitmap, {Pointer(kArrow), Word(16), Word(2), Word(0), Word(0), Word(15),
                                Word(15), Word(orientation)});
  }

  // Scale 5 and 20: world units through the ScaleTable.
  paint.Color(14);
  paint(F::kSetScale, {5});
  paint(F::kSetWindow, {0, 0, 3199, 1739});
  paint(F::kDrawLine, {2100, 1000, 3100, 1700});
  paint(F::kDrawEllipse, {2600, 1300, 200, 150, 1});
  paint(F::kSetScale, {20});
  paint(F::kSetWindow, {0, 0, 12799, 6959});
  paint(F::kDrawBus, {8000, 2000, 12600, 2000});
  paint(F::kSetScale, {1});
  paint(F::kSetWindow, {0, 0, kSharedWidth - 1, kSharedHeight - 1});

  // A hole cleared, and a saved region that is drawn over and put back.
  paint(F::kClearRect, {40, 40, 90, 110});
  paint(F::kSaveScreenRegion, {10, 20, 150, 90});
  paint.Color(4);
  paint(F::kFillRect, {0, 0, 200, 100});
  paint(F::kRestoreScreenRegion);

  // Black and white only below: a white panel, highlight and XOR drawing
  // across it and onto black, InvertRect over both.
  paint.Color(15);
  paint(F::kFillRect, {300, 260, 460, 330});
  paint(F::kSetHighlightMode);
  paint.Color(6);
  paint(F::kDrawLine, {280, 250, 480, 340});
  paint(F::kFillRect, {440, 300, 500, 320});
  paint.Text("rubber band", 310, 290);
  paint(F::kSetXorMode);
  paint.Color(15);
  paint(F::kDrawEllipse, {380, 300, 60, 30, 0});
  paint(F::kSetNormalMode);
  paint(F::kInvertRect, {290, 305, 520, 315});
  paint(F::kShowCursor, {1, 600, 300});
}

Bits EgaLit() {
  const driver_testing::Screen screen = driver_testing::ReadScreen();
  Bits bits(kSharedWidth, kSharedHeight);
  for (int y = 0; y < kSharedHeight; ++y) {
    for (int x = 0; x < kSharedWidth; ++x) bits.Set(x, y, screen.At(x, y) != 0);
  }
  return bits;
}

Bits SharedPart(const Bits& whole) {
  Bits bits(kSharedWidth, kSharedHeight);
  for (int y = 0; y < kSharedHeight; ++y) {
    for (int x = 0; x < kSharedWidth; ++x) bits.Set(x, y, whole.At(x, y));
  }
  return bits;
}

TEST(CrossDriver, TheSameSceneLightsTheSamePixelsThroughEveryDriver) {
  BootMachine();
  const drivers::HostServices services = shell::DriverHostServices(0);

  drivers::ega::EgaDriver ega(services);
  DrawScene(ega.driver());
  const Bits ega_lit = EgaLit();

  drivers::hercules::HerculesDriver hercules(services);
  DrawScene(hercules.driver());
  const Bits whole_hercules = ReadBits(GeometryOf(Card::kHercules));
  const Bits hercules_lit = SharedPart(whole_hercules);

  drivers::att6300::Att6300Driver att6300(services);
  DrawScene(att6300.driver());
  const Bits whole_att6300 = ReadBits(GeometryOf(Card::kAtt6300));
  const Bits att6300_lit = SharedPart(whole_att6300);

  const auto count = [](const Bits& bits) {
    return std::count(bits.lit.begin(), bits.lit.end(), std::uint8_t{1});
  };
  EXPECT_GT(count(ega_lit), 10000);  // a scene, not an empty screen
  EXPECT_LT(count(ega_lit), kSharedWidth * kSharedHeight / 2);
  EXPECT_TRUE(hercules_lit == ega_lit) << "Hercules:\n" << BitsDifferences(ega_lit, hercules_lit);
  EXPECT_TRUE(att6300_lit == ega_lit) << "AT&T 6300:\n" << BitsDifferences(ega_lit, att6300_lit);
  // Outside the shared part nothing was drawn: the window ended there.
  EXPECT_EQ(count(whole_hercules), count(hercules_lit));
  EXPECT_EQ(count(whole_att6300), count(att6300_lit));
}

}  // namespace
}  // namespace monochrome_testing
