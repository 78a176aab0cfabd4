// The schematic editor run headless in a folder with a key script, the
// clock and date fixed, no window and no screenshot.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/child_process.h"

namespace e2e_test {

inline testing_support::ProgramRun RunTresk(const std::filesystem::path& folder,
                                            const std::string& keys,
                                            const std::string& screenshot = {}) {
  return testing_support::RunIn({RACOD_TRESK_PATH},
                                {"RACOD_VIDEO=headless", "RACOD_CLOCK=", "DISPLAY=",
                                 "WAYLAND_DISPLAY=", "RACOD_KEYS=" + keys, "RACOD_SCREENSHOT=" + screenshot,
                                 "RACOD_NOW=2026-01-02T03:04:05"},
                                folder, std::chrono::seconds(60));
}

}  // namespace e2e_test
