// Scene data and Instantiate names of the physics components and their fields.
#include "engine/physics/physics_types.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/type_registry.h"

namespace eng {

// Registers the physics components under the names scene data uses, each with the fields it may
// set. The function is a friend of the collider classes, which lets it name their private members
// directly instead of going through the setters.
void RegisterPhysicsTypes() {
  // is_trigger_ and center_ belong to the Collider base, yet each collider type lists them itself.
  RegisterType<BoxCollider>("BoxCollider")
      .Field(ENG_MEMBER(is_trigger_))
      .Field(ENG_MEMBER(center_))
      .Field(ENG_MEMBER(size_));
  RegisterType<SphereCollider>("SphereCollider")
      .Field(ENG_MEMBER(is_trigger_))
      .Field(ENG_MEMBER(center_))
      .Field(ENG_MEMBER(radius_));
  RegisterType<CapsuleCollider>("CapsuleCollider")
      .Field(ENG_MEMBER(is_trigger_))
      .Field(ENG_MEMBER(center_))
      .Field(ENG_MEMBER(radius_))
      .Field(ENG_MEMBER(height_))
      .Field(ENG_MEMBER(direction_));
  RegisterType<Rigidbody>("Rigidbody")
      .Field(ENG_MEMBER(is_kinematic_))
      .Field(ENG_MEMBER(use_gravity_))
      .Field(ENG_MEMBER(solid_contacts_))
      .Field(ENG_MEMBER(mass_));
}

}  // namespace eng
