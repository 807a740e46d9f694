// World-space shapes of colliders and the exact tests between them. Internal to engine/physics.
//
// A sphere is a capsule whose segment has no length, so three tests cover every pair: oriented
// box against oriented box (separating axes), segment against box (distance) and segment against
// segment (distance). Touching shapes overlap.
#pragma once

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace eng {

// Only the members of its kind are meaningful: MakeWorldShape writes those and the bounds.
struct WorldShape {
  ShapeKind kind;
  Vec3 center;
  // Box: unit axes and half extents along them.
  Vec3 axis[3];
  Vec3 half;
  // Sphere and capsule: the core segment (both ends equal for a sphere) and the radius.
  Vec3 p0, p1;
  float radius;
  Aabb bounds;

  // The frame: how the shape sits around its object's position, from the world rotation and
  // scale it was made with and the collider's fields. A shape that only moved keeps its frame.
  Quat frame_rotation{1.f, 0.f, 0.f, 0.f};
  Vec3 frame_scale{0.f};
  Vec3 offset{0.f};  // centre minus position
  bool has_offset = false;
  Vec3 reach{0.f};  // box: half the bounds' size; capsule: half the core segment
};

// From the collider's fields and its transform as it is now.
void MakeWorldShape(const Collider& collider, WorldShape* out);
inline WorldShape MakeWorldShape(const Collider& collider) {
  WorldShape s;
  MakeWorldShape(collider, &s);
  return s;
}
// The same result as MakeWorldShape, remaking the frame only when the world rotation or scale
// differ (bit for bit) from those it was made with, or when `fields_changed`.
// `transform` is the collider's object's.
void UpdateWorldShape(const Collider& collider, const Transform& transform, bool fields_changed,
                      WorldShape* shape);

bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// First surface point along a unit direction within max_distance. Shapes containing the origin
// are not hit. The normal points out of the shape.
bool RaycastShape(const WorldShape& shape, const Vec3& origin, const Vec3& direction,
                  float max_distance, float* distance, Vec3* normal);
bool RayHitsBounds(const Aabb& b, const Vec3& origin, const Vec3& direction, float max_distance);

float SegmentSegmentDistanceSq(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1);
// Whether the segment comes within `radius` of the box.
bool SegmentNearBox(const Vec3& p0, const Vec3& p1, float radius, const WorldShape& box);
bool BoxesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace eng
