// Transform: the pose of a game object in its parent's space and its place in the hierarchy.
// World getters compose the parent chain: the matrix, rotation and lossy scale are cached
// together and invalidated on change, so reading many poses under one parent walks the chain
// once. Left-handed, y up, +z forward; euler angles in degrees (z, then x, then y).
#pragma once

#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {

class Transform final : public Component {
 public:
  Transform* parent() const { return parent_; }
  // Keeps the world pose by default. Safe while another caller walks the old parent's children
  // by index: the child leaves the list at once.
  void SetParent(Transform* parent, bool keep_world = true);
  int child_count() const { return int(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int sibling_index() const;
  Transform* root();
  bool IsChildOf(const Transform* ancestor) const;
  // First descendant by a slash-separated path of names ("Body/Head").
  Transform* Find(std::string_view path) const;

  Vec3 local_position() const { return local_position_; }
  void set_local_position(const Vec3& p);
  Quat local_rotation() const { return local_rotation_; }
  void set_local_rotation(const Quat& q);
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(const Vec3& s);
  Vec3 local_euler_angles() const { return math::EulerAngles(local_rotation_); }
  void set_local_euler_angles(const Vec3& e) { set_local_rotation(math::Euler(e)); }

  Vec3 position() const { return parent_ ? Vec3(local_to_world()[3]) : local_position_; }
  void set_position(const Vec3& p);
  Quat rotation() const {
    if (!parent_) return local_rotation_;
    if (world_dirty_) Refresh();
    return world_rotation_;
  }
  void set_rotation(const Quat& q);
  Vec3 euler_angles() const { return math::EulerAngles(rotation()); }
  void set_euler_angles(const Vec3& e) { set_rotation(math::Euler(e)); }
  // Product of the local scales up the chain; exact under unrotated or uniform parents.
  Vec3 lossy_scale() const {
    if (!parent_) return local_scale_;
    if (world_dirty_) Refresh();
    return world_scale_;
  }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return math::Forward(rotation()); }
  Vec3 right() const { return math::Right(rotation()); }
  Vec3 up() const { return math::Up(rotation()); }

  // Moves in the object's own axes.
  void Translate(const Vec3& v);
  void TranslateWorld(const Vec3& v) { set_position(position() + v); }
  // Turns by euler degrees, in own axes (default) or world axes.
  void Rotate(const Vec3& euler, bool world_space = false);
  void LookAt(const Vec3& point, const Vec3& up = Vec3(0, 1, 0));

  const glm::mat4& local_to_world() const {
    if (world_dirty_) Refresh();
    return world_;
  }
  glm::mat4 world_to_local() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const;

  // Changes whenever this object's world pose may have changed: its own local pose, an
  // ancestor's, or its place in the hierarchy. Equal numbers mean the same world pose, so a
  // reader may keep what it derived from the pose (physics keeps collider shapes this way).
  uint32_t pose_version() const { return pose_version_; }
  // Where the version and local pose live, for a reader that prefetches.
  const void* pose_line() const { return &parent_; }

 private:
  friend class GameObject;
  friend class Scene;
  void MarkDirty();
  void Refresh() const;
  void DetachFromParent();

  // Ordered so that a pose write or read (parent check, value, dirty flag, version) touches one
  // cache line, the first after the component's own fields: tweens and physics write and read
  // thousands of poses per frame.
  alignas(64) Transform* parent_ = nullptr;
  mutable bool world_dirty_ = true;
  uint32_t pose_version_ = 0;
  Vec3 local_position_{0.f};
  Quat local_rotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 local_scale_{1.f};
  std::vector<Transform*> children_;
  // Valid while !world_dirty_ (for an object with a parent).
  mutable glm::mat4 world_{1.f};
  mutable Quat world_rotation_{1.f, 0.f, 0.f, 0.f};
  mutable Vec3 world_scale_{1.f};
};

}  // namespace eng
