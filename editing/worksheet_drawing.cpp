#include "editing/worksheet_drawing.h"

#include <array>

#include "editing/title_block.h"
#include "ui/interaction.h"
#include "view/viewport.h"

namespace editing {
namespace {

using ObjectDrawer = void (*)(std::span<const std::uint8_t> data);

void DrawHeader(std::span<const std::uint8_t>) { DrawTitleBlock(); }

// One drawer per kind 0-11. The kinds without an entry are not drawn yet;
// their drawing goes here.
constexpr std::array<ObjectDrawer, 12> kDrawers = {
    DrawHeader,  // 0 header: border and title block
    nullptr,     // 1 sheet
    nullptr,     // 2 part
    nullptr,     // 3 wire
    nullptr,     // 4 bus
    nullptr,     // 5 junction
    nullptr,     // 6 module port
    nullptr,     // 7 label
    nullptr,     // 8 bus entry
    nullptr,     // 9 dashed line
    nullptr,     // 10 power symbol
    nullptr,     // 11 text
};

}  // namespace

void DrawObject(std::uint8_t first_byte, std::span<const std::uint8_t> data) {
  const std::uint8_t kind = worksheet::KindOf(first_byte);
  if (kind >= kDrawers.size() || kDrawers[kind] == nullptr) return;
  kDrawers[kind](data);
}

void DrawObject(worksheet::Position position) {
  DrawObject(worksheet::FirstByte(position), worksheet::RecordData(position));
}

void DrawAllObjects() {
  const worksheet::Position end = worksheet::List().end;
  for (worksheet::Position p = worksheet::kHeaderPosition; p != end; p = worksheet::NextObject(p)) {
    const std::uint8_t first = worksheet::FirstByte(p);
    if (worksheet::IsVisible(first)) DrawObject(first, worksheet::RecordData(p));
  }
  view::ShowCursorAtPosition();
  ui::Ui().ScreenRedrawn = true;
}

}  // namespace editing
