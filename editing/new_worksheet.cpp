/*
 * Starts an empty worksheet. It resets the object list, places the view at scale 1 with the cursor
 * computed from the screen size, selects size A, and clears the list flags so the new sheet counts
 * as unmodified.
 */
#include "editing/new_worksheet.h"

#include "editing/worksheet_drawing.h"
#include "editing/worksheet_size.h"
#include "ui/interaction.h"
#include "view/viewport.h"
#include "worksheet/object_list.h"

namespace editing {

dos::DosStatus NewWorksheet() {
  const dos::DosStatus status = worksheet::ResetObjectList();
  // A nonzero status from the list reset returns before the view or the flags change.
  if (status != 0) return status;

  // Scale 1 and the cursor a little inside the window's middle.
  view::Viewport& view = view::View();
  view.Scale = 1;
  const std::int32_t width = std::int32_t{ui::Ui().ScreenMaxX} - view::BorderMargin() - 10;
  const std::int32_t height = std::int32_t{ui::Ui().ScreenMaxY} - 10 - view::BorderMargin() - 10;
  // Dividing by 20 and multiplying by 10 halves the span and rounds it down to a multiple of 10;
  // e.g. a width of 600 gives 300 − 10 = 290.
  view.CursorX = static_cast<std::int16_t>(width / 20 * 10 - 10);
  view.CursorY = static_cast<std::int16_t>(height / 20 * 10 - 20);

  SelectWorksheetSize('A', true);

  worksheet::ListState& flags = worksheet::ListFlags();
  flags.WorksheetModified = false;
  flags.BlockBufferFilled = false;
  // ListChanged is set so the fresh list counts as changed, even though the worksheet itself is
  // unmodified.
  flags.ListChanged = true;
  flags.LastPlacedObject.reset();
  return 0;
}

}  // namespace editing
