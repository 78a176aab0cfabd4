/*
 * Builds one short beep in memory and plays it through an SDL audio device. OpenWindowTone starts
 * the SDL audio subsystem, opens a 22050 Hz mono 16-bit device, builds the samples and unpauses
 * the device. PlayWindowTone queues the whole tone, and CloseWindowTone closes the device, quits
 * the subsystem and frees the object. Calls go open, then any number of plays, then close, and
 * each WindowTone holds its own device.
 */
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "host/screen/private/window_tone.h"

namespace host {

struct WindowTone {
  SDL_AudioDeviceID device = 0;
  std::vector<std::int16_t> samples;
};

namespace {

constexpr int kSampleRate = 22050;
constexpr double kPitchHertz = 880.0;
constexpr double kLengthSeconds = 0.15;
constexpr double kFadeSeconds = 0.005;
constexpr double kLoudness = 6000.0;

// A square wave with short ramps at both ends, so the tone starts and stops
// without a click.
std::vector<std::int16_t> MakeTone() {
  // count is 22050 × 0.15 = 3307.5, truncated to 3307 samples; fade is 22050 × 0.005 = 110.25,
  // truncated to 110 samples.
  const int count = static_cast<int>(kSampleRate * kLengthSeconds);
  const int fade = static_cast<int>(kSampleRate * kFadeSeconds);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The phase advances 880/22050 of a cycle per sample, so one period is about 25 samples, and
    // the first half of each period is positive.
    const double phase = std::fmod(i * kPitchHertz / kSampleRate, 1.0);
    double level = phase < 0.5 ? kLoudness : -kLoudness;
    if (i < fade) level *= static_cast<double>(i) / fade;
    // This ramp reaches 1/110 of full level at the last sample, i = count - 1.
    if (count - i < fade) level *= static_cast<double>(count - i) / fade;
    samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(level);
  }
  return samples;
}

}  // namespace

WindowTone* OpenWindowTone() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The WindowTone holds the open device until CloseWindowTone deletes it.
  auto* tone = new WindowTone{device, MakeTone()};
  // Unpausing now lets a later queue call sound at once; with nothing queued, SDL plays silence.
  SDL_PauseAudioDevice(device, 0);
  return tone;
}

void PlayWindowTone(WindowTone* tone) {
  if (tone == nullptr) return;
  const auto bytes = static_cast<Uint32>(tone->samples.size() * sizeof(std::int16_t));
  // If at least one whole tone (3307 × 2 = 6614 bytes) is still queued, the request is dropped so
  // quick repeats do not pile up. With less than that left, another copy is appended.
  if (SDL_GetQueuedAudioSize(tone->device) >= bytes) return;
  SDL_QueueAudio(tone->device, tone->samples.data(), bytes);
}

void CloseWindowTone(WindowTone* tone) {
  if (tone == nullptr) return;
  SDL_CloseAudioDevice(tone->device);
  // This balances the SDL_InitSubSystem call made in OpenWindowTone.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  delete tone;
}

}  // namespace host
