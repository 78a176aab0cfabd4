/*
 * Holds the process-wide screen state: the function table of the adapter on screen, a 256-entry
 * table of mode activation routines indexed by mode number, and the current mode. Rendering and
 * generation queries go to whichever output was set last.
 */
#include "host/video_output.h"

#include <array>

namespace host {
namespace {

struct VideoState {
  VideoOutput output;
  std::array<ModeActivation, 256> modes{};
  std::uint8_t mode = 3;  // the machine starts in colour text mode
};

VideoState& State() {
  static VideoState state;
  return state;
}

}  // namespace

void SetVideoOutput(VideoOutput output) { State().output = output; }
const VideoOutput& CurrentVideoOutput() { return State().output; }

Frame RenderCurrentFrame() {
  Frame frame;
  const VideoOutput& output = State().output;
  if (output.render != nullptr) output.render(output.context, frame);
  return frame;
}

std::uint64_t CurrentGeneration() {
  const VideoOutput& output = State().output;
  return output.generation != nullptr ? output.generation(output.context) : 0;
}

void RegisterVideoMode(std::uint8_t mode, ModeActivation activate) {
  State().modes[mode] = activate;
}

bool SetVideoMode(std::uint8_t mode) {
  // Any uint8_t indexes one of the 256 entries, so every mode number is in range.
  const ModeActivation activate = State().modes[mode];
  if (activate == nullptr) return false;
  // The mode is recorded before the routine runs, so GetVideoMode already returns the new mode
  // inside it.
  State().mode = mode;
  activate(mode);
  return true;
}

std::uint8_t GetVideoMode() { return State().mode; }

}  // namespace host
