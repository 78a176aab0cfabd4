#include "host/screen/tick_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "host/screen/screen.h"
#include "host/timer.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

int g_ticks_seen = 0;
void CountTick(void* /*context*/) { ++g_ticks_seen; }

class TickClockTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = host::GetTickVector();
    host::SetTickVector({CountTick, nullptr});
    g_ticks_seen = 0;
  }
  void TearDown() override {
    host::SetTickVector(saved_);
    host::UseClock(host::ClockKind::kVirtual);
  }

 private:
  host::TickVector saved_;
};

// Ticks that fall due in `seconds` at 1193182 / 65536 a second.
std::int64_t TicksIn(double seconds) {
  return static_cast<std::int64_t>(std::floor(seconds * 1193182.0 / 65536.0));
}

TEST_F(TickClockTest, TheVirtualClockTicksOncePerWaitAndNeverOtherwise) {
  host::UseClock(host::ClockKind::kVirtual);
  const auto start = SteadyClock::now();
  for (int i = 0; i < 1000; ++i) host::AwaitTick();
  EXPECT_EQ(g_ticks_seen, 1000);
  // A thousand ticks are almost a minute of the machine's time, and cost
  // next to nothing here.
  EXPECT_LT(SteadyClock::now() - start, std::chrono::seconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  host::CatchUpTicks();
  EXPECT_EQ(g_ticks_seen, 1000);
}

TEST_F(TickClockTest, TheRealClockTicksAtEighteenPointTwoHertz) {
  const auto before = SteadyClock::now();
  host::UseClock(host::ClockKind::kReal);
  const auto after_start = SteadyClock::now();
  SteadyClock::time_point last_call;
  do {
    host::AwaitTick();
    last_call = SteadyClock::now();
  } while (last_call - before < std::chrono::milliseconds(400));
  // The clock started between `before` and `after_start`, and the last wait
  // returned before `last_call`.
  const double longest = std::chrono::duration<double>(last_call - before).count();
  const double shortest = std::chrono::duration<double>(last_call - after_start).count();
  EXPECT_LE(g_ticks_seen, TicksIn(longest));
  // The last wait may return just before its tick falls due.
  EXPECT_GE(g_ticks_seen, TicksIn(shortest) - 1);
  EXPECT_GE(g_ticks_seen, 6);
}

TEST_F(TickClockTest, TheRealClockCatchesUpOnTimeSpentElsewhere) {
  host::UseClock(host::ClockKind::kReal);
  const auto start = SteadyClock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(250));  // 4.55 ticks
  host::CatchUpTicks();
  const double waited = std::chrono::duration<double>(SteadyClock::now() - start).count();
  EXPECT_GE(g_ticks_seen, 4);
  EXPECT_LE(g_ticks_seen, TicksIn(waited));
  const int seen = g_ticks_seen;
  host::CatchUpTicks();  // no time passed worth a tick
  EXPECT_LE(g_ticks_seen, seen + 1);
}

TEST_F(TickClockTest, IdleBeforeAnyScreenUsesTheVirtualClock) {
  host::StopScreen();
  host::UseClock(host::ClockKind::kVirtual);
  const std::uint64_t delivered = host::TicksDelivered();
  host::Idle();
  host::Idle();
  EXPECT_EQ(g_ticks_seen, 2);
  EXPECT_EQ(host::TicksDelivered(), delivered + 2);
}

}  // namespace
