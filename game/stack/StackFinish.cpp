// StackFinish: the finish line, the door and the call for the result screen.
#include "game/stack/StackFinish.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/core/Common.h"
#include "game/services/SoundManager.h"
#include "game/services/Vibrator.h"

// Runs the end of the road in two steps: a touch by a cup or the hand opens the door and raises
// the chapter event with this transform, and a later KapiKapanma closes the door and schedules the
// result screen. Both find the door anew through the parent's first child, and a null result just
// skips the animation.
eng::Animator* StackFinish::Door() const {
  eng::Transform* parent = transform()->parent();
  if (!parent || parent->child_count() == 0) return nullptr;
  return parent->GetChild(0)->game_object()->GetComponentInChildren<eng::Animator>();
}

void StackFinish::OnTriggerEnter(eng::Collider* other) {
  eng::GameObject* go = other->game_object();
  if (!go->CompareTag("Bardak") && !go->CompareTag("El")) return;
  // Off at once, so the cups behind the first cannot raise the chapter again.
  if (auto* box = game_object()->GetComponent<eng::BoxCollider>()) box->set_enabled(false);
  if (transform()->child_count() > 0) transform()->GetChild(0)->game_object()->SetActive(true);
  if (eng::Animator* door = Door()) door->SetBool("Open", true);
  Common::OnChapterCompleted(ChapterInfo(3, transform(), nullptr));
  Vibrator::Vibrate(100);
  SoundManager::Play(RunnerSound::kFinishCheer, true);
  SoundManager::Play(RunnerSound::kBoom, true);
}

void StackFinish::KapiKapanma() {
  if (eng::Animator* door = Door()) door->SetBool("Open", false);
  // Scheduled even when there is no door.
  Invoke("FinishUIOpen", kResultDelay, [this] { FinishUIOpen(); });
}

void StackFinish::FinishUIOpen() { Common::OnGecisUIOpen(kResultScreen); }
