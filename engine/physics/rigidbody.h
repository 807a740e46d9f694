// Rigidbody: makes an object's colliders (its own and its descendants') a moving body for the
// trigger rule, and integrates free bodies.
//
// Integration happens in the physics part of each fixed step, right after FixedUpdate:
//  - Move requests (MovePosition / MoveRotation) from any code apply at the next fixed step; the
//    last request before a step wins; a frame without a fixed step keeps the request pending.
//    A step that applies a position request does not also move the body by its velocity.
//  - A free (non-kinematic) body gets gravity (when use_gravity) and its accumulated forces as
//    velocity, dv = F / m * dt, then moves by velocity * dt from where its transform is now (so
//    transform writes made since the last step are kept) and writes its new position.
//  - A kinematic body never moves by itself: it follows its transform and move requests. Forces on
//    it are dropped.
// There is no rotation dynamics. Solid colliders take part in trigger pairs and ray casts; only a
// free body with solid_contacts is also stopped by them: after it moves, its own solid boxes and
// spheres are pushed out of the solid boxes of the scene that have no free body (static ground,
// walls, kinematic platforms), and it loses the velocity into them. So a thrown ball falls onto a
// floor and rests there. Other free bodies pass through everything, and scenes give them no
// gravity unless they are meant to fall forever.
//
// A disabled Rigidbody neither integrates nor counts as a body; pending requests wait for it.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {

class PhysicsWorld;

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  bool is_kinematic() const { return is_kinematic_; }
  void set_is_kinematic(bool kinematic) {
    is_kinematic_ = kinematic;
    Wake();
  }
  bool use_gravity() const { return use_gravity_; }
  void set_use_gravity(bool use_gravity) { use_gravity_ = use_gravity; }
  bool solid_contacts() const { return solid_contacts_; }
  void set_solid_contacts(bool on) { solid_contacts_ = on; }
  float mass() const { return mass_; }
  // Masses below kMinimumMass are raised to it.
  void set_mass(float mass);
  Vec3 velocity() const { return velocity_; }
  void set_velocity(const Vec3& velocity) { velocity_ = velocity; }

  // A continuous force over the next fixed step: its effect is dv = force / mass * fixed step.
  // Forces added between two steps add up.
  void AddForce(const Vec3& force);
  // World pose targets for the next fixed step.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  void Awake() override;

  static constexpr float kMinimumMass = 1e-7f;

 private:
  friend class PhysicsWorld;
  friend void RegisterPhysicsTypes();
  // Puts the body on its world's list of bodies the next step has work for.
  void Wake();

  bool is_kinematic_ = false;
  bool use_gravity_ = true;
  bool solid_contacts_ = false;
  float mass_ = 1.f;
  Vec3 velocity_{0.f};
  Vec3 force_{0.f};
  bool position_requested_ = false;
  bool rotation_requested_ = false;
  Vec3 requested_position_{0.f};
  Quat requested_rotation_{1.f, 0.f, 0.f, 0.f};

  PhysicsWorld* world_ = nullptr;
  uint32_t slot_ = 0;
  bool awake_ = false;  // on the world's list of bodies with work to do
};

}  // namespace eng
