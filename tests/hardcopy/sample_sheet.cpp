/*
 * Builds test worksheets by assembling each object's bytes in a Record and handing them to
 * worksheet::AddObject with its kind. AddEveryKind adds one object of each kind at fixed
 * coordinates. AddPartsWithWires lays parts on a grid and chains each to the next with bent wires,
 * labelling some of them.
 */
#include "tests/hardcopy/sample_sheet.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/object_list.h"

namespace hardcopy_test {
namespace {

using worksheet::ObjectKind;

// Record data: little-endian words, then raw bytes, then counted texts.
class Record {
 public:
  Record& Words(std::initializer_list<int> words) {
    for (int w : words) {
      // Stores each word low byte first; 0x8000 | 40 becomes 0x28, then 0x80.
      bytes_.push_back(static_cast<std::uint8_t>(w & 0xFF));
      bytes_.push_back(static_cast<std::uint8_t>((w >> 8) & 0xFF));
    }
    return *this;
  }
  Record& Bytes(std::initializer_list<int> values) {
    for (int v : values) bytes_.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Record& Counted(std::string_view text) {
    // Prefixes the text with its length in a single byte, so texts must stay under 256 characters
    // for the count to match.
    bytes_.push_back(static_cast<std::uint8_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  // Callable at the end of a chain, since every builder returns the Record itself; it passes the
  // bytes built so far to AddObject.
  void Add(ObjectKind kind) const { worksheet::AddObject(kind, bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A part: position, orientation words, convert flag, fields shown, its
// sequence number, reference and library name.
void AddPart(int x, int y, int sequence, std::string_view reference, std::string_view name) {
  // Seven words, eight bytes, the sequence word, then the reference and name, each counted.
  Record()
      .Words({x, y, 0, 0, 0, 0, 1})
      .Bytes({0, 0xFF, 1, 0, 0, 0, 0, 0})
      .Words({sequence})
      .Counted(reference)
      .Counted(name)
      .Add(ObjectKind::kPart);
}

}  // namespace

void AddEveryKind() {
  Record()
      .Words({40, 40, 80, 50})
      .Bytes({0})
      .Counted("SUB.SCH")
      .Counted("SUB")
      .Add(ObjectKind::kSheet);
  AddPart(200, 60, 1, "U1", "7400");
  Record().Words({160, 200, 400, 200}).Add(ObjectKind::kWire);
  Record().Words({400, 200, 400, 300}).Add(ObjectKind::kWire);
  Record().Words({450, 60, 450, 300}).Add(ObjectKind::kBus);
  Record().Words({400, 200}).Add(ObjectKind::kJunction);
  Record().Words({60, 260, 0x8000 | 40}).Counted("CLK").Add(ObjectKind::kModulePort);
  Record().Words({250, 195, 1}).Counted("DATA7").Add(ObjectKind::kLabel);
  Record().Words({440, 150}).Bytes({1}).Add(ObjectKind::kBusEntry);
  Record().Words({500, 60, 590, 150}).Add(ObjectKind::kDashedLine);
  Record().Words({300, 120}).Bytes({4}).Counted("VCC").Add(ObjectKind::kPower);
  Record().Words({480, 300, 2}).Counted("HARDCOPY NOTE").Add(ObjectKind::kText);
}

void AddPartsWithWires(int count, int max_x, int max_y) {
  constexpr int kStep = 60;
  // Grid cells are kStep apart with a kStep margin. For max_x 640 and max_y 350 there are 8
  // columns and 3 rows. Both limits must be at least 180, or the modulo below divides by zero.
  const int columns = (max_x - 2 * kStep) / kStep;
  const int rows = (max_y - 2 * kStep) / kStep;
  const auto x_of = [&](int i) { return kStep + (i % columns) * kStep; };
  // Rows wrap with % rows, so once count passes columns*rows the positions repeat; with an 8 by 3
  // grid, part 24 lands where part 0 does.
  const auto y_of = [&](int i) { return kStep + (i / columns % rows) * kStep; };
  for (int i = 0; i < count; ++i) {
    AddPart(x_of(i), y_of(i), i + 1, "U" + std::to_string(i + 1), "7400");
    if (i + 1 < count) {
      // The wire starts 30 right of and 20 below the part's position, runs vertically to the next
      // part's height, then horizontally to its x.
      const int x1 = x_of(i) + 30, y1 = y_of(i) + 20;
      const int x2 = x_of(i + 1), y2 = y_of(i + 1) + 20;
      Record().Words({x1, y1, x1, y2}).Add(ObjectKind::kWire);
      Record().Words({x1, y2, x2, y2}).Add(ObjectKind::kWire);
      // Labels go on the wires leaving parts 0, 10, 20 and so on, named N0, N10, N20.
      if (i % 10 == 0) {
        Record()
            .Words({x1 + 2, y2 - 2, 1})
            .Counted("N" + std::to_string(i))
            .Add(ObjectKind::kLabel);
      }
    }
  }
}

}  // namespace hardcopy_test
