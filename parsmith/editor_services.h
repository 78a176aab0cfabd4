// The library editor's services to the interaction framework and the
// command loop: its cursor keys, redraws, cursor and captions, the cursor
// commands inside prompts (Jump, Origin, Tag, Zoom) and the view reset.
#pragma once

#include "shell/program_services.h"
#include "view/navigation.h"

namespace parsmith {

class EditorServices : public shell::ShellServices {
 public:
  std::uint16_t MotionThreshold() override;
  void SetCursorStep() override;
  void RedrawScreen() override;
  void RefreshCoordinates() override;
  bool CommandCursorKey(ui::KeyCode key) override;
  bool CommonCommand(ui::KeyCode key) override;
  bool CursorAndViewKey(ui::KeyCode key) override;
  void RedrawAfterAbort() override;
  void CursorOff() override;
  void CursorOn() override;
  ui::CaptionPlace CaptionStart() override;
  void PlaceCursor(std::int16_t x, std::int16_t y) override;
  void ResetView() override;
};

// The editor's cursor for Tag and Jump: distances in units of the zoom,
// unsigned answers as positions, no drawing zones.
class EditorCursorTarget : public view::CursorTarget {
 public:
  EditorCursorTarget();
  std::uint16_t DistanceUnit() const override;
  void BringIntoView() const override;
};

}  // namespace parsmith
