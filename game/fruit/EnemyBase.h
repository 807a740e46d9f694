// EnemyBase: the root of an enemy crowd on the crowd-stage road. Creates its enemies at start,
// charges the runner's figures from the first contact with the runner (once: its trigger stays
// off afterwards) and reports the crowd wiped out through the hub.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class EnemyBase : public eng::Component {
 public:
  int EnemyCount = 0;
  float DistanceFactor = 0.6f;
  float Radius = 2.4f;
  std::vector<eng::Handle<eng::GameObject>> Enemy;  // type 0 and type 1 templates
  eng::Handle<eng::Transform> enemy;                // the runner being fought
  bool attack = false;
  int randAttack = 0;
  int EnemyType = 0;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider* other) override;

  void EnemyDestroy();
  void FormatStickMan();
  // Enemy i's charge halts this far from its target: inner ring runs in, outer rings wait.
  static float StopDistance(int i);

 private:
  void SetAttacking(bool on);
  eng::Animator* AnimatorOf(eng::Transform* enemy_root) const;
};
