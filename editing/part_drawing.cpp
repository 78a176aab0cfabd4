/*
 * Draws placed parts from their object records. Place decodes a record once into a PlacedPart: its
 * position, orientation, device, normal or converted body, and displayed extent. DrawPart culls
 * on-screen parts outside the window, then draws the pins, the body bitmap or a rectangle, and the
 * reference, value and eight fields. The framed and ghost variants switch the painter into
 * highlight mode and back to normal mode around their drawing. PartFieldPositions and PinEnds
 * reuse the same anchors and pin walk.
 */
#include "editing/part_drawing.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "editing/edit_options.h"
#include "editing/part_symbol.h"
#include "editing/symbol_bitmaps.h"
#include "ui/interaction.h"
#include "ui/painter.h"
#include "view/viewport.h"
#include "worksheet/object_records.h"
#include "worksheet/sheet_geometry.h"

namespace editing {
namespace {

using ui::ColourRole;
using ui::Wrap16;

// What drawing one part needs, worked out once.
struct PlacedPart {
  PartSymbol symbol;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint16_t flags = 0;
  std::uint8_t orientation = 0;
  std::uint8_t device = 0;
  bool convert = false;
  DisplayedExtent extent;
};

// Returns nothing when the fixed fields don't fit or no symbol is obtained, and every caller then
// draws or returns nothing.
std::optional<PlacedPart> Place(std::span<const std::uint8_t> data) {
  const auto fields = worksheet::FieldsOf<worksheet::PartFields>(data);
  if (!fields) return std::nullopt;
  std::optional<PartSymbol> symbol = SymbolOfPart(data);
  if (!symbol) return std::nullopt;
  PlacedPart part;
  part.symbol = *symbol;
  part.x = fields->X.Signed();
  part.y = fields->Y.Signed();
  part.flags = fields->PlacementFlags.Value();
  part.orientation = OrientationOf(part.flags);
  part.device = static_cast<std::uint8_t>(part.flags & worksheet::part::kDeviceMask);
  part.convert = ShowsConvert(part.symbol, part.flags);
  part.extent = Displayed(part.symbol.XExtent(), part.symbol.YExtent(), part.orientation);
  return part;
}

// Drawing counts as printing whenever the screen driver is not selected.
bool Printing() { return !ui::Drivers().ScreenSelected; }

// Culled on the screen when the part and its pins lie wholly outside the
// window.
bool OutsideWindow(const PlacedPart& part) {
  if (Printing()) return false;
  const view::Viewport& v = view::View();
  // A margin of 30 units covers pins, which reach up to 30 beyond the body; e.g. a part 40 wide at
  // x = 100 is culled once WindowXMin ≥ 170.
  return part.x + part.extent.w + 30 <= v.WindowXMin || part.y + part.extent.h + 30 <= v.WindowYMin ||
         v.WindowXMax + 30 <= part.x || v.WindowYMax + 30 <= part.y;
}

bool Lettered(Lettering item) {
  const std::uint16_t scale = view::View().Scale;
  return scale == 1 || (scale == 2 && Options().Visible(item));
}

std::int16_t Row(std::size_t row) {
  return static_cast<std::int16_t>(worksheet::CurrentSheet().Dimensions[row]);
}

void StrokeText(std::string_view text, std::int32_t x, std::int32_t y, std::int16_t size) {
  // Empty texts draw nothing.
  if (text.empty()) return;
  ui::CurrentPainter().DrawStrokeText(text, Wrap16(x), Wrap16(y), size);
}

// Characters written downwards one below the other, `pitch` units apart.
void Column(std::string_view text, std::int32_t x, std::int32_t y, std::int32_t pitch,
            std::int16_t size) {
  for (const char c : text) {
    // Spaces keep their place in the column but draw nothing.
    if (c != ' ') StrokeText(std::string_view(&c, 1), x, y, size);
    y += pitch;
  }
}

// Pin names inside the body, next to their pins, clear of a clock wedge
// (5 units deep).
void DrawPinName(std::string_view name, std::int32_t px, std::int32_t py, std::uint8_t drawn_side,
                 std::int16_t size) {
  if (name.empty()) return;
  // The width is 8 units per character times the size; e.g. 3 characters at size 1 take 24, so a
  // right-side name ends 7 short of the pin point.
  const std::int32_t width = 8 * size * static_cast<std::int32_t>(name.size());
  const std::int32_t baseline = py + 3 * size;
  switch (drawn_side) {
    case kSideLeft:
      StrokeText(name, px + 7, baseline, size);
      break;
    case kSideRight:
      StrokeText(name, px - 7 - width, baseline, size);
      break;
    case kSideTop:  // downwards from below the pin
      Column(name, px - 4 * size + 1, py + 7 + 7 * size, 8, size);
      break;
    default: {  // bottom: downwards, ending above the pin
      // The column starts so that its last character sits 7 above the pin point; e.g. 4 characters
      // start at py − 7 − 24.
      const std::int32_t last = py - 7;
      Column(name, px - 4 * size + 1, last - 8 * (static_cast<std::int32_t>(name.size()) - 1), 8,
             size);
      break;
    }
  }
}

// Pin numbers outside the body, along the pin. A character's top is 7
// units above its baseline.
void DrawPinNumber(std::string text, std::int32_t px, std::int32_t py, std::uint8_t drawn_side,
                   bool short_pin, std::int16_t size) {
  // Empty or all-space numbers draw nothing.
  if (text.find_first_not_of(' ') == std::string::npos) return;
  // On the left and top sides, numbers longer than 3 characters move out by 8 units per extra
  // character (e.g. 5 characters on the left: px − 29 − 16); short pins bring them 5 back in.
  const std::int32_t beyond_three = std::max<std::int32_t>(0, static_cast<std::int32_t>(text.size()) - 3);
  switch (drawn_side) {
    case kSideLeft:
      StrokeText(text, px - 29 - 8 * beyond_three + (short_pin ? 5 : 0), py - 1, size);
      break;
    case kSideRight:
      // Right-side numbers drop their leading spaces so they start right at the pin end.
      text.erase(0, text.find_first_not_of(' '));
      StrokeText(text, px + (short_pin ? 3 : 7), py - 1, size);
      break;
    case kSideBottom: {
      // Bottom-side numbers lose all their spaces; a single character starts 8 lower, and the +7
      // turns each top into a baseline.
      text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
      std::int32_t top = py + 6 + (text.size() == 1 ? 8 : 0) - (short_pin ? 5 : 0);
      Column(text, px + 2, top + 7, 8, size);
      break;
    }
    default: {  // top
      const std::int32_t top = py - 30 - 8 * beyond_three + (short_pin ? 5 : 0);
      Column(text, px + 2, top + 7, 8, size);
      break;
    }
  }
}

// Calls `draw` with every drawn pin and its point on the body edge.
template <class Draw>
void ForEachDrawnPin(const PlacedPart& part, Draw draw) {
  // Pins that PinDrawn rejects for this device and package count are skipped. For each other pin,
  // the orientation turns its side and offset into a point on the body edge and the side it is
  // drawn on.
  const std::uint8_t parts = partlib::PartsPerPackage(part.symbol.Flags());
  PinWalk walk(part.symbol, part.convert);
  PinData pin;
  while (walk.Next(pin)) {
    if (!PinDrawn(pin, parts, part.device)) continue;
    const PinPlace place = PlacePin(part.orientation, pin.Side(), pin.Offset(), part.extent);
    draw(pin, part.x + place.dx, part.y + place.dy, place.drawn_side);
  }
}

// The pins, then their names, then their numbers: one colour for each
// pass (the pixels are the same in any order, in every drawing mode).
void DrawPins(const PlacedPart& part) {
  const ui::Painter painter = ui::CurrentPainter();
  const std::uint16_t scale = view::View().Scale;
  const int scale_index = SymbolScaleIndex(scale);
  const std::uint16_t part_flags = part.symbol.Flags();
  painter.SetColour(ColourRole::kPartBody);
  ForEachDrawnPin(part, [&](const PinData& pin, std::int32_t px, std::int32_t py,
                            std::uint8_t drawn_side) {
    painter.MoveTo(Wrap16(px), Wrap16(py));
    const Step out = Outwards(drawn_side);
    // A short pin is a 10-unit line. A long pin is a bitmap at scale indexes 0 and 1, and a
    // 30-unit line otherwise.
    if (pin.Short()) {
      painter.DrawLineRel(Wrap16(10 * out.x), Wrap16(10 * out.y));
    } else if (scale_index == 0 || scale_index == 1) {
      DrawSymbolImage(PinImage(drawn_side, pin.Shape(), scale_index), scale);
    } else {
      painter.DrawLineRel(Wrap16(30 * out.x), Wrap16(30 * out.y));
    }
  });
  // Graphic parts get no pin names.
  if (!partlib::IsGraphic(part_flags) && Lettered(Lettering::kPinName)) {
    painter.SetColour(ColourRole::kPinNames);
    const std::int16_t size = Row(4);
    ForEachDrawnPin(part, [&](const PinData& pin, std::int32_t px, std::int32_t py,
                              std::uint8_t drawn_side) {
      DrawPinName(pin.name, px, py, drawn_side, size);
    });
  }
  const std::uint8_t parts = partlib::PartsPerPackage(part_flags);
  // Besides lettering, numbers need ShowPins or printing, and a device from 1 to the package's
  // part count; device 0 shows none.
  if ((Printing() || Options().ShowPins) && part.device >= 1 && part.device <= parts &&
      Lettered(Lettering::kPinNumber)) {
    painter.SetColour(ColourRole::kPinNumbers);
    const bool grid_array = partlib::IsGridArray(part_flags);
    const std::int16_t size = Row(3);
    ForEachDrawnPin(part, [&](const PinData& pin, std::int32_t px, std::int32_t py,
                              std::uint8_t drawn_side) {
      DrawPinNumber(PinNumberText(pin, grid_array, part.device), px, py, drawn_side, pin.Short(),
                    size);
    });
  }
}

void DrawRectangle(const PlacedPart& part) {
  const ui::Painter painter = ui::CurrentPainter();
  painter.DrawLineRel(Wrap16(part.extent.w), 0);
  painter.DrawLineRel(0, Wrap16(part.extent.h));
  painter.DrawLineRel(Wrap16(-part.extent.w), 0);
  painter.DrawLineRel(0, Wrap16(-part.extent.h));
}

// Divides by the scale, rounding up: e.g. 41 becomes 21 at scale 2 and 9 at scale 5; other scales
// keep the value.
std::uint16_t Reduced(std::uint16_t v, std::uint16_t scale) {
  if (scale == 2) return static_cast<std::uint16_t>((v + 1) / 2);
  if (scale == 5) return static_cast<std::uint16_t>((v + 4) / 5);
  return v;
}

// The driver turns a bitmap in the lower 8192 bytes of its work buffer;
// larger turned images are beyond what it holds.
constexpr std::uint32_t kTurnedImageLimit = 8192;

void DrawBody(const PlacedPart& part) {
  const ui::Painter painter = ui::CurrentPainter();
  painter.MoveTo(Wrap16(part.x), Wrap16(part.y));
  painter.SetColour(ColourRole::kPartBody);
  const std::uint16_t scale = view::View().Scale;
  const int scale_index = SymbolScaleIndex(scale);
  // Non-graphic parts, and scales with no bitmap index, get a rectangle of the displayed extent.
  if (!partlib::IsGraphic(part.symbol.Flags()) || scale_index < 0) {
    DrawRectangle(part);
    return;
  }
  // Each scale index has its own offset into the library's body space, from one table for the
  // normal body and one for the converted body.
  const std::uint16_t offset =
      (part.convert ? part.symbol.header.ConvertBitmaps : part.symbol.header.NormalBitmaps)
          [static_cast<std::size_t>(scale_index)];
  const std::uint16_t last_column = Reduced(part.symbol.XExtent(), scale);
  const std::uint16_t last_row = Reduced(part.symbol.YExtent(), scale);
  // The source takes (last column/8 + 1) bytes per row times the rows; e.g. last column 40 and
  // last row 30 give 6 × 31 = 186 bytes.
  const std::uint32_t source_bytes = (last_column / 8u + 1u) * (last_row + 1u);
  const std::span<const std::uint8_t> space = part.symbol.library.body_space;
  // With the same numbers: 49 × 39 = 1911, /8 = 238, +1 = 239, rounded down to even 238, +2 = 240
  // bytes.
  const std::uint32_t turned_bytes =
      ((std::uint32_t{last_column} + 9) * (last_row + 9u) / 8 + 1) / 2 * 2 + 2;
  // The offset is checked first so that the subtraction cannot wrap. A bitmap running past the
  // body space, or a turned one over the limit, falls back to the rectangle.
  if (offset > space.size() || source_bytes > space.size() - offset ||
      (part.orientation != 0 && turned_bytes > kTurnedImageLimit)) {
    DrawRectangle(part);
    return;
  }
  // Height and width come from the displayed, turned extent, reduced in the same way as the source
  // limits.
  const std::uint16_t w = Reduced(static_cast<std::uint16_t>(part.extent.w), scale);
  const std::uint16_t h = Reduced(static_cast<std::uint16_t>(part.extent.h), scale);
  painter.DrawBitmap(space.data() + offset, static_cast<std::uint16_t>(h + 1),
                     static_cast<std::uint16_t>(w / 8 + 1), 0, 0, last_column, last_row,
                     part.orientation);
}

// A field's text as drawn: shortened in a slot with bit 7 set.
struct FieldText {
  std::string text;
  std::size_t length = 0;  // what its bar and box count
};
FieldText FieldTextOf(std::string_view text, std::uint8_t slot_value) {
  // Bit 7 of the field's colour slot cuts texts longer than kShortenedFieldLength to that many
  // characters plus "...", and the length counts the dots.
  if ((slot_value & 0x80) != 0 && text.size() > kShortenedFieldLength) {
    return {std::string(text.substr(0, kShortenedFieldLength)) + "...", kShortenedFieldLength + 3};
  }
  return {std::string(text), text.size()};
}

std::uint8_t FieldSlot(std::size_t k) {
  // Field k's byte is the colour-table entry k places after kPartField1's slot.
  return ui::Ui().ColourTable[ui::ColourSlot(ColourRole::kPartField1) + k];
}

FieldAnchors Anchors(const PlacedPart& part, std::span<const std::uint8_t> data,
                     const PartTexts& texts) {
  // The defaults depend on which sides carry pins, the extent and the current field sizes, and the
  // record's offsets are added to them.
  const FieldAnchors defaults =
      DefaultFieldAnchors(PinnedDrawnSides(part.symbol.Flags(), part.convert, part.orientation),
                          part.extent, CurrentFieldSizes());
  FieldAnchors anchors{};
  const auto fields = worksheet::FieldsOf<worksheet::PartFields>(data);
  // Every caller has already run Place on the same data, so the fixed fields are known to fit
  // here.
  const std::int32_t ref_dx = fields->ReferenceDx.Signed(), ref_dy = fields->ReferenceDy.Signed();
  const std::int32_t val_dx = fields->ValueDx.Signed(), val_dy = fields->ValueDy.Signed();
  // Anchor 0 is the reference, anchor 1 the value, and anchors 2–9 the eight fields.
  anchors[0] = {part.x + defaults[0].x + ref_dx, part.y + defaults[0].y + ref_dy};
  anchors[1] = {part.x + defaults[1].x + val_dx, part.y + defaults[1].y + val_dy};
  for (std::size_t k = 0; k < 8; ++k) {
    anchors[2 + k] = {part.x + defaults[2 + k].x + texts.field_dx[k],
                      part.y + defaults[2 + k].y + texts.field_dy[k]};
  }
  return anchors;
}

// Each text of the part that is shown, with its anchor, size and colour.
template <class Visit>
void ForEachText(const PlacedPart& part, std::span<const std::uint8_t> data, Visit visit) {
  const PartTexts texts = TextsOfPart(data);
  const FieldAnchors anchors = Anchors(part, data, texts);
  const FieldSizes sizes = CurrentFieldSizes();
  const ui::ColourTableBytes& table = ui::Ui().ColourTable;
  // The reference and the value are skipped when their hidden flag is set or when they are empty.
  if ((part.flags & worksheet::part::kReferenceHidden) == 0 && !texts.reference.empty()) {
    visit(FieldText{std::string(texts.reference), texts.reference.size()}, anchors[0],
          sizes.reference, ui::ColourOf(table, ColourRole::kPartReference));
  }
  if ((part.flags & worksheet::part::kValueHidden) == 0 && !texts.value.empty()) {
    visit(FieldText{std::string(texts.value), texts.value.size()}, anchors[1], sizes.value,
          ui::ColourOf(table, ColourRole::kPartValue));
  }
  // Fields are shown only when both the placement flag is set and the texts report them present.
  if ((part.flags & worksheet::part::kFieldsPresent) == 0 || !texts.fields_present) return;
  for (std::size_t k = 0; k < 8; ++k) {
    if (texts.fields[k].empty()) continue;
    const std::uint8_t slot = FieldSlot(k);
    // The low four bits of the slot are the field's colour value.
    visit(FieldTextOf(texts.fields[k], slot), anchors[2 + k], sizes.fields[k],
          static_cast<std::uint8_t>(slot & 0x0F));
  }
}

void DrawTexts(const PlacedPart& part, std::span<const std::uint8_t> data) {
  const ui::Painter painter = ui::CurrentPainter();
  const bool lettered = Lettered(Lettering::kPartField);
  ForEachText(part, data,
              [&](const FieldText& text, Anchor anchor, std::int32_t size, std::uint8_t colour) {
                if (size == 0) return;  // a size of 0 letters nothing: no bar either
                painter.SetColourValue(colour);
                if (lettered) {
                  StrokeText(text.text, anchor.x, anchor.y, static_cast<std::int16_t>(size));
                } else {
                  // Unlettered texts become a bar of 8·size per character; e.g. size 1 with 6
                  // characters gives a bar 48 by 8 above the anchor.
                  const std::int32_t d = 8 * size;
                  painter.FillRect(Wrap16(anchor.x), Wrap16(anchor.y - d),
                                   Wrap16(anchor.x + d * static_cast<std::int32_t>(text.length)),
                                   Wrap16(anchor.y));
                }
              });
}

}  // namespace

void DrawPart(std::span<const std::uint8_t> part_data) {
  const std::optional<PlacedPart> part = Place(part_data);
  if (!part || OutsideWindow(*part)) return;
  DrawPins(*part);
  DrawBody(*part);
  DrawTexts(*part, part_data);
}

void HighlightPartFields(std::span<const std::uint8_t> part_data) {
  const std::optional<PlacedPart> part = Place(part_data);
  if (!part) return;
  const ui::Painter painter = ui::CurrentPainter();
  // Each shown text gets an inverted box 8 units high and 8 per character, whatever its size.
  ForEachText(*part, part_data, [&](const FieldText& text, Anchor anchor, std::int32_t, std::uint8_t) {
    painter.InvertRect(Wrap16(anchor.x), Wrap16(anchor.y - 8),
                       Wrap16(anchor.x + 8 * static_cast<std::int32_t>(text.length)),
                       Wrap16(anchor.y));
  });
}

namespace {

// A box one scale unit outside the body. The four sides share no corner,
// so that no pixel of the box is toggled twice.
void DrawBodyFrame(const PlacedPart& part) {
  const ui::Painter painter = ui::CurrentPainter();
  const std::int32_t s = view::View().Scale;
  // E.g. at scale 2 the box runs from (x−2, y−2) to (x+w+2, y+h+2). The right side starts s below
  // the top, the bottom starts s left of the right side, and the left side runs from y2−s up to
  // y1+s.
  const std::int32_t x1 = part.x - s, y1 = part.y - s;
  const std::int32_t x2 = part.x + part.extent.w + s, y2 = part.y + part.extent.h + s;
  painter.DrawLine(Wrap16(x1), Wrap16(y1), Wrap16(x2), Wrap16(y1));
  painter.DrawLine(Wrap16(x2), Wrap16(y1 + s), Wrap16(x2), Wrap16(y2));
  painter.DrawLine(Wrap16(x2 - s), Wrap16(y2), Wrap16(x1), Wrap16(y2));
  painter.DrawLine(Wrap16(x1), Wrap16(y2 - s), Wrap16(x1), Wrap16(y1 + s));
}

}  // namespace

void DrawFramedPart(std::span<const std::uint8_t> part_data) {
  const std::optional<PlacedPart> part = Place(part_data);
  if (!part) return;
  view::CursorOff();
  const ui::Painter painter = ui::CurrentPainter();
  painter.SetHighlightMode();
  // The part is drawn in highlight mode, and the frame is added only when the part is not culled.
  DrawPart(part_data);
  if (!OutsideWindow(*part)) {
    painter.SetColour(ColourRole::kPartBody);
    DrawBodyFrame(*part);
  }
  painter.SetNormalMode();
}

void DrawPartGhost(std::span<const std::uint8_t> part_data) {
  const std::optional<PlacedPart> part = Place(part_data);
  if (!part) return;
  view::CursorOff();
  const ui::Painter painter = ui::CurrentPainter();
  painter.SetHighlightMode();
  if (!OutsideWindow(*part)) {
    painter.SetColour(ColourRole::kPartBody);
    // A ghost draws the pins as plain lines of full length, with no bitmaps, names or numbers,
    // then the frame and inverted text boxes.
    ForEachDrawnPin(*part, [&](const PinData& pin, std::int32_t px, std::int32_t py,
                               std::uint8_t drawn_side) {
      const Step out = Outwards(drawn_side);
      const std::int32_t length = pin.Short() ? 10 : 30;
      painter.DrawLine(Wrap16(px), Wrap16(py), Wrap16(px + length * out.x),
                       Wrap16(py + length * out.y));
    });
    DrawBodyFrame(*part);
    HighlightPartFields(part_data);
  }
  painter.SetNormalMode();
}

FieldAnchors PartFieldPositions(std::span<const std::uint8_t> part_data) {
  const std::optional<PlacedPart> part = Place(part_data);
  // A record that Place can't decode gives default-built anchors.
  if (!part) return {};
  return Anchors(*part, part_data, TextsOfPart(part_data));
}

std::vector<PinEnd> PinEnds(std::span<const std::uint8_t> part_data) {
  std::vector<PinEnd> ends;
  const std::optional<PlacedPart> part = Place(part_data);
  if (!part) return ends;
  ForEachDrawnPin(*part, [&](const PinData& pin, std::int32_t px, std::int32_t py,
                             std::uint8_t drawn_side) {
    const Step out = Outwards(drawn_side);
    // A pin end lies 10 or 30 units out from its body point, in the direction of the drawn side.
    const std::int32_t length = pin.Short() ? 10 : 30;
    ends.push_back({px + length * out.x, py + length * out.y});
  });
  return ends;
}

}  // namespace editing
