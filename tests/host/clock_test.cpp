/*
 * Checks that ParseMoment accepts only well-formed, real dates and times, and that a fixed moment
 * replaces the clock that DOS reports until it is cleared.
 */
#include "host/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, ParsesOnlyRealMoments) {
  const auto moment = host::ParseMoment("2024-02-29T23:59:58");
  ASSERT_TRUE(moment);
  EXPECT_EQ(moment->date.year, 2024);
  EXPECT_EQ(moment->date.month, 2);
  EXPECT_EQ(moment->date.day, 29);
  EXPECT_EQ(moment->time.hours, 23);
  EXPECT_EQ(moment->time.seconds, 58);
  // Rejects a non-leap 29 February, a year before 1980, month 13, a space separator, hour 24 and
  // an unpadded month.
  for (const char* bad : {"2023-02-29T00:00:00", "1979-12-31T00:00:00", "2024-13-01T00:00:00",
                          "2024-01-01 00:00:00", "2024-01-01T24:00:00", "2024-1-01T00:00:00",
                          "", "garbage"}) {
    EXPECT_FALSE(host::ParseMoment(bad)) << bad;
  }
}

TEST(Clock, FixedMomentIsWhatDosReports) {
  host::SetFixedMoment(host::ParseMoment("1990-07-04T08:09:10"));
  EXPECT_EQ(host::GetDosDate().year, 1990);
  EXPECT_EQ(host::GetDosDate().month, 7);
  EXPECT_EQ(host::GetDosDate().day, 4);
  EXPECT_EQ(host::GetDosTime().minutes, 9);
  // Clearing the fixed moment returns to the real clock.
  host::SetFixedMoment(std::nullopt);
  EXPECT_GE(host::GetDosDate().year, 2024);
}

}  // namespace
