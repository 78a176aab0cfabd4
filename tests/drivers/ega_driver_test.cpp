// What is particular to the EGA layer, checked on whole planes: the palette
// of plane masks, OR over what is there, the partial-byte masks, the planes
// read back for printing, the cursor and the saved region in the memory
// beyond the displayed rows.
#include <gtest/gtest.h>

#include "host/memory_arena.h"
#include "host/video_output.h"
#include "tests/support/driver_fixture.h"

namespace {

using driver_testing::ExpectedRect;
using driver_testing::Planes;
using driver_testing::Pointer;
using driver_testing::Screen;
using driver_testing::Word;
using drivers::DriverFunction;

// Plane offset 0x6D60 is 28000, the first byte past the 350 rows of 80 bytes. The cursor tests
// expect the cursor's save area to start here and to take 30 bytes: 15 arrow rows of 2 bytes each.
constexpr std::uint16_t kCursorArea = 0x6D60;
// Plane offset 0x6D80 is 28032. It lies 32 bytes past kCursorArea, so the cursor's 30 bytes and a
// saved region never overlap. A whole-screen save runs to kRegionArea + 28000, which is still
// inside the 64 KiB segment.
constexpr std::uint16_t kRegionArea = 0x6D80;

// Zero on screen, the canaries beyond it.
Planes BlankPlanes() {
  // Each plane covers the whole 0x10000-byte segment, so comparing with ReadPlanes also catches
  // any stray write into the memory past the displayed rows.
  Planes planes;
  for (int plane = 0; plane < 4; ++plane) {
    auto& bytes = planes[static_cast<std::size_t>(plane)];
    bytes.assign(0x10000, 0);
    for (std::uint32_t offset = driver_testing::kDisplayedBytes; offset < 0x10000; ++offset) {
      bytes[offset] = driver_testing::CanaryByte(plane, offset);
    }
  }
  return planes;
}

// Every EGA test starts from an opened screen. The base SetUp must run first, because OpenScreen
// drives the driver that it prepares.
class EgaDriver : public driver_testing::EgaDriverTest {
 protected:
  void SetUp() override {
    EgaDriverTest::SetUp();
    OpenScreen();
  }
};

TEST_F(EgaDriver, DrawnColoursSevenAndEightSwapTheirPlaneMasks) {
  Words(DriverFunction::kSetColor, {7});
  Words(DriverFunction::kDrawLine, {0, 10, 15, 10});
  Words(DriverFunction::kSetColor, {8});
  Words(DriverFunction::kDrawLine, {0, 11, 15, 11});
  Words(DriverFunction::kSetColor, {6});
  Words(DriverFunction::kDrawLine, {0, 12, 7, 12});
  Planes expected = BlankPlanes();
  // Rows are 80 bytes apart, so row 10 starts at byte 800, and a 16-pixel line fills bytes 800 and
  // 801.
  expected[3][800] = expected[3][801] = 0xFF;  // colour 7: plane mask 8
  // Drawn colour 8 lands in planes 0-2, mask 7, on row 11 at byte 880. So 7 and 8 trade masks, as
  // the test name says.
  for (const int plane : {0, 1, 2})
    expected[static_cast<std::size_t>(plane)][880] =
        expected[static_cast<std::size_t>(plane)][881] = 0xFF;
  // Colour 6 keeps its own mask, planes 1 and 2. Its 8 pixels fill the single byte 960 of row 12.
  for (const int plane : {1, 2}) expected[static_cast<std::size_t>(plane)][960] = 0xFF;
  EXPECT_EQ(driver_testing::ReadPlanes(), expected);
  const host::Frame frame = host::RenderCurrentFrame();
  // Plane 3 alone is pixel value 8, which the default palette shows as dark grey. So drawing
  // colour 7 appears as value 8.
  EXPECT_EQ(frame.pixels[640 * 10], 0x555555u);  // dark grey
  EXPECT_EQ(frame.pixels[640 * 11], 0xAAAAAAu);  // light grey
  EXPECT_EQ(frame.pixels[640 * 12], 0xAA5500u);  // brown
}

TEST_F(EgaDriver, NormalModeOrsThePlanesAndClearRectClearsThem) {
  Words(DriverFunction::kSetColor, {4});
  Words(DriverFunction::kFillRect, {8, 8, 15, 15});
  Words(DriverFunction::kSetColor, {1});
  Words(DriverFunction::kDrawLine, {9, 9, 9, 9});
  // Colour 4 sets plane 2 and colour 1 sets plane 0. The 5 here shows the second draw ORed into
  // the planes instead of replacing the 4.
  EXPECT_EQ(driver_testing::ReadScreen().At(9, 9), 5);
  Words(DriverFunction::kClearRect, {9, 9, 9, 9});
  Screen expected;
  ExpectedRect(expected, 8, 8, 15, 15, 4);
  expected.Set(9, 9, 0);
  ExpectScreen(expected);
}

TEST_F(EgaDriver, AShortRunWritesOnePartialByte) {
  Words(DriverFunction::kSetColor, {9});
  Words(DriverFunction::kDrawLine, {5, 3, 6, 3});
  Planes expected = BlankPlanes();
  // Colour 9 is binary 1001, planes 0 and 3. Bits run from 0x80 at x 0, so x 5 and x 6 are 0x04 |
  // 0x02 = 0x06 in byte 240, the start of row 3.
  expected[0][240] = 0x06;
  expected[3][240] = 0x06;
  EXPECT_EQ(driver_testing::ReadPlanes(), expected);
}

TEST_F(EgaDriver, ReadScreenRowsOrsTheFourPlanes) {
  Words(DriverFunction::kSetColor, {8});
  Words(DriverFunction::kDrawLine, {0, 0, 0, 0});
  drivers::RowImageRecord record{};
  // Asks for one row from row 0. The driver fills `record` with where the row image lies and how
  // wide each row is.
  Call(DriverFunction::kReadScreenRows, {Word(0), Word(1), Pointer(&record)});
  const std::uint8_t* image = host::ArenaAddress(record.segment, record.offset);
  EXPECT_EQ(record.segment, driver().work_buffer_segment);
  EXPECT_EQ(record.bytes_per_row, 80);
  // Colour 8 sets planes 0-2 at (0, 0). Their OR gives bit 0x80 of the first byte, and the rest of
  // the row stays clear.
  EXPECT_EQ(image[0], 0x80);
  EXPECT_EQ(image[1], 0x00);
}

TEST_F(EgaDriver, ReadScreenRowsStopsAtTheLastRowAndClearsTheRest) {
  std::uint8_t* buffer = driver().work_buffer;
  // The 0xA5 fill marks every work-buffer byte, so bytes the read leaves alone can be told from
  // bytes it cleared.
  std::fill(buffer, buffer + drivers::kWorkBufferBytes, std::uint8_t{0xA5});
  Words(DriverFunction::kSetColor, {1});
  Words(DriverFunction::kDrawLine, {0, 349, 639, 349});
  Words(DriverFunction::kSetColor, {2});
  Words(DriverFunction::kDrawLine, {639, 300, 639, 300});
  drivers::RowImageRecord record{};
  // Rows 300-399 are asked for, but only rows 300-349 exist. The first 50 rows get copied, the
  // next 50 rows of 80 bytes are zeroed, and bytes past 100 × 80 keep 0xA5.
  Call(DriverFunction::kReadScreenRows, {Word(300), Word(100), Pointer(&record)});
  std::vector<std::uint8_t> expected(drivers::kWorkBufferBytes, 0xA5);
  std::fill(expected.begin(), expected.begin() + 100 * 80, std::uint8_t{0});
  // Pixel 639 is bit 0x01 of byte 79 of row 300, the first copied row.
  expected[79] = 0x01;                                                                    // row 300
  // Row 349 is the 50th copied row, image index 49.
  std::fill(expected.begin() + 49 * 80, expected.begin() + 50 * 80, std::uint8_t{0xFF});  // row 349
  EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + drivers::kWorkBufferBytes), expected);
}

