/*
 * Pure functions for a line's routing, counting on trailing numbers, port body lengths, sheet file
 * names and provisional references, reading no screen or shared state.
 */
#include "placing/placing_rules.h"

#include <cstdlib>

namespace placing {

Routing NextRouting(Routing old, Point p, Point c, Orthogonal orthogonal) {
  const bool square = orthogonal == Orthogonal::kOn;
  // A route keeps to the axis the cursor first left p along: with orthogonal on, p (0,0) and
  // cursor (5,0) give horizontal-first, kept until x returns to 0, when a differing y switches it
  // to vertical-first.
  switch (old) {
    case Routing::kNone:
      if (c.x != p.x) return square ? Routing::kHorizontalFirst : Routing::kDirect;
      if (c.y != p.y) return square ? Routing::kVerticalFirst : Routing::kDirect;
      return Routing::kNone;
    case Routing::kHorizontalFirst:
      if (c.x != p.x) return Routing::kHorizontalFirst;
      return c.y == p.y ? Routing::kNone : Routing::kVerticalFirst;
    case Routing::kVerticalFirst:
      if (c.y != p.y) return Routing::kVerticalFirst;
      return c.x == p.x ? Routing::kNone : Routing::kHorizontalFirst;
    case Routing::kDirect:
      return c == p ? Routing::kNone : Routing::kDirect;
  }
  return Routing::kNone;
}

Routing RestRouting(Point p, Point c) {
  if (c.x != p.x) return Routing::kHorizontalFirst;
  if (c.y != p.y) return Routing::kVerticalFirst;
  return Routing::kNone;
}

Point FirstLegEnd(Routing r, Point p, Point c) {
  switch (r) {
    case Routing::kHorizontalFirst:
      return {c.x, p.y};
    case Routing::kVerticalFirst:
      return {p.x, c.y};
    case Routing::kDirect:
      return c;
    case Routing::kNone:
      break;
  }
  return p;
}

bool EndsInDigit(std::string_view text) {
  return !text.empty() && text.back() >= '0' && text.back() <= '9';
}

std::string CountOn(std::string_view text, std::int16_t delta) {
  if (!EndsInDigit(text)) return std::string(text);
  std::size_t start = text.size();
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  std::uint16_t n = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    n = static_cast<std::uint16_t>(n * 10u + static_cast<unsigned>(text[i] - '0'));
  }
  // n wraps at 16 bits and the sum is read as signed with only its magnitude written: "A0" with
  // delta -1 gives 65535, read as -1, so "A1".
  const auto m = static_cast<std::int16_t>(static_cast<std::uint16_t>(n + delta));
  const int magnitude = std::abs(static_cast<int>(m));
  return std::string(text.substr(0, start)) + std::to_string(magnitude);
}

std::uint16_t PortBodyLength(std::size_t name_length) {
  if (name_length <= 3) return 30;
  // Integer division drops the units: 4 characters give (32 + 13) / 10 * 10 = 40, 5 give 50.
  return static_cast<std::uint16_t>((8 * name_length + 13) / 10 * 10);
}

std::uint32_t YearHundredths(const host::DosDate& date, const host::DosTime& time) {
  // 8640000 hundredths make a day, so February 2nd at midnight gives 32 * 8640000; even December
  // 31st stays below 39^6, fitting six digits.
  return ((date.month - 1u) * 31u + (date.day - 1u)) * 8640000u + time.hours * 360000u +
         time.minutes * 6000u + time.seconds * 100u + time.hundredths;
}

std::string SheetFileName(std::uint16_t year, std::uint32_t hundredths) {
  static constexpr std::string_view kAlphabet = "0123456789#@Racod_befghijklmnpqstuvwxyz";
  static_assert(kAlphabet.size() == 39);
  std::string name;
  name += static_cast<char>('0' + year / 10 % 10);
  name += static_cast<char>('0' + year % 10);
  std::uint32_t v = hundredths;
  std::string digits(6, '0');
  // Digits fill from the right, so the least significant one comes last.
  for (std::size_t i = 6; i-- > 0;) {
    digits[i] = kAlphabet[v % 39];
    v /= 39;
  }
  return name + digits + ".sch";
}

std::string ProvisionalReference(std::string_view prefix, std::uint8_t parts_per_package) {
  if (prefix.empty()) {
    // With no prefix, a part with no parts per package gets no reference.
    if (parts_per_package == 0) return {};
    return parts_per_package > 1 ? "U?A" : "U?";
  }
  std::string reference(prefix);
  const char last = prefix.back();
  // A "?" is added unless the prefix already ends in one or a digit, and "A" follows for
  // multi-part packages: R with 1 part gives R?, U with 4 gives U?A, C3 stays C3.
  if (last != '?' && !(last >= '0' && last <= '9')) reference += '?';
  if (parts_per_package > 1) reference += 'A';
  return reference;
}

}  // namespace placing
