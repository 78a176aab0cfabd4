/*
 * Turns the RACOD_VIDEO, RACOD_CLOCK and RACOD_SCREENSHOT environment values into a
 * ScreenSettings, keeping each default where a value is unset, empty or not understood, and
 * appends one complaint line for each rejected value. DisplayNamed says whether DISPLAY or
 * WAYLAND_DISPLAY holds a non-empty value.
 */
#include "host/screen/screen_settings.h"

#include "host/machine.h"

namespace host {

std::optional<VideoChoice> ParseVideoChoice(std::string_view text) {
  if (text == "window") return VideoChoice::kWindow;
  if (text == "headless") return VideoChoice::kHeadless;
  return std::nullopt;
}

std::optional<ClockChoice> ParseClockChoice(std::string_view text) {
  if (text == "real") return ClockChoice::kReal;
  if (text == "virtual") return ClockChoice::kVirtual;
  return std::nullopt;
}

ScreenSettings ReadScreenSettings(std::string& complaints) {
  ScreenSettings settings;
  // Complaints are appended, never replaced, so whatever the caller's string already held stays in
  // front of them.
  if (const auto video = GetEnvironment("RACOD_VIDEO"); video && !video->empty()) {
    if (const auto choice = ParseVideoChoice(*video)) {
      settings.video = *choice;
    } else {
      complaints += "RACOD_VIDEO=" + *video + " is not window or headless; ignored\n";
    }
  }
  if (const auto clock = GetEnvironment("RACOD_CLOCK"); clock && !clock->empty()) {
    if (const auto choice = ParseClockChoice(*clock)) {
      settings.clock = *choice;
    } else {
      complaints += "RACOD_CLOCK=" + *clock + " is not real or virtual; ignored\n";
    }
  }
  // Unlike the other two, this one is not checked for emptiness, but a set and empty value copies
  // as an empty path, which still means none.
  if (const auto path = GetEnvironment("RACOD_SCREENSHOT")) settings.screenshot_path = *path;
  return settings;
}

bool DisplayNamed() {
  const auto x11 = GetEnvironment("DISPLAY");
  const auto wayland = GetEnvironment("WAYLAND_DISPLAY");
  return (x11 && !x11->empty()) || (wayland && !wayland->empty());
}

}  // namespace host