TEST_F(EgaDriver, ReadScreenRowsNeverRunsPastTheWorkBuffer) {
  std::uint8_t* buffer = driver().work_buffer;
  const auto beyond = [buffer] {
    std::vector<std::uint8_t> bytes(4096);
    host::CopyArenaBytes(buffer + drivers::kWorkBufferBytes, bytes);
    return bytes;
  };
  // Snapshot of the 4096 bytes right after the work buffer, taken before the fill and the read,
  // for the comparison at the end.
  const std::vector<std::uint8_t> after = beyond();
  std::fill(buffer, buffer + drivers::kWorkBufferBytes, std::uint8_t{0xA5});
  Words(DriverFunction::kFillRect, {0, 0, 639, 349});
  drivers::RowImageRecord record{};
  Call(DriverFunction::kReadScreenRows, {Word(0), Word(300), Pointer(&record)});
  // 204 rows of 80 bytes fit; the last 64 bytes keep what they held.
  EXPECT_EQ(std::count(buffer, buffer + 204 * 80, 0xFF), 204 * 80);
  // The work buffer holds 204 × 80 + 64 bytes. A request for 300 rows therefore stops after 204
  // whole rows and leaves the 64 bytes that make up no full row.
  EXPECT_EQ(std::count(buffer + 204 * 80, buffer + drivers::kWorkBufferBytes, 0xA5), 64);
  EXPECT_EQ(beyond(), after);
}

