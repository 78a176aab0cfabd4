// The arithmetic of placing: routing of a line's rubber band, counting on
// of trailing numbers, port body lengths, sheet file names, provisional
// references and the orientation keys.
#include <gtest/gtest.h>

#include "placing/get_command.h"
#include "placing/placing_rules.h"

namespace {

using placing::Orthogonal;
using placing::Point;
using placing::Routing;

// From kNone, no motion stays kNone. Motion off p's column goes horizontal first, motion along it
// goes vertical first, and with orthogonal off any motion is direct. An established routing is
// kept until the cursor lines up with p, when it turns to the other axis, or returns to p, when it
// becomes kNone.
TEST(PlacingRules, RoutingFollowsTheCursor) {
  struct Case {
    Routing old;
    Point c;
    Orthogonal orthogonal;
    Routing expected;
  };
  const Point p{100, 100};
  const Case cases[] = {
      {Routing::kNone, {100, 100}, Orthogonal::kOn, Routing::kNone},
      {Routing::kNone, {110, 90}, Orthogonal::kOn, Routing::kHorizontalFirst},
      {Routing::kNone, {100, 90}, Orthogonal::kOn, Routing::kVerticalFirst},
      {Routing::kNone, {110, 90}, Orthogonal::kOff, Routing::kDirect},
      {Routing::kNone, {100, 90}, Orthogonal::kOff, Routing::kDirect},
      {Routing::kHorizontalFirst, {120, 90}, Orthogonal::kOn, Routing::kHorizontalFirst},
      {Routing::kHorizontalFirst, {100, 90}, Orthogonal::kOn, Routing::kVerticalFirst},
      {Routing::kHorizontalFirst, {100, 100}, Orthogonal::kOn, Routing::kNone},
      {Routing::kVerticalFirst, {130, 80}, Orthogonal::kOn, Routing::kVerticalFirst},
      {Routing::kVerticalFirst, {130, 100}, Orthogonal::kOn, Routing::kHorizontalFirst},
      {Routing::kVerticalFirst, {100, 100}, Orthogonal::kOn, Routing::kNone},
      {Routing::kDirect, {100, 100}, Orthogonal::kOff, Routing::kNone},
      {Routing::kDirect, {100, 130}, Orthogonal::kOff, Routing::kDirect},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placing::NextRouting(c.old, p, c.c, c.orthogonal), c.expected)
        << static_cast<int>(c.old) << " to " << c.c.x << "," << c.c.y;
  }
  // A horizontal-first leg ends at the cursor's x on p's row, a vertical-first leg at p's x on the
  // cursor's row, and a direct leg at the cursor itself. The rest of the line from (130, 100) to
  // (130, 70) is then vertical.
  EXPECT_EQ(placing::FirstLegEnd(Routing::kHorizontalFirst, p, {130, 70}), (Point{130, 100}));
  EXPECT_EQ(placing::FirstLegEnd(Routing::kVerticalFirst, p, {130, 70}), (Point{100, 70}));
  EXPECT_EQ(placing::FirstLegEnd(Routing::kDirect, p, {130, 70}), (Point{130, 70}));
  EXPECT_EQ(placing::RestRouting({130, 100}, {130, 70}), Routing::kVerticalFirst);
  EXPECT_EQ(placing::RestRouting({130, 70}, {130, 70}), Routing::kNone);
}

TEST(PlacingRules, CountOnTrailingNumbers) {
  struct Case {
    const char* text;
    std::int16_t delta;
    const char* expected;
  };
  // Only trailing digits count: CLK, Q2X and the empty text stay as they are. Leading zeros are
  // dropped (A0009 to A10), and values run past 32767 but wrap at 65536 (B65535 to B0).
  const Case cases[] = {
      {"D7", 1, "D8"},       {"A0009", 1, "A10"},    {"X9", 1, "X10"},  {"CLK", 1, "CLK"},
      {"A0", -1, "A1"},      {"A5", -1, "A4"},       {"7", 3, "10"},    {"B65535", 1, "B0"},
      {"N32767", 1, "N32768"}, {"Q2X", 1, "Q2X"},    {"", 1, ""},       {"D10", -20, "D10"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placing::CountOn(c.text, c.delta), c.expected) << c.text << " + " << c.delta;
  }
}

