/*
 * Tests the host input queue, whose state is shared by the whole process. Key events come out
 * first in, first out, and a full queue drops the oldest. Mouse motion adds up until it is taken,
 * and taking it resets it to zero. Mouse buttons are read back as one bit mask.
 */
#include "host/screen/input_events.h"

#include <gtest/gtest.h>

namespace {

using host::HostKeyEvent;
using host::KeyTransition;

// The queue, motion and buttons outlive a test, so they are cleared both before and after each one
// to keep tests independent.
class HostInputTest : public testing::Test {
 protected:
  void SetUp() override { host::ClearHostInput(); }
  void TearDown() override { host::ClearHostInput(); }
};

TEST_F(HostInputTest, KeysComeOutInTheOrderTheyWentIn) {
  const HostKeyEvent events[] = {
      {0xE1, KeyTransition::kPress, host::kHostShift, false},  // left shift
      {0x04, KeyTransition::kPress, host::kHostShift, false},  // A
      {0x04, KeyTransition::kPress, host::kHostShift, true},   // A held
      {0x04, KeyTransition::kRelease, host::kHostShift, false},
  };
  EXPECT_FALSE(host::HostKeyEventWaiting());
  for (const HostKeyEvent& event : events) host::PushHostKeyEvent(event);
  EXPECT_TRUE(host::HostKeyEventWaiting());
  for (const HostKeyEvent& event : events) {
    const auto popped = host::PopHostKeyEvent();
    ASSERT_TRUE(popped.has_value());
    EXPECT_EQ(*popped, event);
  }
  EXPECT_FALSE(host::PopHostKeyEvent().has_value());
  EXPECT_FALSE(host::HostKeyEventWaiting());
}

TEST_F(HostInputTest, AFullQueueDropsTheOldestKeys) {
  // Ten more events than the capacity are pushed, so the first ten (usages 0 to 9) must be gone:
  // the first popped is 10 and the last is pushed - 1.
  const int pushed = static_cast<int>(host::kHostKeyQueueCapacity) + 10;
  for (int i = 0; i < pushed; ++i) {
    host::PushHostKeyEvent({static_cast<std::uint16_t>(i), KeyTransition::kPress, 0, false});
  }
  int popped = 0;
  std::uint16_t first = 0xFFFF, last = 0;
  while (const auto event = host::PopHostKeyEvent()) {
    if (popped++ == 0) first = event->usage;
    last = event->usage;
  }
  EXPECT_EQ(popped, static_cast<int>(host::kHostKeyQueueCapacity));
  EXPECT_EQ(first, 10);
  EXPECT_EQ(last, pushed - 1);
}

TEST_F(HostInputTest, MotionAccumulatesUntilTaken) {
  host::AddHostMouseMotion(3, -2);
  host::AddHostMouseMotion(-1, -5);
  const host::HostMouseMotion motion = host::TakeHostMouseMotion();
  EXPECT_EQ(motion.dx, 2);
  EXPECT_EQ(motion.dy, -7);
  // Taking the motion resets the sum, so a second take with no motion in between gives zero.
  const host::HostMouseMotion again = host::TakeHostMouseMotion();
  EXPECT_EQ(again.dx, 0);
  EXPECT_EQ(again.dy, 0);
}

// The expected sums give left 1, right 2 and middle 4. Left plus middle is 5, and right plus
// middle without left is 6.
TEST_F(HostInputTest, ButtonsAreTheMouseDriversBits) {
  host::SetHostMouseButton(host::kHostMouseLeft, true);
  EXPECT_EQ(host::HostMouseButtons(), 1);
  host::SetHostMouseButton(host::kHostMouseMiddle, true);
  EXPECT_EQ(host::HostMouseButtons(), 5);
  host::SetHostMouseButton(host::kHostMouseRight, true);
  host::SetHostMouseButton(host::kHostMouseLeft, false);
  EXPECT_EQ(host::HostMouseButtons(), 6);
  host::SetHostMouseButton(host::kHostMouseLeft, false);  // released twice: no change
  EXPECT_EQ(host::HostMouseButtons(), 6);
  host::ClearHostInput();
  EXPECT_EQ(host::HostMouseButtons(), 0);
}

}  // namespace
