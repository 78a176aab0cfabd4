// The library editor's current part: its model lives with the library code
// (partlib/part_model.h) so that the library tool loads and stores parts the
// same way; the editor uses it under its own names.
#pragma once

#include "partlib/part_model.h"

namespace parsmith {

using partlib::Body;
using partlib::ClearPart;
using partlib::ComputeSideFlags;
using partlib::CurrentPart;
using partlib::FetchPart;
using partlib::ImageOf;
using partlib::kConvertCapacityMessage;
using partlib::kEmptyFieldExtent;
using partlib::kInternalDatabaseError;
using partlib::kNormalCapacityMessage;
using partlib::LoadPart;
using partlib::LoadReport;
using partlib::StoreCurrentPart;

}  // namespace parsmith
