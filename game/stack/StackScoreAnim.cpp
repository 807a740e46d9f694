// StackScoreAnim: the board tipping over.
#include "game/stack/StackScoreAnim.h"

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "game/services/SoundManager.h"

// Tips the board on the first touch by a tagged cup or the hand, switching its box off first so
// the rest of the chain cannot restart the tween or the sound.
void StackScoreAnim::OnTriggerEnter(eng::Collider* other) {
  eng::GameObject* go = other->game_object();
  if (!go->CompareTag("Bardak") && !go->CompareTag("El")) return;
  if (auto* box = game_object()->GetComponent<eng::BoxCollider>()) box->set_enabled(false);
  SoundManager::Play(RunnerSound::kCupCollected, true);
  eng::Tweens::Rotate(transform(), kTipped, kTipSeconds);
}
