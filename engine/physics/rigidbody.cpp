// Rigidbody: joining and leaving the world's physics, forces and move requests.
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/physics/physics_world.h"

namespace eng {

// Joins a body to the current context's physics world, leaves it on destruction, and stores forces
// and pose requests until a step uses them. Storing one also wakes the body, which does nothing
// outside a world or when already awake.
Rigidbody::~Rigidbody() {
  if (world_) world_->Remove(this);
}

void Rigidbody::Awake() {
  // Keeps a repeated Awake from adding the body twice.
  if (world_) return;
  if (Context* w = CurrentContext()) w->physics->Add(this);
}

void Rigidbody::set_mass(float mass) { mass_ = std::max(mass, kMinimumMass); }

void Rigidbody::AddForce(const Vec3& force) {
  force_ += force;
  Wake();
}

void Rigidbody::MovePosition(const Vec3& position) {
  requested_position_ = position;
  position_requested_ = true;
  Wake();
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  requested_rotation_ = rotation;
  rotation_requested_ = true;
  Wake();
}

void Rigidbody::Wake() {
  if (world_ && !awake_) world_->WakeBody(this);
}

}  // namespace eng
