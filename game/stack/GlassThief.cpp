// GlassThief: the body's physics settings and the theft.
#include "game/stack/GlassThief.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/core/Common.h"
#include "game/services/Vibrator.h"
#include "game/stack/Bardak.h"

// Turns the first contact with a tagged cup into a theft: the cup is moved under the hand, its box
// and Bardak are switched off, and only then is it reported through Common::OnRemoveGlass.
void GlassThief::OnValidate() {
  if (auto* body = game_object()->GetComponent<eng::Rigidbody>()) {
    body->set_is_kinematic(true);
    body->set_use_gravity(false);
  }
  if (auto* c = game_object()->GetComponent<eng::Collider>()) c->set_is_trigger(true);
}

void GlassThief::OnTriggerEnter(eng::Collider* other) {
  eng::GameObject* go = other->game_object();
  if (!go->CompareTag("Bardak")) return;
  // Off before anything else, so the next cup of the chain touching this box cannot start a second
  // theft.
  if (auto* box = game_object()->GetComponent<eng::BoxCollider>()) box->set_enabled(false);
  eng::Transform* cup = go->transform();
  tr = eng::Handle<eng::Transform>(cup);
  cup->SetParent(hand.get(), true);
  if (auto* box = go->GetComponent<eng::BoxCollider>()) box->set_enabled(false);
  if (auto* b = go->GetComponent<Bardak>()) b->set_enabled(false);
  // Must follow SetParent: the position is now relative to the hand, so zero puts the cup exactly
  // on it.
  cup->set_local_position(eng::Vec3(0.f));
  Common::OnRemoveGlass(cup);
  Vibrator::Vibrate(100);
}