// The ArrowCursor: W white, B black, '.' the screen showing through.
const std::initializer_list<std::string_view> kArrow = {
    "WB......", "WWB.....", "WWWB....", "WWWWB...", "WWWWWB..", "WWWWWWB.", "WWWWWWWB", "WWWWBBBB",
    "WWBWWB..", "WBBWWB..", "B..BWWB.", "...BWWB.", "....BWWB", "....BWWB", "....BBBB"};

// Draws the first `rows` rows of the arrow with its tip at (x, y). W is 15 and B is 0; a '.'
// leaves the pixel as it was.
void ExpectedCursor(Screen& screen, int x, int y, int rows) {
  int row = 0;
  for (const std::string_view line : kArrow) {
    if (row == rows) break;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == 'W') screen.Set(x + static_cast<int>(i), y + row, 15);
      if (line[i] == 'B') screen.Set(x + static_cast<int>(i), y + row, 0);
    }
    ++row;
  }
}

// Fills the screen with colour 6, so the cursor's white and black pixels both differ from the
// background. Canaries are laid past the displayed rows after the fill, then the screen and planes
// are recorded as the reference.
class EgaCursor : public EgaDriver {
 protected:
  void SetUp() override {
    EgaDriver::SetUp();
    Words(DriverFunction::kSetColor, {6});
    Words(DriverFunction::kFillRect, {0, 0, 639, 349});
    driver_testing::FillOffscreenCanary();
    background_ = driver_testing::ReadScreen();
    planes_ = driver_testing::ReadPlanes();
  }
  // Builds the background with the arrow drawn over it, then checks both the visible pixels and
  // that the memory past the screen kept its canaries outside the save area.
  void ExpectCursorAt(int x, int y, int rows) {
    Screen expected = background_;
    ExpectedCursor(expected, x, y, rows);
    const Screen actual = driver_testing::ReadScreen();
    EXPECT_TRUE(actual == expected) << driver_testing::ScreenDifferences(expected, actual);
    // Only the cursor's save area was written beyond the displayed rows.
    EXPECT_EQ(driver_testing::FirstSpoiledCanary(kCursorArea + 30), -1);
  }
  Screen background_;
  Planes planes_;
};

TEST_F(EgaCursor, ShownOnAByteBoundaryAndHiddenAgain) {
  // 64 / 8 = 8, so the arrow's 8 columns fill exactly byte 8 of each row.
  Words(DriverFunction::kShowCursor, {1, 64, 20});
  ExpectCursorAt(64, 20, 15);
  Words(DriverFunction::kShowCursor, {0, 64, 20});
  EXPECT_EQ(driver_testing::ReadScreen(), background_);
}

