#include "host/memory_arena.h"

#include <gtest/gtest.h>

namespace {

using host::DosError;

// A small arena: segment 0x1000 to 0x1100 is 256 paragraphs, 255 usable
// behind the first control paragraph.
class Arena : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = host::BootArena(0x1000, 0x1100);
    DosError error;
    ASSERT_EQ(host::ArenaResize(program_, 15, error), 15);  // the program keeps 15
    ASSERT_EQ(error, DosError::kNone);
  }
  std::uint16_t program_ = 0;
};

TEST_F(Arena, BootGivesTheProgramEverything) {
  const std::uint16_t program = host::BootArena(0x1000, 0x1100);
  EXPECT_EQ(program, 0x1001);
  EXPECT_EQ(host::ArenaBlockSize(program), 255);
  EXPECT_EQ(host::ArenaLargestFree(), 0);
}

TEST_F(Arena, FirstFitAndControlParagraphs) {
  // After the program (control 0x1000, data 0x1001-0x100F) one free block of
  // 256 - 16 - 1 = 239 paragraphs remains.
  EXPECT_EQ(host::ArenaLargestFree(), 239);
  DosError error;
  const std::uint16_t a = host::ArenaAllocate(10, error);
  EXPECT_EQ(a, 0x1011);
  const std::uint16_t b = host::ArenaAllocate(20, error);
  EXPECT_EQ(b, 0x101C);
  host::ArenaFree(a, error);
  EXPECT_EQ(error, DosError::kNone);
  EXPECT_EQ(host::ArenaAllocate(4, error), a);         // first fit reuses the hole
  EXPECT_EQ(host::ArenaLargestFree(), 239 - 11 - 21);  // the hole of 5 left is smaller
}

TEST_F(Arena, FailingAllocationReportsTheLargestFreeBlock) {
  DosError error;
  EXPECT_EQ(host::ArenaAllocate(240, error), 239);
  EXPECT_EQ(error, DosError::kInsufficientMemory);
  EXPECT_EQ(host::ArenaAllocate(239, error), 0x1011);
  EXPECT_EQ(error, DosError::kNone);
  EXPECT_EQ(host::ArenaAllocate(1, error), 0);
  EXPECT_EQ(error, DosError::kInsufficientMemory);
}

TEST_F(Arena, ResizeOnlyInPlace) {
  DosError error;
  const std::uint16_t a = host::ArenaAllocate(10, error);
  const std::uint16_t b = host::ArenaAllocate(10, error);
  // `a` is hemmed in by `b`: growing fails and reports what it could have.
  EXPECT_EQ(host::ArenaResize(a, 11, error), 10);
  EXPECT_EQ(error, DosError::kInsufficientMemory);
  EXPECT_EQ(host::ArenaBlockSize(a), 10);
  // `b` grows into the free space after it, up to all of it.
  const std::uint16_t room = 239 - 11;  // its own 10, the control paragraph, the free 217
  EXPECT_EQ(host::ArenaResize(b, 0xFFFF, error), room);
  EXPECT_EQ(host::ArenaResize(b, room, error), room);
  EXPECT_EQ(error, DosError::kNone);
  EXPECT_EQ(host::ArenaLargestFree(), 0);
  // Shrinking gives the rest back as one free block.
  EXPECT_EQ(host::ArenaResize(b, 5, error), 5);
  EXPECT_EQ(host::ArenaLargestFree(), room - 5 - 1);
  // Freeing `a` next to the program's block leaves a hole of its size.
  host::ArenaFree(a, error);
  EXPECT_EQ(host::ArenaResize(b, 6, error), 6);
  EXPECT_EQ(host::ArenaBlockSize(b), 6);
}

TEST_F(Arena, BadSegmentsAreRefused) {
  DosError error;
  host::ArenaFree(0x1005, error);  // inside the program's block
  EXPECT_EQ(error, DosError::kInvalidMemoryBlock);
  host::ArenaResize(0x2000, 1, error);
  EXPECT_EQ(error, DosError::kInvalidMemoryBlock);
  const std::uint16_t a = host::ArenaAllocate(1, error);
  host::ArenaFree(a, error);
  host::ArenaFree(a, error);  // twice
  EXPECT_EQ(error, DosError::kInvalidMemoryBlock);
  EXPECT_TRUE(host::ArenaBlock(a).empty());
}

TEST_F(Arena, BlockBytesAreTheBlockOnly) {
  DosError error;
  const std::uint16_t a = host::ArenaAllocate(2, error);
  const auto bytes = host::ArenaBlock(a);
  ASSERT_EQ(bytes.size(), 32u);
  bytes[31] = 0x5A;
  EXPECT_EQ(*host::ArenaAddress(a, 31), 0x5A);
  EXPECT_EQ(host::ArenaAddress(static_cast<std::uint16_t>(a + 1), 15), &bytes[31]);
}

}  // namespace

// Under AddressSanitizer the arena marks what no live block owns, so
// overruns inside the one host allocation are caught where they happen.
#if defined(__SANITIZE_ADDRESS__)

using ArenaPoisoningDeathTest = Arena;

TEST_F(ArenaPoisoningDeathTest, ReadingOneBytePastABlockIsReported) {
  DosError error;
  const std::uint16_t a = host::ArenaAllocate(2, error);
  ASSERT_EQ(error, DosError::kNone);
  volatile std::uint8_t* bytes = host::ArenaAddress(a);
  EXPECT_EQ(bytes[31], 0);  // the last byte the block owns
  EXPECT_DEATH((void)bytes[32], "AddressSanitizer");
}

TEST_F(ArenaPoisoningDeathTest, WritingIntoAControlParagraphIsReported) {
  DosError error;
  const std::uint16_t a = host::ArenaAllocate(2, error);
  ASSERT_EQ(error, DosError::kNone);
  volatile std::uint8_t* control = host::ArenaAddress(static_cast<std::uint16_t>(a - 1));
  EXPECT_DEATH(control[0] = 0x4D, "AddressSanitizer");
}

TEST_F(ArenaPoisoningDeathTest, UsingAFreedBlockIsReported) {
  DosError error;
  const std::uint16_t a = host::ArenaAllocate(4, error);
  volatile std::uint8_t* bytes = host::ArenaAddress(a);
  bytes[0] = 1;
  host::ArenaFree(a, error);
  ASSERT_EQ(error, DosError::kNone);
  EXPECT_DEATH(bytes[0] = 2, "AddressSanitizer");
}

TEST_F(ArenaPoisoningDeathTest, FreeSpaceIsPoisonedAndAShrunkBlockLosesItsTail) {
  DosError error;
  const std::uint16_t a = host::ArenaAllocate(4, error);
  ASSERT_EQ(host::ArenaResize(a, 1, error), 1);
  volatile std::uint8_t* bytes = host::ArenaAddress(a);
  bytes[15] = 1;
  EXPECT_DEATH(bytes[16] = 2, "AddressSanitizer");
  volatile std::uint8_t* free_space = host::ArenaAddress(0x10F0);
  EXPECT_DEATH((void)free_space[0], "AddressSanitizer");
}

TEST_F(Arena, ABlockGrownInPlaceIsUsableUpToItsNewEnd) {
  DosError error;
  const std::uint16_t a = host::ArenaAllocate(2, error);
  ASSERT_EQ(host::ArenaResize(a, 6, error), 6);
  ASSERT_EQ(error, DosError::kNone);
  std::uint8_t* bytes = host::ArenaAddress(a);
  for (std::size_t i = 0; i < 6 * 16; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(bytes[6 * 16 - 1], 6 * 16 - 1);
}

#endif
