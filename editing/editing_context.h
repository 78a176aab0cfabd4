// The editing side's whole state in one object: the Set options that
// drawing and editing read, the worksheet size tables and the date last
// written into the title block. One reset forgets it all.
#pragma once

#include <optional>

#include "editing/edit_options.h"
#include "editing/worksheet_size.h"
#include "host/clock.h"

namespace editing {

struct EditingContext {
  EditOptions options;
  SizeTables sizes;
  std::optional<host::DosDate> date_cache;
};

EditingContext& EditingState();
// Forgets the options, the size tables and the date (start, tests).
void ResetEditingContext();

}  // namespace editing