TEST_F(EgaCursor, ShownBetweenBytesAndMovedWithoutATrace) {
  // At x 67 the arrow starts at bit 3 of byte 8 and spills into byte 9. Showing it again at (300,
  // 200) must first put the old place back.
  Words(DriverFunction::kShowCursor, {1, 67, 20});
  ExpectCursorAt(67, 20, 15);
  Words(DriverFunction::kShowCursor, {1, 300, 200});
  ExpectCursorAt(300, 200, 15);
}

TEST_F(EgaCursor, AtTheRightEdgeOneByteRowsAndNoFurther) {
  // 632 / 8 = 79, the last byte of the row, so the arrow still fits inside each row.
  Words(DriverFunction::kShowCursor, {1, 632, 20});
  ExpectCursorAt(632, 20, 15);  // column 0 of the next rows is untouched
  // At 633 the arrow would need a byte past column 79. The driver hides it rather than wrapping
  // into the next row.
  Words(DriverFunction::kShowCursor, {1, 633, 20});
  EXPECT_EQ(driver_testing::ReadScreen(), background_);  // hidden, the old place erased
}

TEST_F(EgaCursor, NearTheLastRowOnlyTheRowsAboveItAreDrawn) {
  // From row 344 only rows 344-348 are drawn, 5 of the 15. Row 349 is not drawn, and at y 349
  // nothing shows.
  Words(DriverFunction::kShowCursor, {1, 100, 344});
  ExpectCursorAt(100, 344, 5);
  Words(DriverFunction::kShowCursor, {1, 100, 349});
  EXPECT_EQ(driver_testing::ReadScreen(), background_);
}

TEST_F(EgaCursor, OutsideTheWindowOnTheLeftOrTopStaysHidden) {
  Words(DriverFunction::kSetWindow, {10, 10, 639, 349});
  // With the window starting at (10, 10), x 9 and y 9 each lie left of or above it, and both calls
  // leave the screen as it was.
  Words(DriverFunction::kShowCursor, {1, 9, 50});
  Words(DriverFunction::kShowCursor, {1, 50, 9});
  EXPECT_EQ(driver_testing::ReadScreen(), background_);
  // Not clipped on the right: only kept whole on the screen.
  Words(DriverFunction::kSetWindow, {0, 0, 100, 100});
  Words(DriverFunction::kShowCursor, {1, 200, 200});
  ExpectCursorAt(200, 200, 15);
}

class EgaRegion : public EgaDriver {
 protected:
  void SetUp() override {
    EgaDriver::SetUp();
    // Writes straight into plane memory, so each plane and offset gets a value that changes with
    // both. A byte copied to the wrong place then shows up.
    host::ega::VideoMemory& memory = host::ega::TheEgaAdapter().memory();
    for (int plane = 0; plane < 4; ++plane) {
      for (std::uint16_t offset = 0; offset < driver_testing::kDisplayedBytes; ++offset) {
        memory.SetPlaneByte(plane, offset, static_cast<std::uint8_t>(offset * 13 + plane * 71));
      }
    }
    screen_ = driver_testing::ReadPlanes();
  }
  Planes screen_;
};