TEST(PlacingRules, PortBodyLength) {
  // The quotients in the comments are floored to whole tens, and no length falls below 30, so 1
  // and 3 both give 30.
  EXPECT_EQ(placing::PortBodyLength(1), 30);
  EXPECT_EQ(placing::PortBodyLength(3), 30);
  EXPECT_EQ(placing::PortBodyLength(4), 40);   // 45 / 10
  EXPECT_EQ(placing::PortBodyLength(7), 60);   // 69 / 10
  EXPECT_EQ(placing::PortBodyLength(11), 100);  // 101 / 10
}

TEST(PlacingRules, SheetFileNames) {
  // 2 January, 03:04:05.00: 8640000 + 1080000 + 24000 + 500.
  host::DosDate date;
  date.year = 2026;
  date.month = 1;
  date.day = 2;
  host::DosTime time;
  time.hours = 3;
  time.minutes = 4;
  time.seconds = 5;
  EXPECT_EQ(placing::YearHundredths(date, time), 9744500u);
  // The year keeps its last two digits and the count fills six characters. The cases for 38 and 39
  // show base 39 with z as the top digit: 38 becomes z and 39 carries to 10.
  EXPECT_EQ(placing::SheetFileName(2026, 9744500), "26048#jz.sch");
  EXPECT_EQ(placing::SheetFileName(1999, 0), "99000000.sch");
  EXPECT_EQ(placing::SheetFileName(2000, 38), "0000000z.sch");
  EXPECT_EQ(placing::SheetFileName(2000, 39), "00000010.sch");
  // 31 December 23:59:59.99 of a 31-day-month year: the largest value.
  date.month = 12;
  date.day = 31;
  time = {23, 59, 59, 99};
  // The expected value counts every earlier month as 31 days: eleven such months and thirty days
  // before 31 December, plus the last hundredth of the day, 8639999.
  EXPECT_EQ(placing::YearHundredths(date, time), (11u * 31 + 30) * 8640000u + 8639999u);
}

TEST(PlacingRules, ProvisionalReferences) {
  // A one-part package adds ? to R but keeps IC1 unchanged. A multi-part package adds A after the
  // ?, which X? already has. An empty prefix becomes U, except with zero parts, which gives the
  // empty text.
  EXPECT_EQ(placing::ProvisionalReference("R", 1), "R?");
  EXPECT_EQ(placing::ProvisionalReference("IC1", 1), "IC1");
  EXPECT_EQ(placing::ProvisionalReference("U", 4), "U?A");
  EXPECT_EQ(placing::ProvisionalReference("X?", 2), "X?A");
  EXPECT_EQ(placing::ProvisionalReference("", 0), "");
  EXPECT_EQ(placing::ProvisionalReference("", 1), "U?");
  EXPECT_EQ(placing::ProvisionalReference("", 4), "U?A");
}

TEST(PlacingRules, OrientationKeys) {
  // Rotation in bits 5-6, mirror bit 7, convert bit 8; device and high bits kept.
  struct Case {
    std::uint16_t before;
    char key;
    bool convert;
    bool accepted;
    std::uint16_t after;
  };
  // On an unmirrored part, U, O and D set rotations 1, 2 and 3, and R returns 3 to 0. M sets the
  // mirror rather than toggling it and turns rotation 1 into 3. N clears rotation, mirror and
  // convert. C sets convert only when converting is allowed. Refused keys leave the flags as they
  // were.
  const Case cases[] = {
      {0x8001, 'U', false, true, 0x8021},  {0x8001, 'O', false, true, 0x8041},
      {0x8001, 'D', false, true, 0x8061},  {0x8061, 'R', false, true, 0x8001},
      {0x8021, 'M', false, true, 0x80E1},  {0x80E1, 'M', false, true, 0x80E1},
      {0x80E1, 'R', false, true, 0x80C1},  {0x8081, 'R', false, true, 0x80E1},
      {0x8041, 'M', false, true, 0x80C1},  {0x81E1, 'N', true, true, 0x8001},
      {0x0001, 'C', false, false, 0x0001}, {0x0001, 'C', true, true, 0x0101},
      {0x0003, 'X', true, false, 0x0003},
  };
  for (const Case& c : cases) {
    std::uint16_t flags = c.before;
    EXPECT_EQ(placing::TurnPart(static_cast<std::uint8_t>(c.key), c.convert, flags), c.accepted)
        << c.key;
    EXPECT_EQ(flags, c.after) << std::hex << c.before << " " << c.key;
  }
}

}  // namespace
