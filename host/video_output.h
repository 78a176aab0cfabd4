// What is on the screen: the picture of the adapter mode that is active, and
// the video BIOS's mode switch that chooses it.
//
// Each emulated adapter registers the modes it provides; setting a mode
// makes that adapter's picture the one the screen shows. The screen layer
// (window or headless, screenshots) only ever asks the current output for
// its picture.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

// One picture in 0x00RRGGBB pixels, row by row.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The table of functions of the adapter that is on screen.
struct VideoOutput {
  void* context = nullptr;
  void (*render)(void* context, Frame& frame) = nullptr;
  // Changes whenever the picture may have changed (video memory or palette
  // written, mode switched), so the window redraws only when needed.
  std::uint64_t (*generation)(void* context) = nullptr;
};

void SetVideoOutput(VideoOutput output);
const VideoOutput& CurrentVideoOutput();
// The current picture; an empty frame when no adapter is on screen.
Frame RenderCurrentFrame();
std::uint64_t CurrentGeneration();

// The video BIOS mode switch. An adapter registers an activation routine per
// mode number; setting a mode runs it (it clears the adapter's memory and
// calls SetVideoOutput). Returns false for a mode no adapter provides.
using ModeActivation = void (*)(std::uint8_t mode);
void RegisterVideoMode(std::uint8_t mode, ModeActivation activate);
bool SetVideoMode(std::uint8_t mode);
std::uint8_t GetVideoMode();

}  // namespace host
