// Resting contact of a free body against static solid colliders. Internal to engine/physics.
//
// Only boxes and spheres of the moving body are pushed, and only out of solid boxes (a floor or a
// wall is a box). The push is the shortest way out; the body loses the part of its velocity that
// points into the surface, and, while touching, some of its sliding speed.
#pragma once

#include "engine/core/math.h"
#include "engine/physics/shapes.h"

namespace eng {

// How far `mover` must move, and which way, to stop overlapping `fixed` (a box). False when they
// do not overlap, or the pair is not one handled here. `push` is the whole translation.
bool ContactPush(const WorldShape& mover, const WorldShape& fixed, Vec3* push);

// The velocity after touching a surface whose outward normal is `n`, over a step of dt seconds.
Vec3 ContactVelocity(const Vec3& velocity, const Vec3& n, float dt);

}  // namespace eng
