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

// Needs the drawing library loaded (parts refer to its entries). The scene
// takes 640 x 340 units from (ox, oy).
std::vector<SceneObject> SceneObjects(int ox = 0, int oy = 0);

// Appends the scene to the object list.
void AddScene(int ox = 0, int oy = 0);

}  // namespace drawing_test
