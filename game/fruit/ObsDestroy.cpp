// ObsDestroy: volume set-up and figure hits.
#include "game/fruit/ObsDestroy.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "game/core/Common.h"
#include "game/services/SoundManager.h"

void ObsDestroy::Awake() {
  if (auto* box = game_object()->GetComponent<eng::BoxCollider>()) box->set_is_trigger(true);
  if (auto* body = game_object()->GetComponent<eng::Rigidbody>()) {
    body->set_is_kinematic(true);
    body->set_use_gravity(false);
  }
}

void ObsDestroy::OnTriggerEnter(eng::Collider* other) {
  eng::GameObject* figure = other->game_object();
  if (!figure->CompareTag("Idleing") && !figure->CompareTag("Running")) return;
  // The splash is only looks, and the runner stops listening while disabled: the figure dies
  // all the same.
  if (!Common::SpawnBlood.empty()) Common::SpawnBlood(figure->transform()->position());
  eng::Destroy(figure);
  if (sleep || sleepTime == 0.f) return;
  sleep = true;
  Invoke("WakeUp", sleepTime, [this] { WakeUp(); });
  SoundManager::Play(RunnerSound::kJuicySquish, true);
}
