// PlayerController: the runner of the first chapter. Stage 0 walks the seed figure while the
// finger is down; stage 1 is the crowd that the seed figure bursts into, steered sideways, grown
// by count gates, thinned by enemies and obstacles, and marched into the blender at the end.
// Figures destroyed elsewhere stay as empty handles in Fruits until one of the purges here.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/time/sequence.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/core/Common.h"
#include "game/core/GateInfo.h"

class PlayerController : public eng::Component {
 public:
  static constexpr int kMaxFigures = 250;  // shown count that growth never passes
  static constexpr int kMaxEmojis = 4;
  static constexpr float kFightTimeout = 14.f;

  std::vector<eng::Handle<eng::Transform>> Fruits;        // entry 0: the seed figure
  std::vector<eng::Handle<eng::GameObject>> SpawnFruits;  // indexed by the Fruits enum
  eng::Handle<eng::Transform> fruitsParent;
  eng::Handle<eng::Transform> Center;
  eng::Handle<eng::Transform> player;
  float countSpeed = 0.3f;
  float sidewaySpeed = 10.f;
  float forwardSpeed = 0.f;
  float attackSpeed = 2.f;
  eng::Handle<eng::CapsuleCollider> capsule;
  float DistanceFactor = 0.3f;
  float Radius = 2.4f;
  bool moveSingle = false;
  bool acceptMoving = true;
  int chapterIndex = 0;
  eng::Handle<eng::GameObject> blood;
  eng::Handle<eng::GameObject> blood2;
  eng::Easing ease;
  eng::Easing ScaleEase;
  int sizeValue = 1;
  eng::Handle<eng::Animator> anim;
  bool attack = false;
  eng::Handle<eng::Transform> enemy;
  int randAttack = 0;
  bool formatting = false;
  bool formatEndAttacking = false;
  float attackTime = 0.f;
  eng::Handle<eng::GameObject> MeyvisPart;
  std::vector<eng::Handle<eng::GameObject>> Emojiler;
  int EmojiCount = 0;
  int SeciliEmoji = 0;
  float Max = 3.f;
  eng::Handle<eng::TextMesh> CountText;
  eng::Vec3 firstTouchPosition{0.f};
  eng::Vec3 curTouchPosition{0.f};
  float sensitivityMultiplier = 0.01f;
  float finalTouchX = 0.f;

  void Start() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider* other) override;

  void FormatStickMan();
  void SpawnBlood(eng::Vec3 position);
  void SeedGateInfo(::SeedGateInfo info);
  void CoundGateInfo(CountGateInfo info);
  void EnemyDestroyed();
  void ChapterComplete(ChapterInfo info);
  void ReloadProperties();
  void OnBoomAnimComplete();
  void EmojiReload();
  void GrowFruits(int count, int fruit);
  eng::Vec3 PlayerPosition();
  void MoveThePlayer();

 private:
  void StartDelayed();
  void RefreshCount();
  void FightStep(float dt);
  void Lose();
  // Copies SpawnFruits[fruit] into the crowd, running, with a CycleOffset drawn from [lo, hi].
  eng::Transform* SpawnFigure(int fruit, float cycle_lo, float cycle_hi);
  eng::Routine FruitPar();

  // The latest fight look-at of each figure, by object id. A new one replaces the old: tweens
  // update in creation order, so the newest one's rotation wins every frame anyway, and keeping
  // a second's worth of them alive per figure (15,000 in a big fight) only costs time.
  std::unordered_map<uint64_t, eng::TweenHandle> fight_turns_;
};
