/*
 * Wraps the object list's add, resize and prepare-for-edit calls. A kListFull outcome shows the
 * list-full message and aborts to the command loop; on kDone the new position goes back to the
 * caller.
 */
#include "editing/object_edits.h"

#include "ui/command_abort.h"
#include "ui/messages.h"

namespace editing {

void AbandonUnlessDone(worksheet::ListOutcome outcome) {
  switch (outcome) {
    case worksheet::ListOutcome::kDone:
      return;
    case worksheet::ListOutcome::kListFull:
      ui::ShowError(worksheet::kListFullMessage);
      ui::AbortToCommandLoop();
  }
}

worksheet::Position AddObjectOrAbandon(worksheet::ObjectKind kind,
                                       std::span<const std::uint8_t> data) {
  // The position is handed back only after the outcome has been checked.
  const worksheet::ListResult result = worksheet::AddObject(kind, data);
  AbandonUnlessDone(result.outcome);
  return result.position;
}

worksheet::Position ResizeObjectOrAbandon(worksheet::Position position, std::uint16_t new_length) {
  const worksheet::ListResult result = worksheet::ResizeObject(position, new_length);
  AbandonUnlessDone(result.outcome);
  return result.position;
}

worksheet::Position PrepareForEditOrAbandon(worksheet::Position position) {
  const worksheet::ListResult result = worksheet::PrepareForEdit(position);
  AbandonUnlessDone(result.outcome);
  return result.position;
}

}  // namespace editing
