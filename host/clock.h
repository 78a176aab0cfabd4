// The DOS date and time services.
//
// They read the host's local time, or a fixed moment given by RACOD_NOW
// ("YYYY-MM-DDTHH:MM:SS") so that dates written into worksheets and file
// stamps are reproducible.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

struct DosDate {
  std::uint8_t day = 1;
  std::uint8_t month = 1;
  std::uint16_t year = 1980;
};

struct DosTime {
  std::uint8_t hours = 0;
  std::uint8_t minutes = 0;
  std::uint8_t seconds = 0;
  std::uint8_t hundredths = 0;
};

struct DosMoment {
  DosDate date;
  DosTime time;
};

// Parses "YYYY-MM-DDTHH:MM:SS"; nothing for text that is not a real moment
// between 1980 and 2099 (the years DOS can hold).
std::optional<DosMoment> ParseMoment(std::string_view text);

// Fixes the clock at a moment (tests), or lets it follow RACOD_NOW / the host.
void SetFixedMoment(std::optional<DosMoment> moment);

DosDate GetDosDate();
DosTime GetDosTime();

}  // namespace host
