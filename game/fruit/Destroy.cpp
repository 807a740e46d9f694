// Destroy: figure and cup contacts of a hit volume.
#include "game/fruit/Destroy.h"

#include "engine/core/boundary.h"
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
    eng::Vec3 at = go->transform()->position();
    eng::Destroy(go);
    eng::Guarded("Destroy.SpawnBlood", [&] { Common::SpawnBlood(at); });
    // Without a listener the figure is still taken; nobody loses a heart.
    if (OnTakeDamage) eng::Guarded("Destroy.OnTakeDamage", [&] { OnTakeDamage(); });
    SetOwnCollider(false);
    Invoke("BoxActiver", sleepDuration, [this] { BoxActiver(); });
    return;
  }
  if (go->CompareTag("Bardak")) {
    eng::Transform* cup = go->transform();
    cup->SetParent(nullptr);
    if (Civ) {
      other->set_enabled(false);
      eng::Guarded("Destroy.OnGlassesJump", [&] { Common::OnGlassesJump(cup); });
      Vibrator::Vibrate(100);
      return;
    }
    eng::Vec3 s = cup->local_scale();
    cup->set_local_scale(eng::Vec3(s.x, 0.1f, s.z));
    other->set_enabled(false);
    SetOwnCollider(false);
    eng::Guarded("Destroy.OnRemoveGlass", [&] { Common::OnRemoveGlass(cup); });
    SoundManager::Play("Destroy.OnPlaySound", 21, true);
    Vibrator::Vibrate(100);
    Invoke("BoxActiver", sleepDuration, [this] { BoxActiver(); });
  }
}
