// Destroy: figure and cup contacts of a hit volume.
#include "game/fruit/Destroy.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "game/core/Common.h"
#include "game/services/SoundManager.h"
#include "game/services/Vibrator.h"

void Destroy::SetOwnCollider(bool on) {
  if (auto* c = game_object()->GetComponent<eng::Collider>()) c->set_enabled(on);
}

void Destroy::BoxActiver() { SetOwnCollider(true); }

void Destroy::OnTriggerEnter(eng::Collider* other) {
  eng::GameObject* go = other->game_object();
  if (go->CompareTag("Idleing") || go->CompareTag("Running")) {
    eng::Destroy(go);
    // The splash is only looks, and the runner stops listening while disabled: the figure is
    // taken all the same.
    if (!Common::SpawnBlood.empty()) Common::SpawnBlood(go->transform()->position());
    // Without a listener the figure is still taken; nobody loses a heart.
    if (OnTakeDamage) OnTakeDamage();
    SetOwnCollider(false);
    Invoke("BoxActiver", sleepDuration, [this] { BoxActiver(); });
    return;
  }
  if (go->CompareTag("Bardak")) {
    eng::Transform* cup = go->transform();
    cup->SetParent(nullptr);
    if (Civ) {
      other->set_enabled(false);
      Common::OnGlassesJump(cup);
      Vibrator::Vibrate(100);
      return;
    }
    eng::Vec3 s = cup->local_scale();
    cup->set_local_scale(eng::Vec3(s.x, 0.1f, s.z));
    other->set_enabled(false);
    SetOwnCollider(false);
    // Booked before the hand-over, so a fault there cannot leave the volume off for good.
    Invoke("BoxActiver", sleepDuration, [this] { BoxActiver(); });
    Common::OnRemoveGlass(cup);
    SoundManager::Play(RunnerSound::kCupCrunch, true);
    Vibrator::Vibrate(100);
  }
}
