// Messages on the prompt line, their bell and pauses, and the bell itself.
#pragma once

#include <cstdint>
#include <string_view>

namespace ui {

inline constexpr std::uint16_t kErrorPauseTicks = 18;        // after the bell
inline constexpr std::uint16_t kSilentErrorPauseTicks = 20;  // Error Bell option off
inline constexpr std::uint16_t kInfoPauseTicks = 25;

// Input reset (macros stop), the "Working" box hidden, the message shown,
// then the bell and 18 ticks, or 20 ticks without the bell. Neither pause
// looks for Control-Break.
void ShowError(std::string_view message);
// The message, then InfoPause.
void ShowNotice(std::string_view message);
// 25 ticks, looking for Control-Break.
void InfoPause();

enum class BellPause : std::uint8_t { kNone, kAfterBell };
// Nothing while a macro plays; otherwise the bell when the Error Bell option
// is on, then with kAfterBell an 18-tick pause without Control-Break checks.
void ErrorBell(BellPause pause);
// The bell, always.
void Beep();

}  // namespace ui
