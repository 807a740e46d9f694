// World-space shapes of colliders and the exact tests between them. Internal to engine/physics.
//
// A sphere is a capsule whose segment has no length, so three tests cover every pair: oriented
// box against oriented box (separating axes), segment against box (distance) and segment against
// segment (distance). Touching shapes overlap.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/scene/transform.h"

namespace eng {

// Only the members of its kind are meaningful: MakeWorldShape writes those. Laid out so that a
// sphere or capsule, which every step may move, lives in one cache line (its frame and its
// segment), and a box in the next (its centre and axes).
struct alignas(64) WorldShape {
  // The frame: how the shape sits around its object's position, from the world rotation and
  // scale it was made with and the collider's fields. A shape that only moved keeps its frame.
  ShapeKind kind = ShapeKind::kBox;
  bool has_offset = false;
  bool aligned = false;  // box: its axes are exactly the world's
  bool valid = false;    // for a reader that keeps the shape
  float radius = 0.f;    // sphere and capsule
  Vec3 reach{0.f};       // box: half the bounds' size; capsule: half the core segment
  Vec3 offset{0.f};      // centre minus position
  // Sphere and capsule: the core segment (both ends at the centre for a sphere).
  Vec3 p0{0.f}, p1{0.f};
  // What the shape was made from, for a reader that keeps it (physics and its ray casts).
  uint32_t pose_version = 0;
  uint32_t fields_version = 0;

  // Box: centre, unit axes and half extents along them.
  Vec3 center{0.f};
  Vec3 axis[3];
  Vec3 half{0.f};

  // The world-space bounds.
  Aabb bounds() const;
};

// From the collider's fields and its transform as it is now.
void MakeWorldShape(const Collider& collider, WorldShape* out);
inline WorldShape MakeWorldShape(const Collider& collider) {
  WorldShape s;
  MakeWorldShape(collider, &s);
  return s;
}
// The parts that do not depend on the position, from the object's world rotation and scale.
void MakeShapeFrame(const Collider& collider, const Quat& q, const Vec3& signed_scale,
                    WorldShape* out);

// Core segment or centre at the object's world position, and the bounds. Written out per
// component, as every step places each moving collider: the same operations as MakeWorldShape.
inline Aabb PlaceShape(const Vec3& pos, WorldShape* out) {
  WorldShape& s = *out;
  const Vec3 c = s.has_offset ? pos + s.offset : pos;
  if (s.kind == ShapeKind::kBox) {
    s.center = c;
    return Aabb{c - s.reach, c + s.reach};
  }
  Vec3 p0 = c, p1 = c;
  if (s.kind == ShapeKind::kCapsule) {
    p0 = c - s.reach;
    p1 = c + s.reach;
  }
  s.p0 = p0;
  s.p1 = p1;
  const float r = s.radius;
  return Aabb{Vec3(std::min(p0.x, p1.x) - r, std::min(p0.y, p1.y) - r, std::min(p0.z, p1.z) - r),
              Vec3(std::max(p0.x, p1.x) + r, std::max(p0.y, p1.y) + r, std::max(p0.z, p1.z) + r)};
}

inline Aabb WorldShape::bounds() const {
  if (kind == ShapeKind::kBox) return Aabb{center - reach, center + reach};
  const float r = radius;
  return Aabb{Vec3(std::min(p0.x, p1.x) - r, std::min(p0.y, p1.y) - r, std::min(p0.z, p1.z) - r),
              Vec3(std::max(p0.x, p1.x) + r, std::max(p0.y, p1.y) + r, std::max(p0.z, p1.z) + r)};
}

// The same result as MakeWorldShape, remaking the frame only when the world rotation or scale
// differ (bit for bit) from those it was made with, which the caller keeps in `frame_rotation`
// and `frame_scale`, or when `fields_changed`. `t` is the collider's object's transform.
inline Aabb UpdateWorldShape(const Collider& collider, const Transform& t, bool fields_changed,
                             WorldShape* shape, Quat* frame_rotation, Vec3* frame_scale) {
  const Vec3 pos = t.position();
  const Quat q = t.rotation();
  const Vec3 scale = t.lossy_scale();
  if (fields_changed || std::memcmp(&q, frame_rotation, sizeof(Quat)) != 0 ||
      std::memcmp(&scale, frame_scale, sizeof(Vec3)) != 0) {
    MakeShapeFrame(collider, q, scale, shape);
    *frame_rotation = q;
    *frame_scale = scale;
  }
  return PlaceShape(pos, shape);
}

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
