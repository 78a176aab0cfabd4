// The bell's tone for the window presenter (window_tone.cpp).
#pragma once

namespace host {

struct WindowTone;

// Opens the audio device; nothing (and silence) when there is none.
WindowTone* OpenWindowTone();
// Queues one short tone; a bell rung while a tone still sounds is not queued
// behind it.
void PlayWindowTone(WindowTone* tone);
void CloseWindowTone(WindowTone* tone);

}  // namespace host
