/*
 * Holds the one shared SheetGeometry, zeroed until first set.
 */
#include "worksheet/sheet_geometry.h"

namespace worksheet {

SheetGeometry& CurrentSheet() {
  static SheetGeometry sheet;
  return sheet;
}

}  // namespace worksheet
