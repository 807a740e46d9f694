// Ramp: the jump of a grounded figure.
#include "game/fruit/Ramp.h"

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"

void Ramp::OnTriggerEnter(eng::Collider* other) {
  eng::GameObject* figure = other->game_object();
  if (!figure->CompareTag("Idleing") && !figure->CompareTag("Running")) return;
  eng::Transform* t = figure->transform();
  const eng::Vec3 p = t->local_position();
  // Exactly 0: a jump lands on its end value, so anything else is a figure still in the air.
  if (p.y != 0.f) return;
  eng::Tweens::LocalJump(t, eng::Vec3(p.x, 0.f, p.z), eng::Random::Range(kMinPower, kMaxPower), 1,
                         kJumpSeconds)
      .SetEase(ease);
}
