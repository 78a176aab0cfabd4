/*
 * Builds a small part library in memory for the drawing tests, encodes it in the library file
 * format and loads those bytes as library 0. It also encodes part records that refer to that
 * library's entries. Helpers fill PartImage values with pins and line-drawn body bitmaps.
 * DrawingLibraryImage stores them through the library writer, and LoadDrawingLibrary unloads
 * everything before loading that image. EntryOf and PartData read library 0, so a part's entry is
 * 0 unless LoadDrawingLibrary ran first.
 */
#include "tests/editing/support/drawing_parts.h"

#include <cstdlib>

#include "partlib/library_view.h"
#include "partlib/library_writer.h"
#include "partlib/loaded_libraries.h"
#include "partlib/part_library.h"
#include "tests/partlib/sample_libraries.h"

namespace drawing_test {
namespace {

using partlib::PartImage;
using partlib::PinImage;
using partlib_test::Pin;

// Copies the numbers into the pin's number slots in order, one per part of the package (GATE4
// passes four); slots not given keep the values PinImage starts with.
PinImage MakePin(std::uint16_t word, std::string name, std::initializer_list<std::uint8_t> numbers) {
  PinImage pin;
  pin.pin_word = word;
  pin.name = std::move(name);
  std::size_t k = 0;
  for (const std::uint8_t n : numbers) pin.numbers[k++] = n;
  return pin;
}

// A bitmap with the lines between the points drawn.
std::vector<std::uint8_t> LineBitmap(std::uint16_t xe, std::uint16_t ye,
                                     std::initializer_list<std::array<int, 4>> lines) {
  const partlib::BodyBitmapShapes shapes = partlib::BodyBitmapSizes(xe, ye);
  std::vector<std::uint8_t> bits(shapes.Full.Bytes(), 0);
  // Sets one pixel, most significant bit leftmost: x = 10, y = 2 sets bit 0x20 of byte 2 *
  // BytesPerRow + 1. Points outside 0..xe and 0..ye, both ends included, are dropped.
  const auto set = [&](int x, int y) {
    if (x < 0 || y < 0 || x > xe || y > ye) return;
    bits[static_cast<std::size_t>(y) * shapes.Full.BytesPerRow + static_cast<std::size_t>(x / 8)] |=
        static_cast<std::uint8_t>(0x80u >> (x % 8));
  };
  for (const auto& l : lines) {
    // Each line {x0, y0, x1, y1} is sampled at steps + 1 points with truncating division, so every
    // column or row along the longer axis gets one pixel: {0, 0, 40, 15} has 40 steps, and i = 20
    // gives (20, 7). A zero-length line sets its single point.
    const int steps = std::max(std::abs(l[2] - l[0]), std::abs(l[3] - l[1]));
    for (int i = 0; i <= steps; ++i) {
      const int x = steps == 0 ? l[0] : l[0] + (l[2] - l[0]) * i / steps;
      const int y = steps == 0 ? l[1] : l[1] + (l[3] - l[1]) * i / steps;
      set(x, y);
    }
  }
  return bits;
}

// The common base of every part here: one name, the given extents, one part per package and
// reference prefix "U"; callers then change what differs.
PartImage Block(std::string name, std::uint16_t xe, std::uint16_t ye) {
  PartImage part;
  part.names = {{std::move(name), std::nullopt, 0}};
  part.x_extent = xe;
  part.y_extent = ye;
  part.parts_per_package = 1;
  part.reference_prefix = "U";
  return part;
}

PartImage Block4() {
  PartImage part = Block("BLOCK4", 60, 100);
  const std::uint16_t clock = partlib::kPinClockBit, dot = partlib::kPinDotBit,
                      short_pin = partlib::kPinShortBit;
  // As GRID and the SidesPart parts show against the header's list, Pin's second argument is the
  // side: 0 left, 1 bottom, 2 right, 3 top; each side here gets pins of several styles.
  part.normal_pins = {
      MakePin(Pin(1, 0, 0), "IN", {1}),
      MakePin(Pin(3, 0, 0, clock), "CLK", {2}),
      MakePin(Pin(5, 0, 0, dot), "EN", {3}),
      MakePin(Pin(7, 0, 0, dot | clock), "CK\xC2", {4}),  // overbarred B
      MakePin(Pin(3, 2, 2), "Q", {5}),
      MakePin(Pin(5, 2, 2, dot), "QN", {6}),
      MakePin(Pin(7, 2, 4, short_pin), "S", {7}),
      MakePin(Pin(3, 3, 1), "D0", {8}),
      MakePin(Pin(5, 3, 1, clock), "D1", {9}),
      MakePin(Pin(2, 1, 1, dot), "A0", {10}),
      MakePin(Pin(4, 1, 1, short_pin), "A1", {11}),
      MakePin(Pin(3, 1, 7), "VCC", {12}),
  };
  return part;
}

PartImage Amplifier() {
  PartImage part = Block("AMP", 40, 30);
  part.graphic = true;
  part.normal_pins = {MakePin(Pin(1, 0, 0), "+", {3}), MakePin(Pin(2, 0, 0), "-", {2}),
                      MakePin(Pin(1, 2, 2), "OUT", {1})};
  // The triangle's three edges, then a minus mark and a plus mark near the left edge beside the
  // two input pins.
  part.normal_body.bitmap = LineBitmap(40, 30, {{0, 0, 0, 30}, {0, 0, 40, 15}, {0, 30, 40, 15},
                                                {4, 10, 8, 10}, {4, 20, 8, 20}, {6, 18, 6, 22}});
  return part;
}

PartImage Gate4() {
  PartImage part = Block("GATE4", 30, 40);
  part.graphic = true;
  part.convert = true;
  part.parts_per_package = 4;
  // Each column of pin numbers belongs to one part of the package, A to D; a 0 marks a part
  // without that pin, and the power pins repeat one number in every column.
  part.normal_pins = {
      MakePin(Pin(1, 0, 0), "A", {1, 4, 9, 12}),
      MakePin(Pin(3, 0, 0), "B", {2, 5, 10, 13}),
      MakePin(Pin(2, 2, 2, partlib::kPinDotBit), "Y", {3, 6, 8, 11}),
      MakePin(Pin(1, 1, 0), "X", {0, 15, 0, 0}),  // only part B has it
      MakePin(Pin(0, 3, 7), "VCC", {14, 14, 14, 14}),
      MakePin(Pin(0, 1, 7), "GND", {7, 7, 7, 7}),
  };
  // The convert pins start as a copy; then the dot moves from output Y to inputs A and B with
  // positions unchanged, and the other pins stay as in the normal body.
  part.convert_pins = part.normal_pins;
  part.convert_pins[0].pin_word = Pin(1, 0, 0, partlib::kPinDotBit);
  part.convert_pins[1].pin_word = Pin(3, 0, 0, partlib::kPinDotBit);
  part.convert_pins[2].pin_word = Pin(2, 2, 2);
  // AND shape: a flat back, a round front; the convert body an OR shape.
  part.normal_body.bitmap = LineBitmap(
      30, 40, {{0, 0, 0, 40}, {0, 0, 15, 0}, {0, 40, 15, 40}, {15, 0, 25, 5}, {25, 5, 30, 20},
               {30, 20, 25, 35}, {25, 35, 15, 40}});
  part.convert_body.bitmap = LineBitmap(
      30, 40, {{0, 0, 6, 20}, {6, 20, 0, 40}, {0, 0, 15, 2}, {15, 2, 30, 20}, {30, 20, 15, 38},
               {15, 38, 0, 40}});
  return part;
}

PartImage Grid() {
  PartImage part = Block("GRID", 40, 40);
  // The grid-array part names its pins by grid_number strings, so the lambda leaves the numeric
  // slots alone.
  part.grid_array = true;
  part.reference_prefix = "IC";
  const auto grid_pin = [](std::uint16_t word, std::string name, std::string number) {
    PinImage pin;
    pin.pin_word = word;
    pin.name = std::move(name);
    pin.grid_number = std::move(number);
    return pin;
  };
  part.normal_pins = {grid_pin(Pin(1, 0, 0), "D", "AA10"), grid_pin(Pin(2, 2, 2), "Q", "B12"),
                      grid_pin(Pin(2, 3, 1), "T", "C3"), grid_pin(Pin(2, 1, 1), "R", "A1")};
  return part;
}

// One pin per listed side, named P1, P2, ... and numbered 1, 2, ... in list order: TBR {3, 1, 2}
// gives P1 on top, P2 on the bottom and P3 on the right.
PartImage SidesPart(std::string name, std::initializer_list<std::uint8_t> sides) {
  PartImage part = Block(std::move(name), 40, 30);
  std::uint8_t number = 1;
  for (const std::uint8_t side : sides) {
    part.normal_pins.push_back(MakePin(Pin(2, side, 4), "P" + std::to_string(number), {number}));
    ++number;
  }
  return part;
}

}  // namespace

std::vector<std::uint8_t> DrawingLibraryImage() {
  partlib::HeapLibrary heap;
  partlib::PartLibrary& library = heap.library();
  for (const PartImage& part :
       {Block4(), Amplifier(), Gate4(), Grid(), SidesPart("TOPBOT", {3, 1}),
        SidesPart("TBR", {3, 1, 2}), SidesPart("BOTTOM", {1}), SidesPart("TOP", {3})}) {
    partlib::StorePart(library, part);
  }
  library.changed = true;
  // Ordering runs once, after all eight parts are stored and before EncodeLibrary turns the
  // library into bytes.
  partlib::PutInLibraryOrder(library);
  return partlib::EncodeLibrary(library);
}

bool LoadDrawingLibrary() {
  // Unloading first makes the loaded image library 0, which EntryOf and PartData read.
  partlib::UnloadLibraries();
  const std::vector<std::uint8_t> image = DrawingLibraryImage();
  return partlib::LoadLibraryImage(image, "DRAWING.LIB").outcome == partlib::LoadOutcome::kLoaded;
}

std::uint16_t EntryOf(std::string_view name) {
  const partlib::NameLookup found = partlib::LookUpName(partlib::LibraryViewAt(0), name);
  // A name not in library 0 gives entry 0, which PartData then writes as the part's entry.
  return found.found ? found.entry : 0;
}

std::vector<std::uint8_t> PartData(std::string_view name, const PartRecord& record) {
  std::vector<std::uint8_t> data;
  // Words are written low byte first: -34 becomes 0xDE 0xFF.
  const auto word = [&](int value) {
    data.push_back(static_cast<std::uint8_t>(value & 0xFF));
    data.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  };
  // Texts are a length byte followed by the characters, with no terminator.
  const auto text = [&](std::string_view t) {
    data.push_back(static_cast<std::uint8_t>(t.size()));
    data.insert(data.end(), t.begin(), t.end());
  };
  std::uint16_t placement = record.placement;
  // Bit 0x4000 of the placement word marks a record that carries the eight field slots written at
  // the end; without it the record ends after the value text.
  if (record.with_fields) placement |= 0x4000;
  word(record.x);
  word(record.y);
  word(record.reference_dx);
  word(record.reference_dy);
  word(record.value_dx);
  word(record.value_dy);
  word(placement);
  data.push_back(0);     // library 0
  data.push_back(0xFF);  // no prefix
  word(EntryOf(name));
  word(0);
  word(0);  // run-time symbol reference
  word(1);  // sequence
  text(record.reference);
  // An empty value writes the part name instead, so a default record shows "BLOCK4" as the value
  // of a BLOCK4 part.
  text(record.value.empty() ? name : record.value);
  if (record.with_fields) {
    // Always eight slots: missing fields are written as empty texts, and fields past the eighth
    // are not written.
    for (std::size_t k = 0; k < 8; ++k) {
      word(0);
      word(0);
      text(k < record.fields.size() ? record.fields[k] : std::string());
    }
  }
  return data;
}

}  // namespace drawing_test
