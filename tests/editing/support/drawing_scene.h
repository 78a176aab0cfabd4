// One worksheet holding every kind of object and the drawing library's
// parts in several orientations, laid out on an A-size sheet so that scale
// 1 shows most of it and scale 2 all of it.
#pragma once

#include <cstdint>
#include <vector>

#include "worksheet/object_records.h"

namespace drawing_test {

struct SceneObject {
  worksheet::ObjectKind kind;
  std::vector<std::uint8_t> data;
};

// Needs the drawing library loaded (parts refer to its entries).
std::vector<SceneObject> SceneObjects();

// Appends the scene to the object list.
void AddScene();

}  // namespace drawing_test
