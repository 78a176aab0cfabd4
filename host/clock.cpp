/*
 * Serves the DOS date and time from one of three sources: a moment fixed by a test, a moment read
 * once from RACOD_NOW, or the host's local clock read on each call. A test's moment overrides the
 * environment until it is cleared, and clearing it makes the next call read the environment again.
 */
#include "host/clock.h"

#include <sys/time.h>

#include <cstdlib>
#include <ctime>

namespace host {
namespace {

// fixed_from_test keeps the environment from being read. environment_read makes it read at most
// once, even when RACOD_NOW is absent or does not parse.
struct ClockState {
  bool fixed_from_test = false;
  std::optional<DosMoment> fixed;
  bool environment_read = false;
};

ClockState& State() {
  static ClockState state;
  return state;
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2000 is a leap year, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool ReadNumber(std::string_view text, std::size_t at, std::size_t digits, int& value) {
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

std::optional<DosMoment> FixedMoment() {
  ClockState& state = State();
  if (!state.fixed_from_test && !state.environment_read) {
    state.environment_read = true;
    if (const char* now = std::getenv("RACOD_NOW")) state.fixed = ParseMoment(now);
  }
  return state.fixed;
}

DosMoment HostMoment() {
  timeval now {};
  ::gettimeofday(&now, nullptr);
  std::tm local {};
  const std::time_t seconds = now.tv_sec;
  ::localtime_r(&seconds, &local);
  DosMoment moment;
  moment.date.year = static_cast<std::uint16_t>(local.tm_year + 1900);
  moment.date.month = static_cast<std::uint8_t>(local.tm_mon + 1);
  moment.date.day = static_cast<std::uint8_t>(local.tm_mday);
  moment.time.hours = static_cast<std::uint8_t>(local.tm_hour);
  moment.time.minutes = static_cast<std::uint8_t>(local.tm_min);
  moment.time.seconds = static_cast<std::uint8_t>(local.tm_sec);
  // Microseconds become hundredths, so 123456 gives 12.
  moment.time.hundredths = static_cast<std::uint8_t>(now.tv_usec / 10000);
  return moment;
}

}  // namespace

std::optional<DosMoment> ParseMoment(std::string_view text) {
  // The separators are checked before any digit; a text with a one-digit month is 18 characters
  // long and fails here.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
      text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  int year, month, day, hours, minutes, seconds;
  if (!ReadNumber(text, 0, 4, year) || !ReadNumber(text, 5, 2, month) ||
      !ReadNumber(text, 8, 2, day) || !ReadNumber(text, 11, 2, hours) ||
      !ReadNumber(text, 14, 2, minutes) || !ReadNumber(text, 17, 2, seconds)) {
    return std::nullopt;
  }
  // The day is checked against its month, so day 29 of month 2 passes only in a leap year.
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hours > 23 || minutes > 59 || seconds > 59) {
    return std::nullopt;
  }
  DosMoment moment;
  moment.date = {static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                 static_cast<std::uint16_t>(year)};
  moment.time = {static_cast<std::uint8_t>(hours), static_cast<std::uint8_t>(minutes),
                 static_cast<std::uint8_t>(seconds), 0};
  return moment;
}

void SetFixedMoment(std::optional<DosMoment> moment) {
  State().fixed_from_test = true;
  State().fixed = moment;
  // Clearing the moment also forgets that the environment was read, so RACOD_NOW is looked at
  // again on the next call.
  if (!moment) {
    State().fixed_from_test = false;
    State().environment_read = false;
  }
}

DosDate GetDosDate() {
  if (auto fixed = FixedMoment()) return fixed->date;
  return HostMoment().date;
}

DosTime GetDosTime() {
  if (auto fixed = FixedMoment()) return fixed->time;
  return HostMoment().time;
}

}  // namespace host
