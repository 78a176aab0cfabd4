/*
 * Draws the worksheet's non-part objects with the current painter. Each drawer decodes its
 * record's fixed fields and counted texts from the raw bytes and returns silently when they don't
 * fit. Colours come from colour roles, and text sizes come from rows of the current sheet's
 * Dimensions table. Symbols are bitmaps chosen by the scale index. Texts are lettered at scale 1,
 * and at scale 2 only when their Visible Lettering option is on. Otherwise labels and texts become
 * filled bars, and other names are left out.
 */
#include "editing/object_drawers.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "bytes/little_endian.h"
#include "editing/edit_options.h"
#include "editing/symbol_bitmaps.h"
#include "ui/painter.h"
#include "view/viewport.h"
#include "worksheet/object_records.h"
#include "worksheet/sheet_geometry.h"

namespace editing {
namespace {

using ui::ColourRole;
using ui::Wrap16;

std::uint16_t Scale() { return view::View().Scale; }

// Texts are always lettered at scale 1, at scale 2 when their Visible
// Lettering item is on.
bool Lettered(Lettering item) {
  const std::uint16_t scale = Scale();
  return scale == 1 || (scale == 2 && Options().Visible(item));
}

std::int16_t Row(std::size_t row) {
  // Text sizes are rows of the current sheet's dimension table, e.g. Row(16) for sheet names and
  // Row(15) for power values.
  return static_cast<std::int16_t>(worksheet::CurrentSheet().Dimensions[row]);
}

void Colour(ColourRole role) { ui::CurrentPainter().SetColour(role); }

// The symbol image at the pen for the current scale; none at scales without
// one.
void Symbol(const SymbolImage& image) { DrawSymbolImage(image, Scale()); }

// Draws a wire, bus or dashed line from (X1,Y1) to (X2,Y2); if both flags are set, the dashed
// style wins.
void LineOf(std::span<const std::uint8_t> data, ColourRole role, bool bus, bool dashed) {
  const auto line = worksheet::FieldsOf<worksheet::LineFields>(data);
  if (!line) return;
  Colour(role);
  const ui::Painter painter = ui::CurrentPainter();
  const auto x1 = line->X1.Signed(), y1 = line->Y1.Signed();
  const auto x2 = line->X2.Signed(), y2 = line->Y2.Signed();
  if (dashed) {
    painter.DrawDashedLine(x1, y1, x2, y2);
  } else if (bus) {
    painter.DrawBus(x1, y1, x2, y2);
  } else {
    painter.DrawLine(x1, y1, x2, y2);
  }
}

void LabelOrText(std::span<const std::uint8_t> data, ColourRole role, std::size_t factor_row,
                 Lettering item) {
  const auto fields = worksheet::FieldsOf<worksheet::TextFields>(data);
  if (!fields) return;
  const worksheet::CountedText text = worksheet::CountedTextAt(data, worksheet::text::kText);
  if (!text.present) return;
  // The signed size times the factor row gives the drawn size, e.g. Size 2 with factor 1 gives s =
  // 2 and an anchor at (x+2, y−2). A negative product moves the anchor right by |s| and lays the
  // bar out vertically.
  const std::int32_t s = std::int32_t{fields->Size.Signed()} * Row(factor_row);
  if (s == 0 || text.text.empty()) return;  // nothing to letter, and no bar
  Colour(role);
  const std::int32_t x = fields->X.Signed();
  const std::int32_t y = fields->Y.Signed();
  const std::int32_t ax = s > 0 ? x + 2 : x - s;
  const std::int32_t ay = s > 0 ? y - s : y;
  const ui::Painter painter = ui::CurrentPainter();
  const std::int32_t size = std::abs(s);
  // Sizes above 1 are always lettered. Size 1 is lettered only when Lettered allows it; otherwise
  // a bar stands in.
  if (size > 1 || Lettered(item)) {
    painter.DrawStrokeText(text.text, Wrap16(ax), Wrap16(ay), Wrap16(s));
    return;
  }
  // A bar takes 8 units per size for each character. E.g. size 1 with 5 characters: for s > 0 the
  // bar is 40 wide and 8 high, ending at the baseline; for s < 0 it is 8 wide and 5 × 6 = 30 long.
  const std::int32_t d = 8 * size;
  const std::int32_t n = static_cast<std::int32_t>(text.text.size());
  if (s > 0) {
    painter.FillRect(Wrap16(ax), Wrap16(ay - d), Wrap16(ax + n * d), Wrap16(ay));
  } else {
    painter.FillRect(Wrap16(ax), Wrap16(ay - d), Wrap16(ax + d), Wrap16(ay - d + n * 6 * size));
  }
}

// Where the power value goes from the connection point, by side, at
// scales 1 and 2.
struct Offset {
  std::int16_t x;
  std::int16_t y;
};
// Indexed first by scale index (0 and 1) and then by side 0–3.
constexpr std::array<std::array<Offset, 4>, 2> kPowerValueOffsets = {{
    {{{0, -11}, {0, 19}, {-12, 3}, {12, 3}}},
    {{{0, -15}, {0, 15}, {-12, 5}, {12, 5}}},
}};

}  // namespace

// Draws the sheet box as four relative lines from (X,Y). The counted texts then follow one
// another: the file name, then the sheet name, then NetCount net entries, each followed by its
// name.
void DrawSheet(std::span<const std::uint8_t> data) {
  const auto sheet = worksheet::FieldsOf<worksheet::SheetFields>(data);
  if (!sheet) return;
  const ui::Painter painter = ui::CurrentPainter();
  const std::int32_t x = sheet->X.Signed(), y = sheet->Y.Signed();
  const std::int32_t width = sheet->Width.Signed(), height = sheet->Height.Signed();
  Colour(ColourRole::kSheetBoxAndBorder);
  painter.MoveTo(Wrap16(x), Wrap16(y));
  painter.DrawLineRel(Wrap16(width), 0);
  painter.DrawLineRel(0, Wrap16(height));
  painter.DrawLineRel(Wrap16(-width), 0);
  painter.DrawLineRel(0, Wrap16(-height));
  const worksheet::CountedText file = worksheet::CountedTextAt(data, worksheet::sheet::kFileName);
  // A missing file name or sheet name ends the drawing after the box.
  if (!file.present) return;
  const worksheet::CountedText name = worksheet::CountedTextAt(data, file.next);
  if (!name.present) return;
  if (Lettered(Lettering::kSheetName) && !name.text.empty()) {
    Colour(ColourRole::kSheetName);
    painter.DrawStrokeTextRel(name.text, 2, -1, Row(16));
  }
  if (sheet->NetCount == 0) return;
  Colour(ColourRole::kSheetNet);
  const std::uint16_t scale = Scale();
  const int scale_index = SymbolScaleIndex(scale);
  // Net shapes are drawn only at the two scale indexes that have bitmaps; net names follow
  // Lettered alone.
  const bool shapes = scale_index == 0 || scale_index == 1;
  const bool names = Lettered(Lettering::kSheetNet);
  std::size_t at = name.next;
  for (std::uint8_t n = 0; n < sheet->NetCount; ++n) {
    // The min keeps the subspan from starting past the end; a truncated entry or name stops the
    // loop.
    const auto net = worksheet::FieldsOf<worksheet::NetEntryFields>(data.subspan(std::min(at, data.size())));
    if (!net) return;
    const worksheet::CountedText net_name =
        worksheet::CountedTextAt(data, at + worksheet::sheet::kNetName);
    if (!net_name.present) return;
    const std::int32_t dx = net->TextDx.Signed();
    const std::int32_t dy = net->TextDy.Signed();
    // A negative text offset puts the net on the right edge, and its name is measured from that
    // edge; e.g. at scale 1 the right-hand shape sits at x+width−9, and a left-hand shape at
    // x+scale.
    const bool right = dx < 0;
    if (shapes) {
      const std::int32_t sx = right ? x + width - (scale == 1 ? 9 : 10) : x + scale;
      painter.MoveTo(Wrap16(sx), Wrap16(y + dy - 8));
      Symbol(NetShapeImage(net->NetType, right, scale_index));
    }
    if (names && !net_name.text.empty()) {
      const std::int32_t edge = right ? x + width : x;
      painter.DrawStrokeText(net_name.text, Wrap16(edge + dx), Wrap16(y + dy), Row(17));
    }
    // The next entry starts right after this name.
    at = net_name.next;
  }
}

void DrawWire(std::span<const std::uint8_t> data) {
  LineOf(data, ColourRole::kWire, false, false);
}

void DrawBusLine(std::span<const std::uint8_t> data) {
  LineOf(data, ColourRole::kBus, true, false);
}

void DrawDashed(std::span<const std::uint8_t> data) {
  LineOf(data, ColourRole::kDashedLine, false, true);
}

void DrawJunction(std::span<const std::uint8_t> data) {
  const int scale_index = SymbolScaleIndex(Scale());
  // Junctions are drawn only at scale indexes 0 and 1, with the image's corner 2 units up and left
  // of the point.
  if (scale_index != 0 && scale_index != 1) return;
  const auto junction = worksheet::FieldsOf<worksheet::JunctionFields>(data);
  if (!junction) return;
  Colour(ColourRole::kJunction);
  ui::CurrentPainter().MoveTo(Wrap16(junction->X.Signed() - 2), Wrap16(junction->Y.Signed() - 2));
  Symbol(JunctionImage(scale_index));
}

void DrawModulePort(std::span<const std::uint8_t> data) {
  const auto port = worksheet::FieldsOf<worksheet::PortFields>(data);
  if (!port) return;
  const ui::Painter painter = ui::CurrentPainter();
  const std::uint16_t shape = port->Shape.Value();
  // The low bits of Shape give the body length, and two flag bits choose pointed ends.
  const std::int16_t length = static_cast<std::int16_t>(shape & worksheet::port::kLengthMask);
  const std::uint16_t scale = Scale();
  const int scale_index = SymbolScaleIndex(scale);
  // Pointed ends are drawn only below scale 5; otherwise both ends are plain 10-unit vertical
  // lines.
  const bool points = scale < 5;
  Colour(ColourRole::kModulePortBody);
  // The pen starts 5 units above the port's Y, so the body spans Y−5 to Y+5.
  painter.MoveTo(port->X.Signed(), Wrap16(port->Y.Signed() - 5));
  if ((shape & worksheet::port::kLeftPointing) != 0 && points) {
    Symbol(PortPointImage(false, scale_index));
    // After the left point, the pen moves 10 right to where the top edge starts.
    painter.MoveRel(10, 0);
  } else {
    painter.DrawLineRel(0, 10);
    painter.MoveRel(0, -10);
  }
  painter.DrawLineRel(length, 0);
  if ((shape & worksheet::port::kRightPointing) != 0 && points) {
    Symbol(PortPointImage(true, scale_index));
    // After the right point, the pen moves 10 down, so the return line along the bottom closes the
    // outline.
    painter.MoveRel(0, 10);
  } else {
    painter.DrawLineRel(0, 10);
  }
  painter.DrawLineRel(Wrap16(-length), 0);
  if (!Lettered(Lettering::kModulePort)) return;
  const worksheet::CountedText name = worksheet::CountedTextAt(data, worksheet::port::kName);
  if (!name.present || name.text.empty()) return;
  Colour(ColourRole::kModulePortName);
  painter.DrawStrokeTextRel(name.text, 3, -1, Row(18));
}

void DrawLabel(std::span<const std::uint8_t> data) {
  LabelOrText(data, ColourRole::kLabel, worksheet::kRowLabelFactor, Lettering::kLabel);
}

void DrawTextObject(std::span<const std::uint8_t> data) {
  LabelOrText(data, ColourRole::kText, worksheet::kRowTextFactor, Lettering::kText);
}

void DrawBusEntry(std::span<const std::uint8_t> data) {
  const int scale_index = SymbolScaleIndex(Scale());
  // Entries are drawn at any scale with a non-negative index.
  if (scale_index < 0) return;
  const auto entry = worksheet::FieldsOf<worksheet::EntryFields>(data);
  if (!entry) return;
  const std::uint8_t style = entry->Style;
  // Bus entries take the bus colour and others the wire colour; backslash entries start 10 units
  // higher.
  Colour((style & worksheet::entry::kBusEntry) != 0 ? ColourRole::kBus : ColourRole::kWire);
  const bool backslash = (style & worksheet::entry::kBackslash) != 0;
  ui::CurrentPainter().MoveTo(Wrap16(entry->X.Signed() - 10),
                              Wrap16(entry->Y.Signed() - (backslash ? 10 : 0)));
  Symbol(EntryImage(style, scale_index));
}

void DrawPower(std::span<const std::uint8_t> data) {
  const int scale_index = SymbolScaleIndex(Scale());
  if (scale_index != 0 && scale_index != 1) return;
  const auto power = worksheet::FieldsOf<worksheet::PowerFields>(data);
  if (!power) return;
  // The two low bits of Style give the power type, and the two bits at kSideShift give the side
  // 0–3.
  const std::uint8_t type = power->Style & 3;
  const std::uint8_t side = (power->Style >> worksheet::power::kSideShift) & 3;
  const std::int32_t x = power->X.Signed(), y = power->Y.Signed();
  Colour(ColourRole::kPowerSymbol);
  ui::CurrentPainter().MoveTo(Wrap16(x), Wrap16(y));
  Symbol(PowerImage(type, side, scale_index));
  if (!Lettered(Lettering::kPowerValue)) return;
  const worksheet::CountedText value = worksheet::CountedTextAt(data, worksheet::power::kValue);
  if (!value.present || value.text.empty()) return;
  Colour(ColourRole::kPowerValue);
  const Offset offset = kPowerValueOffsets[static_cast<std::size_t>(scale_index)][side];
  const std::int32_t length = static_cast<std::int32_t>(value.text.size());
  // The value is shifted left by half its width (4 per character) for sides 0 and 1, by its whole
  // width for side 2, and not at all for side 3. E.g. 3 characters on side 2 at scale index 0: x −
  // 12 − 24 = x − 36, and y + 3.
  const std::int32_t a = side <= 1 ? -4 * length : side == 2 ? -8 * length : 0;
  ui::CurrentPainter().DrawStrokeText(value.text, Wrap16(x + offset.x + a), Wrap16(y + offset.y),
                                      Row(15));
}

}  // namespace editing
