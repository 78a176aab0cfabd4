/*
 * Places one more copy of the object placed last, shifted by the repeat step times the cursor
 * step. A copy of the record's bytes is edited rather than the record itself: the coordinate pairs
 * its kind holds are shifted, the cursor moves onto the shifted point, and for labels and module
 * ports a trailing number is counted on. The finished bytes are added as a new object, which
 * becomes the next object to repeat. A copy that does not hit the sheet rectangle is deleted again
 * and an error is shown.
 */
#include "placing/repeat_command.h"

#include <string>
#include <vector>

#include "bytes/little_endian.h"
#include "editing/edit_options.h"
#include "editing/object_edits.h"
#include "editing/worksheet_drawing.h"
#include "placing/placing_rules.h"
#include "ui/messages.h"
#include "view/viewport.h"
#include "worksheet/hit_test.h"
#include "worksheet/sheet_geometry.h"

namespace placing {
namespace {

using worksheet::ObjectKind;

// Adds dx and dy to the signed little-endian x,y word pair at offset, narrowing each sum back to
// 16 bits.
void Displace(std::span<std::uint8_t> data, std::size_t offset, int dx, int dy) {
  bytes::WriteSignedWord(data, offset, static_cast<std::int16_t>(bytes::ReadSignedWord(data, offset) + dx));
  bytes::WriteSignedWord(data, offset + 2,
                         static_cast<std::int16_t>(bytes::ReadSignedWord(data, offset + 2) + dy));
}

// Puts the view cursor on the x,y pair at offset, so the cursor follows the copy.
void CursorTo(std::span<const std::uint8_t> data, std::size_t offset) {
  view::Viewport& view = view::View();
  view.CursorX = bytes::ReadSignedWord(data, offset);
  view.CursorY = bytes::ReadSignedWord(data, offset + 2);
}

}  // namespace

void RepeatCommand() {
  worksheet::ListState& flags = worksheet::ListFlags();
  // The remembered position must still lie inside the list; at or past its end there is nothing to
  // copy.
  if (!flags.LastPlacedObject || *flags.LastPlacedObject >= worksheet::List().end) {
    ui::ShowError(kNothingToRepeat);
    return;
  }
  const worksheet::Position last = *flags.LastPlacedObject;
  const auto kind = static_cast<ObjectKind>(worksheet::KindOf(worksheet::FirstByte(last)));
  const editing::EditOptions& options = editing::Options();
  const int step = view::View().CursorStep;
  // The repeat steps count cursor steps, e.g. XRepeatStep 2 with CursorStep 10 shifts by 20 units.
  const int dx = options.XRepeatStep * step;
  const int dy = options.YRepeatStep * step;

  std::vector<std::uint8_t> data(worksheet::RecordData(last).begin(), worksheet::RecordData(last).end());
  switch (kind) {
    case ObjectKind::kWire:
    case ObjectKind::kBus:
    case ObjectKind::kDashedLine:
      // Line records too short for both end points are copied without a shift.
      if (data.size() < worksheet::line::kDataLength) break;
      Displace(data, worksheet::line::kX1, dx, dy);
      Displace(data, worksheet::line::kX2, dx, dy);
      // The cursor goes to the second end, the point the next repeat starts from.
      CursorTo(data, worksheet::line::kX2);
      break;
    case ObjectKind::kModulePort:
    case ObjectKind::kLabel: {
      if (data.size() < worksheet::text::kText) break;
      Displace(data, 0, dx, dy);
      CursorTo(data, 0);
      const worksheet::CountedText text = worksheet::CountedTextAt(data, worksheet::text::kText);
      // Only text that is present and ends in a digit is counted on; any other text is copied as
      // it is.
      if (!text.present || !EndsInDigit(text.text)) break;
      const std::string counted = CountOn(text.text, options.LabelRepeatDelta);
      // The old counted text is cut off and the new one appended with its own length byte, so the
      // record's length can change here.
      data.resize(worksheet::text::kText);
      data.push_back(static_cast<std::uint8_t>(counted.size()));
      data.insert(data.end(), counted.begin(), counted.end());
      break;
    }
    case ObjectKind::kSheet:
    case ObjectKind::kPart:
    case ObjectKind::kJunction:
    case ObjectKind::kBusEntry:
    case ObjectKind::kPower:
    case ObjectKind::kText:
      // These kinds hold their position as the first x,y pair; shorter data is copied unshifted.
      if (data.size() < 4) break;
      Displace(data, 0, dx, dy);
      CursorTo(data, 0);
      break;
    default:
      break;
  }
  // The renumbered text may change the length, so the copy is made from the
  // finished data; the list sees one addition either way.
  const worksheet::Position copy = editing::AddObjectOrAbandon(kind, data);
  flags.LastPlacedObject = copy;
  const worksheet::SheetGeometry& sheet = worksheet::CurrentSheet();
  if (!worksheet::HitTest(copy, {0, 0, sheet.MaxX, sheet.MaxY})) {
    worksheet::DeleteObject(copy);
    // Forgetting the refused copy makes the next Repeat report that there is nothing to repeat.
    flags.LastPlacedObject.reset();
    ui::ShowError(kRepeatAtBoundary);
    // The cursor follows the copy that was refused, held on the sheet.
    view::EnsureCursorVisible();
    return;
  }
  view::CursorOff();
  editing::DrawObject(copy);
  view::EnsureCursorVisible();
  view::ShowCursorAtPosition();
}

}  // namespace placing
