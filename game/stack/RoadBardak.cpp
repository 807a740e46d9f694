// RoadBardak, RoadBardakSpawner: collecting road cups and scattering them.
#include "game/stack/RoadBardak.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "game/core/Common.h"
#include "game/services/SoundManager.h"

namespace {

// Passes waiting cups to the chain and scatters new ones around a spawner. Both trigger handlers
// react only to a tagged cup while they still have a child, switch their own box off so that one
// touch counts once, and hand child 0 to Common::OnAddGlass. The spawner makes its cups in a
// delayed call that Awake sets up.
void SetOwnBox(eng::Component* c, bool on) {
  if (auto* box = c->game_object()->GetComponent<eng::BoxCollider>()) box->set_enabled(on);
}

bool IsChainCup(eng::Collider* other) { return other->game_object()->CompareTag("Bardak"); }

}  // namespace

void RoadBardak::OnTriggerEnter(eng::Collider* other) {
  if (!IsChainCup(other) || transform()->child_count() == 0) return;
  SetOwnBox(this, false);
  eng::GameObject* cup = transform()->GetChild(0)->game_object();
  if (auto* box = cup->GetComponent<eng::BoxCollider>()) box->set_enabled(true);
  Common::OnAddGlass(cup);
  SoundManager::Play(RunnerSound::kCupCollected, true);
}

void RoadBardakSpawner::Awake() {
  Invoke("SpawnBardaks", kSpawnDelay, [this] { SpawnBardaks(); });
}

void RoadBardakSpawner::SpawnBardaks() {
  // The upper bound is left out, so n is 1 to 7.
  const int n = eng::Random::Range(1, 8);
  eng::GameObject* model = Common::OnGetBardak(1);
  if (!model) return;  // no road cup model for this recipe
  for (int i = 0; i < n; ++i)
    eng::Instantiate(model, RandomPos(), eng::Quat(1, 0, 0, 0), transform());
}

eng::Vec3 RoadBardakSpawner::RandomPos() const {
  const eng::Vec3 at = transform()->position();
  // The clamp comes after the draw: a spawner at x = 2 draws from 0 to 4, and every draw above 3
  // lands exactly on 3, so cups gather at the edge.
  const float x =
      std::clamp(eng::Random::Range(at.x - kSpreadX, at.x + kSpreadX), -kRoadEdge, kRoadEdge);
  const float z = eng::Random::Range(at.z - kSpreadZ, at.z + kSpreadZ);
  return eng::Vec3(x, 0.f, z);
}

void RoadBardakSpawner::OnTriggerEnter(eng::Collider* other) {
  if (!IsChainCup(other) || transform()->child_count() == 0) return;
  SetOwnBox(this, false);
  Common::OnAddGlass(transform()->GetChild(0)->game_object());
}
