// The driver contract: opening and closing, the ScaleTable and WorkBuffer
// in conventional memory, the dispatcher's numbers and arguments, the state
// functions, the timer.
#include <gtest/gtest.h>

#include "host/memory_arena.h"
#include "host/timer.h"
#include "host/video_output.h"
#include "tests/support/driver_fixture.h"

namespace {

using driver_testing::Pointer;
using driver_testing::Word;
using drivers::DriverFunction;

// Reads table entry index as a little-endian word from the table's segment in the arena: the bytes
// 0x07 and 0x32 read as 0x3207 = 12807.
std::uint16_t TableWord(const drivers::DisplayDriver& driver, std::size_t index) {
  const std::uint8_t* bytes = host::ArenaAddress(driver.scale_table.segment) + 2 * index;
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

class DriverContract : public driver_testing::EgaDriverTest {
 protected:
  // Pre-filling 0xBEEF and 0xEE lets a test see whether the driver wrote the out-parameters; the
  // status is returned and the segment is copied out only when asked for.
  std::uint8_t Open(std::uint16_t max_scale, std::uint16_t* segment_out = nullptr) {
    std::uint16_t segment = 0xBEEF;
    std::uint8_t status = 0xEE;
    Call(DriverFunction::kOpenGraphics, {Pointer(&segment), Word(max_scale), Pointer(&status)});
    if (segment_out != nullptr) *segment_out = segment;
    return status;
  }
};

// The state after the fixture loads the driver but before any OpenGraphics: no table segment and
// no WorkBuffer address.
TEST_F(DriverContract, AfterLoadTheStateIsTheInitialOne) {
  const drivers::DrawState& state = driver().state;
  EXPECT_EQ(state.color, 0);
  EXPECT_EQ(state.scale, 1);
  EXPECT_EQ(state.penX, 0);
  EXPECT_EQ(state.winXmax, 0);
  EXPECT_EQ(state.viewY, 0);
  EXPECT_FALSE(driver().open);
  EXPECT_EQ(driver().scale_table.segment, 0);
  EXPECT_EQ(Words(DriverFunction::kGetWorkBuffer).address, nullptr);
}

TEST_F(DriverContract, OpenPlacesTheScaleTableAtTheTopOfFreeMemory) {
  const std::uint16_t free_before = host::ArenaLargestFree();
  std::uint16_t buffer_segment = 0;
  ASSERT_EQ(Open(20, &buffer_segment), 0);
  // 20 x 640 words need 12800 / 8 + 1 paragraphs. The spacer leaves the
  // table one paragraph more than it asks for, which DOS splits off as an
  // empty block: only that control paragraph lies above the table.
  const drivers::ScaleTable& table = driver().scale_table;
  ASSERT_NE(table.segment, 0);
  // 1601 paragraphs hold 25616 bytes, the 12800 words plus the one paragraph of rounding.
  EXPECT_EQ(host::ArenaBlockSize(table.segment), 1601);
  // The table, plus the split-off paragraph above it, ends exactly at the end of conventional
  // memory.
  EXPECT_EQ(table.segment + 1601 + 1, host::kConventionalEnd);
  // The WorkBuffer sits low, right after the program, and what is free
  // between them is one block.
  EXPECT_EQ(buffer_segment, program_ + 0x1000 + 1);
  EXPECT_EQ(host::ArenaBlockSize(buffer_segment), 1024);
  // The free total drops by 1602 for the table and its control paragraph, 1025 for the buffer and
  // its control paragraph, and 1 for the empty block: 2628 paragraphs.
  EXPECT_EQ(host::ArenaLargestFree(), free_before - (1601 + 1) - (1024 + 1) - 1);
  // The table starts as the identity table and is built on SetScale.
  EXPECT_EQ(TableWord(driver(), 12807), 12807);
  // 0x10 is the BIOS's 640 x 350, 16-colour EGA graphics mode.
  EXPECT_EQ(host::GetVideoMode(), 0x10);
  EXPECT_TRUE(driver().open);
}

TEST_F(DriverContract, SetScaleBuildsTheTableOncePerScale) {
  ASSERT_EQ(Open(20), 0);
  Words(DriverFunction::kSetScale, {5});
  const drivers::DisplayDriver& d = driver();
  // Scale 5 fills 5 x 640 = 3200 entries with i / 5: entry 14 holds 2, entry 3199 holds 639.
  for (std::size_t i = 0; i < 3200; ++i) ASSERT_EQ(TableWord(d, i), i / 5) << i;
  EXPECT_EQ(TableWord(d, 3200), 3200);  // beyond 640 values: the identity fill is left
  EXPECT_EQ(Words(DriverFunction::kGetScale).ax, 5);
  Words(DriverFunction::kSetScale, {20});
  // Scale 20 rebuilds the table: entries 0..19 map to 0, 20 to 1, and 12799 / 20 gives 639.
  EXPECT_EQ(TableWord(d, 19), 0);
  EXPECT_EQ(TableWord(d, 20), 1);
  EXPECT_EQ(TableWord(d, 12799), 639);
  // Scale 1 leaves the table as it is.
  Words(DriverFunction::kSetScale, {1});
  // Still 20 after SetScale(1), because scale 1 does not rebuild the table.
  EXPECT_EQ(d.scale_table.built_for, 20);
  EXPECT_EQ(TableWord(d, 20), 1);
}

TEST_F(DriverContract, OpenWithMaxScaleOneAllocatesNoTable) {
  ASSERT_EQ(Open(1), 0);
  EXPECT_EQ(driver().scale_table.segment, 0);
  // A scale without a table maps by division.
  Words(DriverFunction::kSetScale, {4});
  // Without a table, offsets are divided by the scale with truncation toward zero: 11 / 4 is 2 and
  // -11 / 4 is -2.
  EXPECT_EQ(drivers::MapOffset(driver(), 11), 2);
  EXPECT_EQ(drivers::MapOffset(driver(), -11), -2);
}

TEST_F(DriverContract, ATableThatCannotBePlacedReportsEightAndTouchesNothing) {
  // Leave less free memory than the table needs.
  host::DosError error;
  const std::uint16_t largest = host::ArenaLargestFree();
  // This leaves about 1000 paragraphs in the largest block, below the 1602 the table needs with
  // its control paragraph.
  host::ArenaAllocate(static_cast<std::uint16_t>(largest - 1000), error);
  ASSERT_EQ(error, host::DosError::kNone);
  const std::uint16_t free_before = host::ArenaLargestFree();
  std::uint16_t segment = 0xBEEF;
  EXPECT_EQ(Open(20, &segment), 8);
  EXPECT_EQ(segment, 0xBEEF);
  // The failed open allocated nothing, set no mode and hooked no tick.
  EXPECT_EQ(host::ArenaLargestFree(), free_before);
  EXPECT_EQ(host::GetVideoMode(), driver_testing::kTextMode);
  EXPECT_EQ(host::GetTickVector().handler, nullptr);
  // The driver stays closed, so the host's CloseGraphics has nothing to undo.
  EXPECT_FALSE(driver().open);
  // Installs a different handler so the test can show that CloseGraphics on a never-opened driver
  // does not restore its own saved tick vector over it.
  host::TickVector other{[](void*) {}, nullptr};
  host::SetTickVector(other);
  Words(DriverFunction::kCloseGraphics);
  EXPECT_EQ(host::GetTickVector().handler, other.handler);
}

TEST_F(DriverContract, AWorkBufferThatCannotBeAllocatedReportsTheDosError) {
  host::DosError error;
  const std::uint16_t largest = host::ArenaLargestFree();
  // Room for the table (maxScale 1: none) but not for 1024 paragraphs.
  host::ArenaAllocate(static_cast<std::uint16_t>(largest - 500), error);
  std::uint16_t segment = 0xBEEF;
  EXPECT_EQ(Open(1, &segment), 8);
  EXPECT_EQ(segment, 0xBEEF);
  // Graphics are on and the tick is hooked; CloseGraphics undoes both.
  EXPECT_EQ(host::GetVideoMode(), 0x10);
  EXPECT_NE(host::GetTickVector().handler, nullptr);
  Words(DriverFunction::kCloseGraphics);
  EXPECT_EQ(host::GetVideoMode(), driver_testing::kTextMode);
  EXPECT_EQ(host::GetTickVector().handler, nullptr);
}

TEST_F(DriverContract, ASecondOpenOnlyReportsSuccessAndSelectsNormalMode) {
  std::uint16_t first = 0;
  ASSERT_EQ(Open(20, &first), 0);
  const std::uint16_t table = driver().scale_table.segment;
  // Puts the driver in XOR mode so the second open's switch back to normal mode is visible.
  Words(DriverFunction::kSetXorMode);
  std::uint16_t second = 0xBEEF;
  EXPECT_EQ(Open(20, &second), 0);
  EXPECT_EQ(second, 0xBEEF);
  EXPECT_EQ(driver().scale_table.segment, table);
  // Normal mode shows up as the kOr write function.
  EXPECT_EQ(driver().write_function, drivers::WriteFunction::kOr);
}

TEST_F(DriverContract, CloseAndReopenKeepTheWorkBufferAndPlaceANewTable) {
  std::uint16_t first = 0;
  ASSERT_EQ(Open(20, &first), 0);
  const host::TickVector before_close = host::GetTickVector();
  EXPECT_NE(before_close.handler, nullptr);
  Words(DriverFunction::kCloseGraphics);
  EXPECT_EQ(host::GetVideoMode(), driver_testing::kTextMode);
  EXPECT_EQ(host::GetTickVector().handler, nullptr);
  // Closing frees the table but keeps the WorkBuffer, which still has its 1024 paragraphs
  // afterwards.
  EXPECT_EQ(driver().scale_table.segment, 0);
  EXPECT_EQ(host::ArenaBlockSize(first), 1024);
  std::uint16_t second = 0;
  ASSERT_EQ(Open(20, &second), 0);
  // Reopening reuses the kept WorkBuffer and places a fresh table at the top of memory again.
  EXPECT_EQ(second, first);
  EXPECT_EQ(driver().scale_table.segment + 1601 + 1, host::kConventionalEnd);
  Words(DriverFunction::kCloseGraphics);
  Words(DriverFunction::kCloseGraphics);  // closing twice does nothing more
  EXPECT_EQ(host::GetVideoMode(), driver_testing::kTextMode);
}

TEST_F(DriverContract, TheTimerCountsDownAndPassesTheTickOn) {
  int previous_calls = 0;
  host::SetTickVector({[](void* calls) { ++*static_cast<int*>(calls); }, &previous_calls});
  ASSERT_EQ(Open(20), 0);
  // Counting from 3: two ticks leave 1, and the next five stop the count at 0 rather than
  // wrapping.
  Words(DriverFunction::kSetTimer, {3});
  host::DeliverTicks(2);
  EXPECT_EQ(Words(DriverFunction::kGetTimer).ax, 1);
  host::DeliverTicks(5);
  EXPECT_EQ(Words(DriverFunction::kGetTimer).ax, 0);  // stops at 0
  // Every one of the seven ticks was also passed to the earlier handler.
  EXPECT_EQ(previous_calls, 7);
  Words(DriverFunction::kCloseGraphics);
  host::DeliverTicks(1);
  // After closing, ticks still reach the earlier handler.
  EXPECT_EQ(previous_calls, 8);
  Words(DriverFunction::kSetTimer, {4});
  host::DeliverTicks(1);
  EXPECT_EQ(Words(DriverFunction::kGetTimer).ax, 4);  // no countdown while closed
}

TEST_F(DriverContract, NumbersAboveFortyFiveReturnZeroAndDoNothing) {
  OpenScreen();
  const driver_testing::Planes before = driver_testing::ReadPlanes();
  const drivers::DrawState state = driver().state;
  // Includes values with the high bit set (0x8000, 0xFFFF), which still count as above 45.
  for (const int number : {46, 47, 90, 0x7FFF, 0x8000, 0xFFFF}) {
    // Eight zeroed arguments, so a refusal cannot come from having too few arguments.
    drivers::DriverArg args[8] = {};
    const drivers::DriverResult result =
        drivers::Dispatch(driver(), static_cast<std::uint16_t>(number), args, 8);
    EXPECT_EQ(result.ax, 0) << number;
    EXPECT_EQ(result.address, nullptr) << number;
  }
  EXPECT_EQ(driver_testing::ReadPlanes(), before);
  EXPECT_EQ(driver().state.penX, state.penX);
}

TEST_F(DriverContract, ACallWithTooFewArgumentsIsIgnored) {
  OpenScreen();
  const driver_testing::Planes before = driver_testing::ReadPlanes();
  // FillRect gets three words instead of four and MoveTo one instead of two; neither draws nor
  // moves the pen.
  Words(DriverFunction::kFillRect, {0, 0, 100});
  Words(DriverFunction::kMoveTo, {5});
  EXPECT_EQ(driver_testing::ReadPlanes(), before);
  EXPECT_EQ(driver().state.penX, 0);
  // Null out-parameters are skipped, not written through.
  Call(DriverFunction::kGetScreenExtent, {Pointer(nullptr), Pointer(nullptr)});
  std::uint16_t max_x = 0;
  std::uint16_t max_y = 0;
  Call(DriverFunction::kGetScreenExtent, {Pointer(&max_x), Pointer(&max_y)});
  // The last pixel indices of the 640 x 350 screen.
  EXPECT_EQ(max_x, 639);
  EXPECT_EQ(max_y, 349);
}

TEST_F(DriverContract, HighlightModeDrawsInFifteenWhateverTheColour) {
  OpenScreen();
  Words(DriverFunction::kSetColor, {2});
  EXPECT_EQ(Words(DriverFunction::kGetColor).ax, 2);
  Words(DriverFunction::kSetHighlightMode);
  EXPECT_EQ(Words(DriverFunction::kGetColor).ax, 2);  // the colour stays until SetColor
  Words(DriverFunction::kSetColor, {3});
  // In highlight mode any non-zero colour becomes 15.
  EXPECT_EQ(Words(DriverFunction::kGetColor).ax, 15);
  Words(DriverFunction::kSetColor, {0});
  EXPECT_EQ(Words(DriverFunction::kGetColor).ax, 0);  // entry 0 is left alone
  Words(DriverFunction::kSetNormalMode);
  Words(DriverFunction::kSetColor, {3});
  EXPECT_EQ(Words(DriverFunction::kGetColor).ax, 3);
  // Back in normal mode, 16 is rejected and colour 3 stays.
  Words(DriverFunction::kSetColor, {16});  // above 15: nothing changes
  EXPECT_EQ(Words(DriverFunction::kGetColor).ax, 3);
}

TEST_F(DriverContract, RestoreDrawStateReturnsToTheSavedStateWithTheTableValid) {
  OpenScreen();
  Words(DriverFunction::kSetScale, {10});
  Words(DriverFunction::kSetWindow, {100, 200, 6489, 3689});
  Words(DriverFunction::kSetViewportOrigin, {3, 10});
  Words(DriverFunction::kMoveTo, {150, 250});
  Words(DriverFunction::kSetColor, {6});
  Words(DriverFunction::kSaveDrawState);
  Words(DriverFunction::kSetScale, {1});
  Words(DriverFunction::kSetWindow, {0, 0, 639, 349});
  Words(DriverFunction::kSetViewportOrigin, {0, 0});
  Words(DriverFunction::kMoveTo, {1, 1});
  Words(DriverFunction::kSetColor, {9});
  Words(DriverFunction::kRestoreDrawState);
  const drivers::DrawState& state = driver().state;
  EXPECT_EQ(state.scale, 10);
  EXPECT_EQ(state.winXmin, 100);
  EXPECT_EQ(state.winYmax, 3689);
  EXPECT_EQ(state.viewY, 10);
  EXPECT_EQ(state.penX, 150);
  EXPECT_EQ(state.color, 6);
  EXPECT_EQ(driver().scale_table.built_for, 10);
  // World x 6490 less winXmin 100 is 6390; / 10 gives 639; plus the viewport x 3 gives 642.
  EXPECT_EQ(drivers::PixelX(driver(), 100 + 639 * 10), 3 + 639);
  // 219 less winYmin 200 is 19; / 10 gives 1; plus the viewport y 10 gives 11.
  EXPECT_EQ(drivers::PixelY(driver(), 219), 11);
}

TEST_F(DriverContract, MappingIsRightAfterRestoringAnotherScale) {
  OpenScreen();
  Words(DriverFunction::kSetScale, {5});
  Words(DriverFunction::kSaveDrawState);
  Words(DriverFunction::kSetScale, {20});
  Words(DriverFunction::kRestoreDrawState);  // the table still holds scale 20
  // 99 / 5 = 19, so the mapping follows the restored scale 5 and not the table still built for 20.
  EXPECT_EQ(drivers::MapOffset(driver(), 99), 19);
}

TEST_F(DriverContract, GetWorkBufferGivesTheBufferInConventionalMemory) {
  std::uint16_t segment = 0;
  ASSERT_EQ(Open(1, &segment), 0);
  const drivers::DriverResult result = Words(DriverFunction::kGetWorkBuffer);
  // The segment comes back in ax and its host address in address.
  EXPECT_EQ(result.ax, segment);
  EXPECT_EQ(result.address, host::ArenaAddress(segment));
}

TEST_F(DriverContract, NothingIsDrawnWhileClosed) {
  OpenScreen();
  Words(DriverFunction::kCloseGraphics);
  // Fills the off-screen plane bytes too, so a stray write anywhere in the planes would show in
  // the comparison.
  driver_testing::FillOffscreenCanary();
  const driver_testing::Planes before = driver_testing::ReadPlanes();
  Words(DriverFunction::kDrawLine, {0, 0, 100, 100});
  Words(DriverFunction::kFillRect, {0, 0, 100, 100});
  Words(DriverFunction::kShowDriverBanner);
  Words(DriverFunction::kShowCursor, {1, 10, 10});
  EXPECT_EQ(driver_testing::ReadPlanes(), before);
  // The pen ends at x 100 from the last pen-moving call, even though nothing is drawn.
  EXPECT_EQ(driver().state.penX, 100);  // the pen still moves
}

}  // namespace
