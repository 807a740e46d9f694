// Scene data and Instantiate names of the physics components and their fields.
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/type_registry.h"

namespace eng {
namespace {

template <class T>
TypeBuilder<T> ColliderType(const char* name, bool Collider::*is_trigger, Vec3 Collider::*center) {
  TypeBuilder<T> builder = RegisterType<T>(name);
  builder.Field("is_trigger", static_cast<bool T::*>(is_trigger))
      .Field("center", static_cast<Vec3 T::*>(center));
  return builder;
}

}  // namespace

void RegisterPhysicsTypes() {
  ColliderType<BoxCollider>("BoxCollider", &Collider::is_trigger_, &Collider::center_)
      .Field("size", &BoxCollider::size_);
  ColliderType<SphereCollider>("SphereCollider", &Collider::is_trigger_, &Collider::center_)
      .Field("radius", &SphereCollider::radius_);
  ColliderType<CapsuleCollider>("CapsuleCollider", &Collider::is_trigger_, &Collider::center_)
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
  RegisterType<Rigidbody>("Rigidbody")
      .Field("is_kinematic", &Rigidbody::is_kinematic_)
      .Field("use_gravity", &Rigidbody::use_gravity_)
      .Field("mass", &Rigidbody::mass_);
}

}  // namespace eng
