// Worksheets for the hardcopy tests and benchmark, built through the
// object list: one object of every kind, and a sheet of parts joined by
// wires.
#pragma once

namespace hardcopy_test {

// One object of each of the eleven kinds, within x 20-600 and y 30-320 of
// the sheet (inside the screen's drawing area at scale 1).
void AddEveryKind();

// `count` parts on a grid over the sheet, each joined to the next by a
// wire with a bend, and a label on every tenth wire.
void AddPartsWithWires(int count, int max_x, int max_y);

}  // namespace hardcopy_test
