// EnemyBase: spawning, formation, the charge and the survivor count.
#include "game/fruit/EnemyBase.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/core/Common.h"
#include "game/fruit/PlayerController.h"
#include "game/services/SoundManager.h"

// Rolls one of two enemy types, creates 5 to 12 copies of it and lays them out in a spiral.
// Contact with the player sets attack, and from then on Update moves the children each frame
// towards entries of the runner's Fruits, until that list is down to one entry. The type also
// decides where an animator is looked up: on the enemy's root for type 0, among its children
// otherwise. EnemyDestroy counts the deaths down and reports the last one.
eng::Animator* EnemyBase::AnimatorOf(eng::Transform* enemy_root) const {
  eng::GameObject* go = enemy_root->game_object();
  return EnemyType == 0 ? go->GetComponent<eng::Animator>()
                        : go->GetComponentInChildren<eng::Animator>();
}

void EnemyBase::Start() {
  EnemyType = eng::Random::Range(0, 2);
  int count = eng::Random::Range(5, 13);
  if (EnemyType >= int(Enemy.size()) || !Enemy[size_t(EnemyType)]) {
    eng::Log::Warning("EnemyBase: no enemy template of type " + std::to_string(EnemyType));
    return;
  }
  for (int n = 0; n < count; ++n) {
    eng::GameObject* copy = eng::Instantiate(Enemy[size_t(EnemyType)].get(), transform());
    if (auto* a = AnimatorOf(copy->transform()))
      a->SetFloat("CycleOffset", eng::Random::Range(0.f, 10.f));
    // Counted per copy made, because EnemyDestroy counts this same number down to zero.
    ++EnemyCount;
  }
  FormatStickMan();
}

void EnemyBase::FormatStickMan() {
  for (int i = 0; i < transform()->child_count(); ++i) {
    // The square root spaces the spiral evenly. With the default factors, child 0 stands in the
    // centre and child 4 at 0.6 * 2 = 1.2 from it, turned by 9.6 radians.
    float r = DistanceFactor * std::sqrt(float(i));
    float theta = Radius * float(i);
    eng::Transform* child = transform()->GetChild(i);
    eng::Tweens::LocalMove(child, eng::Vec3(r * std::cos(theta), 0.f, r * std::sin(theta)), 0.6f);
    eng::Tweens::Rotate(child, eng::Vec3(0.f, 180.f, 0.f), 0.6f);
  }
}

void EnemyBase::SetAttacking(bool on) {
  for (eng::Transform* child : transform()->children())
    if (auto* a = AnimatorOf(child)) a->SetBool("Attack", on);
}

void EnemyBase::OnTriggerEnter(eng::Collider* other) {
  if (!other->game_object()->CompareTag("Player")) return;
  if (auto* own = game_object()->GetComponent<eng::Collider>()) own->set_enabled(false);
  enemy = other->game_object()->transform();
  attack = true;
  SetAttacking(true);
}

// The index is the current child position, so when an enemy dies those behind it move up and may
// be allowed closer.
float EnemyBase::StopDistance(int i) {
  if (i <= 2) return 0.f;
  if (i <= 5) return 5.f;
  if (i <= 8) return 7.f;
  return 10.f;
}

void EnemyBase::Update() {
  if (!attack || transform()->child_count() < 2) return;
  auto* runner = enemy ? enemy->game_object()->GetComponent<PlayerController>() : nullptr;
  if (!runner) {
    attack = false;
    return;
  }
  float dt = eng::Time::delta_time();
  const auto& fruits = runner->Fruits;
  // Children may be destroyed while we walk them (figure contacts run in the physics step, not
  // here), so index rather than hold the list.
  for (int i = 0; i < transform()->child_count(); ++i) {
    // Entry 0 is not counted as a figure, so one entry left means the crowd is beaten. The check
    // also keeps index 1 valid below.
    if (fruits.size() <= 1) {
      attack = false;
      SoundManager::Play(RunnerSound::kFightDrums, false);
      SoundManager::Play(RunnerSound::kFightScuffle, false);
      SetAttacking(false);
      FormatStickMan();
      eng::Log::Info("Karakter Oldu");
      return;
    }
    randAttack = 1;
    if (eng::Time::frame_count() % 30 == 0) randAttack = eng::Random::Range(0, int(fruits.size()));
    const auto& target = fruits[size_t(randAttack)];
    // A destroyed figure leaves an empty handle until the runner sweeps its list.
    if (!target) continue;
    eng::Transform* self = transform()->GetChild(i);
    eng::Vec3 aim = target->position();
    self->LookAt(aim);
    eng::Log::Info("Savas");
    float d = glm::distance(self->position(), aim);
    // Closes a dt share of the gap: at 10 units and 0.02 s the step is 0.2, so the charge slows as
    // it nears.
    if (d >= StopDistance(i))
      self->set_position(glm::mix(self->position(), aim, std::clamp(dt, 0.f, 1.f)));
  }
}

void EnemyBase::EnemyDestroy() {
  EnemyCount -= 1;
  // Fires as the count reaches zero, so the crowd is reported once.
  if (EnemyCount != 0) return;
  if (auto* own = game_object()->GetComponent<eng::Collider>()) own->set_enabled(false);
  Common::OnEnemyDestroyed();
}
