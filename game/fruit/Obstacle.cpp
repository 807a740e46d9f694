// Obstacle: start-up per kind, figure hits and the runner's exit.
#include "game/fruit/Obstacle.h"

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "game/core/Common.h"
#include "game/services/SoundManager.h"

namespace {
// Start prepares the obstacle by type, and the trigger handlers then destroy figures on entry and
// sometimes re-form the crowd when the runner leaves. This table is indexed by ObstacleType, so
// its order must follow the enum; the names double as animator parameters.
constexpr std::string_view kTypeNames[kObstacleTypeCount] = {"Static", "Drill",  "Pendulum",
                                                             "Squash", "Cotter", "Sümük"};
}  // namespace

// A value outside the enum falls back to "Static" instead of reading past the table.
std::string_view ObstacleTypeName(ObstacleType type) {
  const int i = int(type);
  return i >= 0 && i < kObstacleTypeCount ? kTypeNames[i] : kTypeNames[0];
}

void Obstacle::Start() {
  // A static obstacle keeps anim empty and plays no animation.
  if (type == ObstacleType::Static) return;
  if (type == ObstacleType::Drill) {
    auto* box = game_object()->GetComponent<eng::BoxCollider>();
    auto* filter = game_object()->GetComponent<eng::MeshFilter>();
    if (box && filter && filter->mesh) {
      // Size and centre both come from the mesh bounds, so the hit box covers the mesh even when
      // its pivot is off centre.
      box->set_size(filter->mesh->bounds().size);
      box->set_center(filter->mesh->bounds().center);
    }
  }
  // Half of the squash obstacles take the alternative pose; the rest keep the one from the scene.
  if (type == ObstacleType::Squash && eng::Random::Range(0, 2) == 0 && ObsBase) {
    ObsBase->set_rotation(eng::math::Euler(vec));
    ObsBase->set_local_position(PosVec);
  }
  anim = eng::Handle<eng::Animator>(game_object()->GetComponent<eng::Animator>());
  if (anim) anim->SetBool(ObstacleTypeName(type), true);
}

void Obstacle::OnTriggerEnter(eng::Collider* other) {
  eng::GameObject* figure = other->game_object();
  if (!figure->CompareTag("Running") && !figure->CompareTag("Idleing")) return;
  // The splash is only looks, and the runner stops listening while disabled: the figure dies
  // all the same.
  if (!Common::SpawnBlood.empty()) Common::SpawnBlood(figure->transform()->position());
  eng::Destroy(figure);
  // The figure is already destroyed here, so the throttle holds back only the sound.
  if (sleep || sleepDuration == 0.f) return;
  sleep = true;
  SoundManager::Play(RunnerSound::kJuicySquish, true);
  Invoke("WakeUp", kWakeDelay, [this] { WakeUp(); });
}

void Obstacle::OnTriggerExit(eng::Collider* other) {
  if (!other->game_object()->CompareTag("Player")) return;
  // One exit in ten re-forms the crowd.
  if (eng::Random::Range(0, 10) == 0) Common::FormatCount();
}
