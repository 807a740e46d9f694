// Colliders: joining and leaving the world's physics, bounds and the attached body.
#include "engine/physics/collider.h"

#include "engine/core/context.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shapes.h"
#include "engine/scene/game_object.h"

namespace eng {

// Ties a collider to a physics world: Awake joins the current one unless already joined, the
// destructor leaves it, and enabling while joined renews the serial. The queries for taking part
// and for the attached body walk up the transform's parents, so ancestors count as well as the
// collider's own object.
Collider::~Collider() {
  if (world_) world_->Remove(this);
}

void Collider::Awake() {
  if (world_) return;
  if (Context* w = CurrentContext()) w->physics->Add(this);
}

void Collider::OnEnable() {
  if (world_) serial_ = world_->NextSerial();
}

bool Collider::takes_part() const {
  if (!world_ || !is_active_and_enabled() || destroy_pending()) return false;
  for (const Transform* t = game_object()->transform(); t; t = t->parent())
    if (t->game_object()->destroy_pending()) return false;
  return true;
}

Aabb Collider::bounds() const { return MakeWorldShape(*this).bounds(); }

Rigidbody* Collider::attached_rigidbody() const {
  for (const Transform* t = game_object()->transform(); t; t = t->parent()) {
    const GameObject* go = t->game_object();
    for (size_t i = 0; i < go->components().size(); ++i) {
      Rigidbody* rb = go->ComponentAs<Rigidbody>(i);
      // A disabled or dying body does not end the search; one further up can still be found.
      if (rb && !rb->destroy_pending() && rb->enabled()) return rb;
    }
  }
  return nullptr;
}

}  // namespace eng
