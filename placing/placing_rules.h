// The arithmetic of placing, free of the screen: the routing state of a
// wire's rubber band, the counting on of a text's trailing number, the
// body length of a module port, the generated file name of a sheet and the
// provisional reference of a fetched part.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/clock.h"

namespace placing {

// How a line being drawn runs from its start P to the cursor C:
// nothing, first along x then y, first along y then x, or straight.
enum class Routing : std::uint8_t { kNone = 0, kHorizontalFirst = 1, kVerticalFirst = 2, kDirect = 3 };

struct Point {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

enum class Orthogonal : std::uint8_t { kOff, kOn };

// The routing after the cursor moved to `c`, from the routing before.
Routing NextRouting(Routing old, Point p, Point c, Orthogonal orthogonal);
// The routing of the rest of a line after its first leg was stored.
Routing RestRouting(Point p, Point c);
// The end of the first leg of a line routed `r` from p to c.
Point FirstLegEnd(Routing r, Point p, Point c);

// The text with the longest run of decimal digits at its end read as a
// 16-bit number n and replaced by n + delta (16-bit, written without sign
// or leading zeros); nothing changes when the text does not end in a digit.
std::string CountOn(std::string_view text, std::int16_t delta);
bool EndsInDigit(std::string_view text);

// A module port's body length for a name of n characters: 30 up to 3,
// else (8n + 13) / 10 tens.
std::uint16_t PortBodyLength(std::size_t name_length);

// The time of the year in hundredths of a second, from the 1st of January
// (months counted as 31 days).
std::uint32_t YearHundredths(const host::DosDate& date, const host::DosTime& time);
// The sheet file name: the year's two last digits, the hundredths as 6
// base-39 digits, ".sch".
std::string SheetFileName(std::uint16_t year, std::uint32_t hundredths);

// The reference a fetched part starts with, from its library reference
// prefix and its parts per package; empty for a part without either.
std::string ProvisionalReference(std::string_view prefix, std::uint8_t parts_per_package);

}  // namespace placing
