// The host settings that choose the screen and the clock: RACOD_VIDEO,
// RACOD_CLOCK and RACOD_SCREENSHOT.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

enum class VideoChoice : std::uint8_t {
  kAutomatic,  // a window when a display is there and one opens, else headless
  kWindow,
  kHeadless,
};

enum class ClockChoice : std::uint8_t {
  kAutomatic,  // real with a window, virtual without
  kReal,
  kVirtual,
};

struct ScreenSettings {
  VideoChoice video = VideoChoice::kAutomatic;
  ClockChoice clock = ClockChoice::kAutomatic;
  // Written when the program ends; empty for none.
  std::string screenshot_path;
  // The window's title.
  std::string title = "Racod";
};

// "window" / "headless" and "real" / "virtual", exactly as written (lower
// case); nothing for any other text.
std::optional<VideoChoice> ParseVideoChoice(std::string_view text);
std::optional<ClockChoice> ParseClockChoice(std::string_view text);

// Reads the three variables. An unset or empty variable keeps the default; a
// value that is not understood keeps the default too, and a line saying so is
// added to `complaints` (the caller shows it on the error stream).
ScreenSettings ReadScreenSettings(std::string& complaints);

// Whether the environment names a display a window could open on.
bool DisplayNamed();

}  // namespace host