TEST_F(EgaRegion, TheSavedBytesCoverTheRoundedColumns) {
  // Columns 13 and 20 fall in bytes 1 and 2. With rows 0-9, that is 10 rows of 2 bytes, 20 bytes
  // per plane from kRegionArea.
  Words(DriverFunction::kSaveScreenRegion, {13, 0, 20, 9});
  // Columns 8-23: bytes 1 and 2 of rows 0-9, stored row after row.
  const Planes planes = driver_testing::ReadPlanes();
  for (int plane = 0; plane < 4; ++plane) {
    const auto& p = planes[static_cast<std::size_t>(plane)];
    const auto& s = screen_[static_cast<std::size_t>(plane)];
    for (int row = 0; row < 10; ++row) {
      for (int byte = 0; byte < 2; ++byte) {
        EXPECT_EQ(p[kRegionArea + 2 * row + byte],
                  s[static_cast<std::size_t>(80 * row + 1 + byte)]);
      }
    }
  }
  // Nothing past the 20 saved bytes was written.
  EXPECT_EQ(driver_testing::FirstSpoiledCanary(kRegionArea + 20), -1);
  // Nothing between the screen's end and kRegionArea was written either, so the cursor's save area
  // is untouched.
  EXPECT_EQ(driver_testing::FirstSpoiledCanary(driver_testing::kDisplayedBytes, kRegionArea), -1);

  Words(DriverFunction::kClearRect, {0, 0, 639, 349});
  Words(DriverFunction::kRestoreScreenRegion);
  const Planes restored = driver_testing::ReadPlanes();
  for (int plane = 0; plane < 4; ++plane) {
    for (int offset = 0; offset < driver_testing::kDisplayedBytes; ++offset) {
      // Saved bytes are rows 0-9, offsets below 800, in byte columns 1 and 2 of each 80-byte row.
      // Every other displayed byte must stay cleared.
      const bool saved = offset < 800 && (offset % 80 == 1 || offset % 80 == 2);
      const std::uint8_t want =
          saved ? screen_[static_cast<std::size_t>(plane)][static_cast<std::size_t>(offset)] : 0;
      ASSERT_EQ(restored[static_cast<std::size_t>(plane)][static_cast<std::size_t>(offset)], want)
          << "plane " << plane << " offset " << offset;
    }
  }
  // Restoring needs a saved mark, which a restore takes away.
  Words(DriverFunction::kClearRect, {0, 0, 639, 349});
  // This second restore follows no new save, so the cleared screen has to stay blank.
  Words(DriverFunction::kRestoreScreenRegion);
  EXPECT_EQ(driver_testing::ReadScreen(), Screen{});
}

TEST_F(EgaRegion, AWholeScreenSavedAndRestoredComesBackUnchanged) {
  // The whole screen is 80 × 350 = 28000 bytes per plane, stored from kRegionArea.
  Words(DriverFunction::kSaveScreenRegion, {0, 0, 639, 349});
  Words(DriverFunction::kSetColor, {12});
  Words(DriverFunction::kFillRect, {0, 0, 639, 349});
  Words(DriverFunction::kRestoreScreenRegion);
  const Planes planes = driver_testing::ReadPlanes();
  for (int plane = 0; plane < 4; ++plane) {
    const auto& p = planes[static_cast<std::size_t>(plane)];
    const auto& s = screen_[static_cast<std::size_t>(plane)];
    EXPECT_TRUE(std::equal(p.begin(), p.begin() + driver_testing::kDisplayedBytes, s.begin()));
  }
  EXPECT_EQ(driver_testing::FirstSpoiledCanary(kRegionArea + 28000), -1);
}

TEST_F(EgaRegion, ARegionReachingOffTheScreenSavesOnlyItsVisiblePart) {
  // Only columns 600-639 and rows 340-349 are on screen. That is bytes 75-79, 5 bytes by 10 rows,
  // 50 bytes per plane.
  Words(DriverFunction::kSaveScreenRegion, {600, 340, 900, 400});
  // Columns 600-639 of rows 340-349: 5 bytes by 10 rows.
  EXPECT_EQ(driver_testing::FirstSpoiledCanary(kRegionArea + 50), -1);
  // Byte 49, the last one saved, is row 349, byte 79.
  EXPECT_EQ(host::ega::TheEgaAdapter().memory().PlaneByte(2, kRegionArea + 49),
            screen_[2][80 * 349 + 79]);
  // This save has no visible part. The restore below then puts nothing back, so the earlier save
  // is no longer restorable.
  Words(DriverFunction::kSaveScreenRegion, {700, 0, 800, 10});  // nothing of it on screen
  Words(DriverFunction::kClearRect, {0, 0, 639, 349});
  Words(DriverFunction::kRestoreScreenRegion);
  EXPECT_EQ(driver_testing::ReadScreen(), Screen{});
}

}  // namespace
