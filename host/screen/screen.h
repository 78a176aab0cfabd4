// The screen the programs run on: a window or nothing (headless), the text
// modes the machine boots in, the clock behind the timer tick, screenshots,
// and the calls a program's wait loop makes to let the host breathe.
//
// A program calls StartScreen() once at start, before its first console
// output. Everything else here may be called at any time; before
// StartScreen() the host behaves as headless with the virtual clock.
#pragma once

#include <cstdint>
#include <string>

#include "host/screen/screen_settings.h"
#include "host/screen/tick_clock.h"

namespace host {

enum class ScreenKind : std::uint8_t { kNone, kHeadless, kWindow };

// Reads RACOD_VIDEO, RACOD_CLOCK and RACOD_SCREENSHOT and starts the screen.
void StartScreen();
// Starts the screen with explicit settings (tests, tools). Registers text
// modes 2, 3 and 7 and switches to mode 3; opens the window or stays
// headless (a window that cannot open leaves the screen headless, with a
// line on the error stream when one was asked for); chooses the clock; sends
// the bell to the window's tone (silence headless) and console output to the
// text screen; writes the RACOD_SCREENSHOT picture and closes the window at
// program end. Starting again closes what the previous start opened.
void StartScreen(const ScreenSettings& settings);
// Closes the window; afterwards the host is headless again. Also run at
// program end.
void StopScreen();

ScreenKind ActiveScreen();

// Handles waiting window events (keys and mouse into the input queue,
// window close, F11 full screen, F12 screenshot), catches the real clock's
// ticks up, and redraws the window when the picture changed. Never waits.
void PumpScreen();

// What a program's wait loop calls each time round while it polls for a key,
// a button or its countdown: pumps the screen, then waits for the next tick
// (real clock: sleeping at most 10 ms) or delivers one tick at once (virtual
// clock).
void Idle();

// Writes the current picture, one pixel per adapter pixel, as PNG; false
// when there is no picture or the file cannot be written.
bool WriteScreenshot(const std::string& path);
// Writes the picture to the first free "racod-screen-NNN.png" (001 to 999)
// in the working directory; returns the name, or empty on failure. F12 in
// the window does this.
std::string WriteNumberedScreenshot();
// Writes the screenshot RACOD_SCREENSHOT asked for, now, unless it was
// written already; a key script that ends calls this before the program
// closes its graphics. False when none was asked for or writing failed.
bool WriteRequestedScreenshot();

// Called by PumpScreen, once per pump, after the window's events went into
// the host input queue (input_events.h), so the keyboard buffer and the
// mouse driver can take them from there at once (the programs give
// host::TakeWindowInput, host/window_input.h). None by default.
void SetHostInputHandler(void (*handler)());

// The window's close button asks the program to stop: the request is kept
// here, and the handler (if any) is called once per request.
using StopHandler = void (*)();
void SetStopHandler(StopHandler handler);
bool StopRequested();
void ClearStopRequest();

}  // namespace host
