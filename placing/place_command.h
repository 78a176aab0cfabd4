// The Place command: its menu and the sub-commands that create wires,
// buses, dashed lines, junctions, bus entries, labels, texts, module ports,
// power symbols and sheets.
#pragma once

#include "worksheet/object_records.h"

namespace placing {

void PlaceCommand();

void PlaceLine(worksheet::ObjectKind kind);
void PlaceJunction();
void PlaceEntry();
void PlaceText(worksheet::ObjectKind kind);
void PlacePort();
void PlacePower();
void PlaceSheet();

}  // namespace placing
