// Walking the records of the worksheet after its header.
#pragma once

#include "worksheet/object_list.h"

namespace changing {

// Calls `visit` with each record's position up to the end record, as the
// list stands when the walk reaches it (records appended meanwhile are
// visited too).
template <typename Visit>
void ForEachRecord(Visit visit) {
  for (worksheet::Position p = worksheet::NextObject(worksheet::kHeaderPosition);
       p != worksheet::List().end; p = worksheet::NextObject(p)) {
    visit(p);
  }
}

}  // namespace changing
