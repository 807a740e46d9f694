// A ray in world space (camera picks, physics casts).
#pragma once

#include <glm/geometric.hpp>

#include "engine/core/math.h"

namespace eng {

struct Ray {
  Vec3 origin{0.f};
  Vec3 direction{0.f, 0.f, 1.f};  // normalised by whoever builds it
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
