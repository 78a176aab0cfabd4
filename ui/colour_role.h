// The drawing roles of the installation's 32-byte colour table: what each
// slot colours. The configuration fills the table by role number; drawing
// code names the role and the painter looks its colour up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ui {

enum class ColourRole : std::uint8_t {
  kPartBody = 0,       // part body and pins; the library editor's body
  kPinNumbers = 1,     // pin numbers
  kPinNames = 2,       // pin names
  kPartReference = 3,  // part reference
  kPartValue = 4,      // part value; the library editor's part name
  kPartField1 = 5,     // part fields 1-8: low 4 bits the colour, bit 7 shortens long texts
  kPartField2 = 6,
  kPartField3 = 7,
  kPartField4 = 8,
  kPartField5 = 9,
  kPartField6 = 10,
  kPartField7 = 11,
  kPartField8 = 12,
  kWire = 13,               // wires and wire entries; the library editor's pin lines
  kBus = 14,                // buses and bus entries
  kJunction = 15,           // junctions
  kPowerSymbol = 16,        // power symbols
  kPowerValue = 17,         // power value texts
  kSheetBoxAndBorder = 18,  // sheet boxes, the worksheet border and grid references
  kSheetName = 19,          // sheet names
  kSheetNet = 20,           // sheet nets, symbols and names
  kModulePortBody = 21,     // module port bodies
  kModulePortName = 22,     // module port names
  kLabel = 23,              // labels
  kText = 24,               // text; the library editor's power pin names and numbers
  kDashedLine = 25,         // dashed lines; the library editor's body outline
  kTitleBlockLines = 26,    // title block lines
  kTitleBlockTexts = 27,    // title block texts
  kPrompt = 28,             // prompt line, menus and the coordinate display
  kGridDots = 29,           // grid dots
  kUnused30 = 30,
  kUnused31 = 31,
};

inline constexpr std::size_t kColourRoleCount = 32;
using ColourTableBytes = std::array<std::uint8_t, kColourRoleCount>;

// The slot of a role in the colour table.
constexpr std::size_t ColourSlot(ColourRole role) { return static_cast<std::size_t>(role); }

// The colour a table gives a role.
constexpr std::uint8_t ColourOf(const ColourTableBytes& table, ColourRole role) {
  return table[ColourSlot(role)];
}

static_assert(ColourSlot(ColourRole::kUnused31) + 1 == kColourRoleCount);

}  // namespace ui
