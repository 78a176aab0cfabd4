// The Edit command end to end on module ports, labels, texts and power
// symbols: worksheets made from tables of records, edited with key scripts
// and written through the Quit list, must hold exactly the records expected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/saved_sheet_fixture.h"
#include "tests/worksheet/record_builders.h"

namespace {

using EditE2e = e2e_test::SavedSheetTest;
using e2e_test::Record;
using worksheet::ObjectKind;
using worksheet_test::LineData;
using worksheet_test::PortData;
using worksheet_test::PowerData;
using worksheet_test::TextData;

const Record kWire{ObjectKind::kWire, LineData(100, 100, 200, 100)};

Record Label(int size, const char* text) { return {ObjectKind::kLabel, TextData(150, 100, size, text)}; }

TEST_F(EditE2e, TheLabelWinsOverTheWireAtOnePoint) {
  Write("IN.SCH", Sheet({kWire, Label(1, "AB")}, 150, 100));
  const struct {
    const char* keys;
    Record label;
  } cases[] = {
      // Name: the current text offered, two characters taken away, three typed.
      {"N{RUBOUT}{RUBOUT}XYZ{ENTER}", Label(1, "XYZ")},
      // Larger twice, Smaller once, then Vertical: size -2.
      {"LLSOV", Label(-2, "AB")},
      // An empty name changes nothing.
      {"N{RUBOUT}{RUBOUT}{ENTER}", Label(1, "AB")},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string name = "OUT" + std::to_string(++n) + ".SCH";
    Run(std::string("EE") + c.keys + "{ESC}{ESC}QW" + name + "{ENTER}A");
    EXPECT_EQ(Read(name), Sheet({kWire, c.label}, 150, 100));
  }
}

TEST_F(EditE2e, AWireAloneIsNothingToEdit) {
  Write("IN.SCH", Sheet({kWire}, 150, 100));
  // After the message E again, then Esc: the wire is as it was.
  Run("EE{ESC}QWout.sch{ENTER}A");
  EXPECT_EQ(Read("OUT.SCH"), Sheet({kWire}, 150, 100));
}

TEST_F(EditE2e, APortNamedLongerGrowsItsBody) {
  constexpr int kInput = 0x8000, kRight = 0x2000;
  const Record far{ObjectKind::kWire, LineData(400, 400, 500, 400)};
  Write("IN.SCH", Sheet({{ObjectKind::kModulePort, PortData(100, 100, kInput | kRight | 30, "A")}, far},
                        110, 100));
  // The new name moves the port to the end of the list; then Type Output
  // and Style Both.
  Run("EEN{RUBOUT}ABCDEFG{ENTER}TOSB{ESC}{ESC}QWout.sch{ENTER}A");
  EXPECT_EQ(Read("OUT.SCH"),
            Sheet({far, {ObjectKind::kModulePort, PortData(100, 100, 0x4000 | 0x3000 | 60, "ABCDEFG")}},
                  110, 100));
}

TEST_F(EditE2e, APowerSymbolTakesItsTypeAndSide) {
  Write("IN.SCH", Sheet({{ObjectKind::kPower, PowerData(100, 100, 0xF0, "VCC")}}, 100, 100));
  // Type Bar (2), Orientation Left (2): bits 4-7 kept.
  Run("EETBOL{ESC}{ESC}QWout.sch{ENTER}A");
  EXPECT_EQ(Read("OUT.SCH"),
            Sheet({{ObjectKind::kPower, PowerData(100, 100, 0xF0 | 2 | (2 << 2), "VCC")}}, 100, 100));
}

}  // namespace
