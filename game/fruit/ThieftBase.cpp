// ThieftBase: start-up mirror draw and the cup trigger.
#include "game/fruit/ThieftBase.h"

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"

// Finds the thief's animator and mirrors the stand's first child in about half of the starts; a
// cup entering the trigger later sets the animator's "Thief" flag.
void ThieftBase::Start() {
  anim = eng::Handle<eng::Animator>(game_object()->GetComponentInChildren<eng::Animator>());
  if (eng::Random::Range(0, 2) == 0 && transform()->child_count() > 0) {
    eng::Transform* first = transform()->GetChild(0);
    eng::Vec3 s = first->local_scale();
    // Negating keeps the authored size: an x scale of 2 becomes -2.
    s.x = -s.x;
    first->set_local_scale(s);
  }
}

void ThieftBase::OnTriggerEnter(eng::Collider* other) {
  if (!other->game_object()->CompareTag("Bardak")) return;
  if (anim) anim->SetBool("Thief", true);
}
