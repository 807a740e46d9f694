// yer_belli_eden: the marker's colour cycle and the cups that jump onto the tray.
#include "game/cafe/yer_belli_eden.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/cafe/cafe_links.h"
#include "game/cafe/character_mov.h"

// Runs two independent jobs: a per-frame colour blend of the marker, and a named coroutine that
// trigger entry starts and trigger exit stops. The blend keeps its state here, in colorIndex and
// t. The coroutine keeps its state in character_mov, so a barista who leaves and returns goes on
// with the capacity that was left.
void yer_belli_eden::Update() {
  if (myColor.empty()) return;
  const float f = eng::math::Clamp01(lerpTime * eng::Time::delta_time());
  if (eng::Renderer* marker = yerbelliedici.get()) {
    const std::shared_ptr<eng::Material> m = marker->material();
    m->set_color(eng::math::Lerp(m->color(), myColor[size_t(colorIndex)], f));
  }
  // t closes the same fraction of its gap as the colour does, so it measures how far the blend has
  // come. With lerpTime 2 at 60 frames per second f is 1/30, and t passes 0.9 after 68 frames,
  // about 1.1 s.
  t += (1.f - t) * f;
  if (t > 0.9f) {
    ++colorIndex;
    t = 0.f;
    if (colorIndex >= int(myColor.size())) colorIndex = 0;
  }
}

void yer_belli_eden::OnTriggerEnter(eng::Collider* other) {
  if (!other->game_object()->CompareTag("character")) return;
  StartCoroutine("BardaklarTepsiye", BardaklarTepsiye());
}

// This ends only the handing out of further cups; a jump already under way belongs to its tween.
void yer_belli_eden::OnTriggerExit(eng::Collider* other) {
  if (!other->game_object()->CompareTag("character")) return;
  StopCoroutine("BardaklarTepsiye");
}

eng::Routine yer_belli_eden::BardaklarTepsiye() {
  character_mov* barista = character_mov::instance;
  if (!barista) co_return;
  // Read once because the loop lowers TepsiKapasite as it goes. Testing i against the live value
  // would stop halfway: from 4, only two cups.
  const int k = barista->TepsiKapasite;
  for (int i = 0; i < k; ++i) {
    // The barista may have been destroyed during the wait, which clears instance.
    barista = character_mov::instance;
    if (!barista) co_return;
    // Null once all slots are taken; the pass then only waits and the capacity stays unchanged.
    eng::Transform* slot = barista->GetTepsiTransform();
    if (slot && DefBardak && Spawnpoint) {
      eng::GameObject* cup =
          eng::Instantiate(DefBardak.get(), Spawnpoint->position(), eng::Quat(1, 0, 0, 0), slot);
      eng::Transform* tr = cup->transform();
      eng::Handle<eng::Transform> held(tr);
      // The cup lands where the slot is now; it snaps into the slot at the end in case the
      // barista walked on meanwhile.
      eng::Tweens::Jump(tr, slot->position(), kJumpHeight, 1, kJumpTime).OnComplete([held] {
        if (held) held->set_local_position(eng::Vec3(0.f));
      });
      tr->set_local_rotation(eng::Quat(1, 0, 0, 0));
      // The push and the decrement belong together: TepsiBardakAzalma later recomputes the
      // capacity as stock minus SeldGlasses.size().
      barista->SeldGlasses.push_back(held);
      CafeSound(0);
      --barista->TepsiKapasite;
    }
    co_await eng::Seconds(kPass);
  }
}
