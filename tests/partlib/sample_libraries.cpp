/*
 * Builds test parts and whole libraries from fixed recipes and stores them only through the format
 * module's own calls. Pin packs pin words, and OutlineBitmap and the private helpers build body
 * graphics. The part recipes combine these into PartImage values. The Build functions install the
 * sample prefixes first, store the parts next, and put the library in library order last.
 */
#include "tests/partlib/sample_libraries.h"

namespace partlib_test {

using partlib::BodyImage;
using partlib::PartImage;
using partlib::PinImage;
using partlib::VectorRecord;
using partlib::VectorType;

// Offset occupies the low bits unshifted and side and type move up by the library's shift
// constants. shape_bits are OR'd in as given, so callers pass the library's own bit constants such
// as kPinDotBit.
std::uint16_t Pin(std::uint8_t offset, std::uint8_t side, std::uint8_t type,
                  std::uint16_t shape_bits) {
  return static_cast<std::uint16_t>(offset | (side << partlib::kPinSideShift) | shape_bits |
                                    (type << partlib::kPinTypeShift));
}

std::vector<std::uint8_t> OutlineBitmap(std::uint16_t x_extent, std::uint16_t y_extent) {
  const partlib::BodyBitmapShapes shapes = partlib::BodyBitmapSizes(x_extent, y_extent);
  std::vector<std::uint8_t> bitmap(shapes.Full.Bytes(), 0);
  const auto set = [&](std::uint32_t x, std::uint32_t y) {
    // Bits run from the high bit of each byte: x = 9 lands in byte 1 of its row under mask 0x80 >>
    // 1 = 0x40.
    bitmap[y * shapes.Full.BytesPerRow + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
  };
  // Both extents are inclusive, so column x_extent and row y_extent are drawn as well.
  for (std::uint32_t x = 0; x <= x_extent; ++x) {
    set(x, 0);
    set(x, y_extent);
  }
  for (std::uint32_t y = 0; y <= y_extent; ++y) {
    set(0, y);
    set(x_extent, y);
    set(y * x_extent / (y_extent == 0 ? 1u : y_extent), y);
  }
  return bitmap;
}

namespace {

VectorRecord Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  VectorRecord record;
  record.type = VectorType::kLine;
  record.words = {x1, y1, x2, y2};
  return record;
}

// Six vectors in a fixed order. The inverted body differs only in the circle's third word (5
// against 3) and in the text, so normal and convert bodies share their size but not their content.
BodyImage Body(std::uint16_t x_extent, std::uint16_t y_extent, bool inverted) {
  BodyImage body;
  body.vectors.push_back(Line(0, 0, static_cast<std::int16_t>(x_extent), 0));
  VectorRecord circle;
  circle.type = VectorType::kCircle;
  circle.words = {15, 20, static_cast<std::int16_t>(inverted ? 5 : 3)};
  body.vectors.push_back(circle);
  VectorRecord text;
  text.type = VectorType::kText;
  text.words = {5, 30};
  text.text_size = 2;
  text.text = inverted ? "&" : "AND";
  body.vectors.push_back(text);
  VectorRecord arc;
  arc.type = VectorType::kArc;
  arc.words = {15, 20, -10, 0, 10, 0, 10};
  body.vectors.push_back(arc);
  VectorRecord fill;
  fill.type = VectorType::kFill;
  fill.words = {2, 2};
  body.vectors.push_back(fill);
  body.vectors.push_back(Line(0, static_cast<std::int16_t>(y_extent), 0, 0));
  body.bitmap = OutlineBitmap(x_extent, y_extent);
  return body;
}

// Numbers fill the array from slot 0 in the order given, one per package part; later slots keep
// their defaults.
PinImage GatePin(std::uint16_t pin_word, const std::string& name,
                 std::initializer_list<std::uint8_t> numbers) {
  PinImage pin;
  pin.pin_word = pin_word;
  pin.name = name;
  std::size_t k = 0;
  for (const std::uint8_t number : numbers) pin.numbers[k++] = number;
  return pin;
}

}  // namespace

PartImage QuadGate() {
  PartImage part;
  part.names = {{"7400", std::nullopt, 0}, {"74LS00", "GATES.SCH", 0xC000}};
  part.x_extent = 30;
  part.y_extent = 40;
  part.graphic = true;
  part.convert = true;
  part.parts_per_package = 4;
  part.reference_prefix = "U";
  part.normal_pins = {
      GatePin(Pin(1, 0, 0), "A", {1, 4, 9, 12}),
      GatePin(Pin(3, 0, 0), "B", {2, 5, 10, 13}),
      GatePin(Pin(2, 2, 2, partlib::kPinDotBit), "Y", {3, 6, 8, 11}),
      GatePin(Pin(0, 3, 7), "VCC", {14, 14, 14, 14}),
      GatePin(Pin(0, 1, 7), "GND", {7, 7, 7, 7}),
  };
  part.convert_pins = part.normal_pins;
  part.convert_pins[0].name = std::string("A") + static_cast<char>(0xC1);  // overbarred A
  // The convert copy of Y drops kPinDotBit, so the two views differ in pin shape as well as in A's
  // name.
  part.convert_pins[2].pin_word = Pin(2, 2, 2);
  part.normal_body = Body(part.x_extent, part.y_extent, false);
  part.convert_body = Body(part.x_extent, part.y_extent, true);
  return part;
}

PartImage GridArrayBlock() {
  PartImage part;
  part.names = {{"A1", "\\PROJ\\ARRAY.SCH", 0x8000}};
  part.x_extent = 20;
  part.y_extent = 30;
  part.grid_array = true;
  part.parts_per_package = 1;
  part.reference_prefix = "IC";
  PinImage first;
  first.pin_word = Pin(1, 0, 1, partlib::kPinClockBit);
  first.name = "CLK";
  first.grid_number = "A1";
  PinImage second;
  second.pin_word = Pin(1, 2, 5, partlib::kPinShortBit);
  second.name = "OUT";
  second.grid_number = "B12";
  part.normal_pins = {first, second};
  return part;
}

PartImage BlockPart(const std::string& name, std::uint16_t pins) {
  PartImage part;
  part.names = {{name, std::nullopt, 0}};
  part.x_extent = 40;
  // Two pins share each offset k/2+1, one on side 0 and one on side 2, so five pins reach offset 3
  // and get an extent of 30.
  part.y_extent = static_cast<std::uint16_t>(10 * (pins / 2 + 1));
  part.parts_per_package = 1;
  part.reference_prefix = "R";
  for (std::uint16_t k = 0; k < pins; ++k) {
    PinImage pin;
    pin.pin_word = Pin(static_cast<std::uint8_t>(k / 2 + 1), static_cast<std::uint8_t>(k % 2 * 2),
                       static_cast<std::uint8_t>(k % 7));
    pin.name = "P" + std::to_string(k);
    pin.numbers[0] = static_cast<std::uint8_t>(k + 1);
    part.normal_pins.push_back(pin);
  }
  return part;
}

void SetSamplePrefixes(partlib::PartLibrary& library) {
  // Each slot is eight bytes in both tables: a length byte, then the characters. An empty
  // shorthand stores only a zero length.
  const auto set = [&](std::size_t slot, std::string_view prefix, std::string_view shorthand) {
    library.prefix_table[slot * 8] = static_cast<std::uint8_t>(prefix.size());
    for (std::size_t k = 0; k < prefix.size(); ++k) library.prefix_table[slot * 8 + 1 + k] = static_cast<std::uint8_t>(prefix[k]);
    library.shorthand_table[slot * 8] = static_cast<std::uint8_t>(shorthand.size());
    for (std::size_t k = 0; k < shorthand.size(); ++k) library.shorthand_table[slot * 8 + 1 + k] = static_cast<std::uint8_t>(shorthand[k]);
  };
  set(0, "SN", "S");
  set(1, "DM", "");
  set(2, "MC", "M");
  // The count is recomputed only after all three slots are written, since it is computed from the
  // library as it now stands.
  library.defined_prefixes = partlib::CountDefinedPrefixes(library);
}

void BuildSampleLibrary(partlib::PartLibrary& library) {
  SetSamplePrefixes(library);
  partlib::StorePart(library, QuadGate());
  partlib::StorePart(library, GridArrayBlock());
  partlib::PutInLibraryOrder(library);
}

void BuildLargeLibrary(partlib::PartLibrary& library, std::uint16_t names) {
  SetSamplePrefixes(library);
  std::uint16_t stored = 0;
  // The loop counts names, not parts. Each part adds one or two names, and k keeps rising so every
  // part gets a fresh name.
  for (std::uint16_t k = 0; stored < names; ++k) {
    PartImage part = BlockPart("PART" + std::to_string(k), static_cast<std::uint16_t>(2 + k % 5));
    if (k % 8 == 0) {
      part.graphic = true;
      part.normal_body = Body(part.x_extent, part.y_extent, false);
    }
    // A second name is added only when stored + 2 still fits within names, so stored ends exactly
    // at names.
    if (k % 4 == 3 && stored + 1 < names) {
      part.names.push_back({"ALT" + std::to_string(k), std::nullopt, 0x2000});
    }
    part.names[0].prefix_mask = static_cast<std::uint16_t>(k % 3 == 0 ? 0xE000 : 0);
    if (k % 6 == 0) part.names[0].sheet_path = "SHEET" + std::to_string(k) + ".SCH";
    stored = static_cast<std::uint16_t>(stored + part.names.size());
    partlib::StorePart(library, part);
  }
  library.changed = true;
  partlib::PutInLibraryOrder(library);
}

}  // namespace partlib_test
