// Colliders: box, sphere and capsule volumes placed on game objects. Their world shape follows
// the object's Transform: transform writes and tweens move them for the next step and for ray
// casts at once. Physics keeps each shape while the transform's pose version and the collider's
// own fields are unchanged, so a collider at rest costs next to nothing; fields change through
// the setters, which report to SceneChanges (scene data writes them before the collider joins a
// world).
//
// A collider takes part in physics while its object is active in the hierarchy, the collider is
// enabled, and neither it nor its object (or an ancestor) is waiting to be destroyed. Templates
// never take part: they are never woken, and a collider joins the current world's physics in
// Awake.
//
// Shapes follow the object's rotation and scale. Extents use the absolute scale, so a mirrored
// object keeps its volume. Under a rotated parent with non-uniform scale the shape is an
// approximation (rotation times lossy scale), as skew cannot be represented.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_changes.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;

enum class ShapeKind : uint8_t { kBox, kSphere, kCapsule };

// An axis-aligned box in world space.
struct Aabb {
  Vec3 min{0.f};
  Vec3 max{0.f};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  // Touching boxes intersect.
  bool Intersects(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
};

class Collider : public Component {
 public:
  ~Collider() override;

  ShapeKind shape_kind() const { return kind_; }
  bool is_trigger() const { return is_trigger_; }
  void set_is_trigger(bool is_trigger) {
    is_trigger_ = is_trigger;
    SceneChanges::Note();
  }
  // In the object's local space.
  const Vec3& center() const { return center_; }
  void set_center(const Vec3& center) {
    center_ = center;
    ShapeChanged();
  }

  // World bounds from the transform as it is now.
  Aabb bounds() const;
  // The nearest enabled Rigidbody on this object or an ancestor, or null. A collider under a
  // body's object counts as having that body for the trigger rule, but its events still go to
  // its own object only.
  Rigidbody* attached_rigidbody() const;
  // Whether the collider takes part in physics right now (see the file comment).
  bool takes_part() const;

  void Awake() override;
  void OnEnable() override;

 protected:
  explicit Collider(ShapeKind kind) : kind_(kind) {}
  void ShapeChanged() {
    ++shape_version_;
    SceneChanges::Note();
  }

 private:
  friend class PhysicsWorld;
  friend void RegisterPhysicsTypes();

  ShapeKind kind_;
  bool is_trigger_ = false;
  Vec3 center_{0.f};

  // Physics bookkeeping, owned by the world the collider joined.
  PhysicsWorld* world_ = nullptr;
  uint32_t slot_ = 0;
  // Renewed on every OnEnable: pairs remembered from an earlier session of this collider are
  // stale, so a re-enabled or re-activated collider that still overlaps enters again.
  uint32_t serial_ = 0;
  uint32_t shape_version_ = 0;  // moves on with every field that shapes it
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ShapeKind::kBox) {}
  // Full edge lengths in local space.
  const Vec3& size() const { return size_; }
  void set_size(const Vec3& size) {
    size_ = size;
    ShapeChanged();
  }

 private:
  friend void RegisterPhysicsTypes();
  Vec3 size_{1.f};
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(ShapeKind::kSphere) {}
  // Scaled by the largest absolute scale component.
  float radius() const { return radius_; }
  void set_radius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }

 private:
  friend void RegisterPhysicsTypes();
  float radius_ = 0.5f;
};

// A capsule along one local axis. `height` is the total length including both caps; a height
// below twice the radius makes it a sphere.
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(ShapeKind::kCapsule) {}
  float radius() const { return radius_; }
  void set_radius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }
  float height() const { return height_; }
  void set_height(float height) {
    height_ = height;
    ShapeChanged();
  }
  // 0, 1, 2 = local x, y, z; other values are clamped into that range.
  int direction() const { return direction_; }
  void set_direction(int direction) {
    direction_ = direction;
    ShapeChanged();
  }

 private:
  friend void RegisterPhysicsTypes();
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

}  // namespace eng
