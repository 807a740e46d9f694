// PlayerController: running, steering, gates, the boom, formation, fights and the march.
#include "game/fruit/PlayerController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/core/Fruits.h"
#include "game/core/SavedProgress.h"
#include "game/services/SoundManager.h"

namespace {

// Drives the runner through two stages held in chapterIndex. In stage 0 it steers and collects
// pieces; the "Chapter_1" finish starts the boom, which turns the body's parts into figures in
// Fruits and opens stage 1, where gates add figures and fights and obstacles take them. Entry 0 of
// Fruits is not counted as a figure. Figures are destroyed by other components, so handles in the
// list go empty and are swept out here. Update runs either a fight step or normal steering, while
// hub events bring in the gates, the won fight and the final march.
eng::Animator* AnimatorOf(eng::Transform* t) {
  return t ? t->game_object()->GetComponent<eng::Animator>() : nullptr;
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

void PlayerController::Start() {
  Common::FormatCount.Assign(this, &PlayerController::FormatStickMan);
  Common::SpawnBlood.Assign(this, &PlayerController::SpawnBlood);
  Common::GetSGateInfo.Assign(this, &PlayerController::SeedGateInfo);
  Common::GetCountGateInfo.Assign(this, &PlayerController::CoundGateInfo);
  Common::OnEnemyDestroyed.Assign(this, &PlayerController::EnemyDestroyed);
  Common::OnChapterCompleted.Append(this, &PlayerController::ChapterComplete);
  Common::OnReloadProperties.Append(this, &PlayerController::ReloadProperties);

  anim = game_object()->GetComponent<eng::Animator>();
  ReloadProperties();
  Invoke("StartDelayed", 0.1f, [this] { StartDelayed(); });
}

// Empties these hub slots while the runner is disabled, which is why hazards test SpawnBlood
// before calling it.
void PlayerController::OnDisable() {
  Common::FormatCount.Clear();
  Common::SpawnBlood.Clear();
  Common::GetSGateInfo.Clear();
  Common::GetCountGateInfo.Clear();
}

void PlayerController::StartDelayed() { acceptMoving = true; }

void PlayerController::ReloadProperties() {
  SeciliEmoji = SavedProgress::ReadInt(SavedProgress::kSonSecilenEmojis);
}

void PlayerController::RefreshCount() {
  // Entry 0 is left out of the shown number: 13 entries read "12".
  if (CountText) CountText->text = std::to_string(int(Fruits.size()) - 1);
}

void PlayerController::Update() {
  if (!acceptMoving || !Common::GameIsStarted) return;
  float dt = eng::Time::delta_time();
  // A fight replaces steering altogether: forward running and touch input wait until attack is
  // cleared.
  if (attack) {
    FightStep(dt);
    return;
  }
  MoveThePlayer();
  // Only stage 1 can be lost this way. OnBoomAnimComplete sets the stage and fills the list in one
  // call, so this test does not run in between. Destroyed figures still count towards the size
  // until they are swept out.
  if (eng::Time::frame_count() % 3 == 0 && chapterIndex == 1 && Fruits.size() <= 1) {
    acceptMoving = false;
    SoundManager::Play(RunnerSound::kCrowdLost, true);
    SoundManager::Play(RunnerSound::kCrowdMusic, false);
    Common::OnGecisUIOpen(3);
  }
}

void PlayerController::MoveThePlayer() {
  float dt = eng::Time::delta_time();
  if (player) player->Translate(player->forward() * forwardSpeed * dt);

  eng::Vec2 pointer = eng::Input::pointer_position();
  eng::Vec3 pointer3(pointer.x, pointer.y, 0.f);
  if (eng::Input::pointer_down()) firstTouchPosition = pointer3;
  if (eng::Input::pointer_held()) {
    curTouchPosition = pointer3;
    if (Center) {
      eng::Vec3 c = Center->position();
      // The drag since the last held frame, scaled and added to the current x, gives the target,
      // kept within Max on either side.
      finalTouchX = std::clamp(
          c.x + (curTouchPosition.x - firstTouchPosition.x) * sensitivityMultiplier, -Max, Max);
      eng::Vec3 self = transform()->position();
      // Moves Center a share of the way each frame: with sidewaySpeed at 10 and a 0.02 s frame,
      // 0.2 of the gap. Its y and z are drawn towards the runner's at the same rate.
      Center->set_position(
          glm::mix(c, eng::Vec3(finalTouchX, self.y, self.z), Clamp01(dt * sidewaySpeed)));
    }
    // Moved up each held frame, so the next drag is measured from here and not from where the
    // finger first landed.
    firstTouchPosition = pointer3;
    // A latch: this block runs once per press, and the release below re-arms it.
    if (!moveSingle) {
      moveSingle = true;
      forwardSpeed = 9.f;
      if (chapterIndex == 0) {
        for (auto& entry : Fruits) {
          if (!entry) {
            RefreshCount();
            continue;
          }
          eng::GameObject* go = entry->game_object();
          if (!go->CompareTag("Running")) {
            if (auto* a = go->GetComponent<eng::Animator>()) a->SetBool("Run", true);
            go->set_tag("Running");
          }
        }
      }
    }
    // Walks backwards so that an erase does not shift entries still to be visited.
    for (size_t i = Fruits.size(); i-- > 0;)
      if (!Fruits[i]) {
        Fruits.erase(Fruits.begin() + long(i));
        RefreshCount();
      }
  }
  if (eng::Input::pointer_up()) {
    firstTouchPosition = curTouchPosition = eng::Vec3(0.f);
    if (moveSingle) {
      moveSingle = false;
      // Releasing the finger stops the runner only in stage 0; later the crowd keeps running.
      if (chapterIndex == 0) {
        forwardSpeed = 0.f;
        if (!Fruits.empty() && Fruits[0]) {
          if (auto* a = AnimatorOf(Fruits[0].get())) a->SetBool("Run", false);
          Fruits[0]->game_object()->set_tag("Idleing");
        }
      }
    }
  }
}

void PlayerController::OnTriggerEnter(eng::Collider* other) {
  eng::GameObject* go = other->game_object();
  if (go->CompareTag("Fruit")) {
    if (MeyvisPart)
      eng::Instantiate(MeyvisPart.get(), transform()->position(), eng::Quat(1, 0, 0, 0));
    const std::string& name = go->name();
    int part = 0;
    std::string kind_name = name;
    // A trailing digit is the part and the rest is the kind, so a name ending in 2 gives part 2.
    // Without a digit the part stays 0 and the whole name is the kind.
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) {
      part = name.back() - '0';
      kind_name.pop_back();
    }
    ::Fruits kind = FruitsFromName(kind_name);
    // After the "Chapter_1" finish the body no longer listens: the piece is still collected,
    // and changes nothing.
    if (!Common::ChangeBodyMesh.empty()) Common::ChangeBodyMesh(part, kind);
    go->SetActive(false);
    SoundManager::Play(
        eng::Random::Range(0, 2) == 0 ? RunnerSound::kPickupPop : RunnerSound::kPickupPopHigh,
        true);
  }
  if (go->CompareTag("Finish") && go->name() == "Chapter_1") {
    eng::Transform* volume = go->transform();
    if (volume->child_count() > 0) volume->GetChild(0)->game_object()->SetActive(true);
    // The finish volume goes off at once so that the boom cannot be started twice.
    other->set_enabled(false);
    if (anim) anim->SetTrigger("Boom");
    if (capsule) capsule->set_radius(1.f);
    transform()->set_local_scale(eng::Vec3(1.f));
    Common::OnChapterCompleted(ChapterInfo(0, nullptr, nullptr));
    Invoke("OnBoomAnimComplete", 0.5f, [this] { OnBoomAnimComplete(); });
    // Movement stays off until OnBoomAnimComplete turns it on again half a second later.
    acceptMoving = false;
    SoundManager::Play(RunnerSound::kBoom, true);
  }
  if (go->CompareTag("Enemy")) {
    // The touched object is taken as the root of the enemy crowd: FightStep counts its children
    // and aims at them.
    enemy = go->transform();
    attack = true;
    attackTime = 0.f;
    Common::OnCameraUpdate(3);
    SoundManager::Play(RunnerSound::kFightDrums, true);
    SoundManager::Play(RunnerSound::kFightScuffle, true);
    SoundManager::Play(RunnerSound::kCrowdMusic, false);
  }
}

// Adds one running figure to Fruits and returns it. Null means that the kind has no template or
// there is no parent; nothing was added then, and callers stop their loop. The count text is left
// to the caller.
eng::Transform* PlayerController::SpawnFigure(int fruit, float cycle_lo, float cycle_hi) {
  if (fruit < 0 || fruit >= int(SpawnFruits.size()) || !SpawnFruits[size_t(fruit)] ||
      !fruitsParent) {
    eng::Log::Warning("PlayerController: no crowd template for fruit " + std::to_string(fruit));
    return nullptr;
  }
  eng::GameObject* tmpl = SpawnFruits[size_t(fruit)].get();
  eng::GameObject* copy =
      eng::Instantiate(tmpl, PlayerPosition(), fruitsParent->local_rotation(), fruitsParent.get());
  Fruits.emplace_back(copy->transform());
  copy->set_name(tmpl->name());
  if (auto* a = copy->GetComponent<eng::Animator>()) {
    a->SetBool("Run", true);
    a->SetFloat("CycleOffset", eng::Random::Range(cycle_lo, cycle_hi));
  }
  return copy->transform();
}

void PlayerController::OnBoomAnimComplete() {
  chapterIndex = 1;
  forwardSpeed = 10.f;
  const std::vector<int> parts = Common::GetPartInfo();
  for (int k = 0; k < 3; ++k) {
    int kind = k < int(parts.size()) ? parts[size_t(k)] : -1;
    // A kind of -1 marks an empty part. Each filled part yields sizeValue figures, so two parts at
    // sizeValue 4 give 8.
    if (kind != -1)
      for (int n = 0; n < sizeValue; ++n) {
        eng::Transform* figure = SpawnFigure(kind, 0.5f, 10.f);
        if (!figure) break;
        RefreshCount();
        SpawnBlood(figure->position());
      }
    SoundManager::Play(RunnerSound::kJuicySquish, true);
  }
  for (auto& entry : Fruits)
    if (entry)
      eng::Tweens::LocalJump(entry.get(), entry->local_position(), eng::Random::Range(1.f, 6.f), 1,
                             0.5f);
  // Waits as long as the hops last, so that the formation moves do not compete with them for the
  // position.
  Invoke("FormatStickMan", 0.5f, [this] { FormatStickMan(); });
  if (transform()->child_count() > 0) transform()->GetChild(0)->game_object()->SetActive(false);
  Common::OnCameraUpdate(0);
  acceptMoving = true;
  if (CountText) {
    if (eng::Transform* p = CountText->transform()->parent()) p->game_object()->SetActive(true);
  }
  SoundManager::Play(RunnerSound::kCrowdMusic, true);
}

eng::Vec3 PlayerController::PlayerPosition() {
  glm::vec3 s = eng::Random::InsideUnitSphere();
  eng::Vec3 c = Center ? Center->position() : transform()->position();
  // x and z stay within 2 units of Center, while the height is drawn separately from 0 to 5.
  return eng::Vec3(c.x + 2.f * s.x, eng::Random::Range(0.f, 5.f), c.z + 2.f * s.z);
}

// Sends the figures to their places in a spiral and drops empty handles on the way. Entry 0 is
// never moved.
void PlayerController::FormatStickMan() {
  if (!formatting) {
    formatting = true;
    for (int pass = 0; pass < 2; ++pass)
      for (size_t i = Fruits.size(); i-- > 1;) {
        if (!Fruits[i]) {
          Fruits.erase(Fruits.begin() + long(i));
          RefreshCount();
          continue;
        }
        // Counted from the end of the list, so the last figure has n = 1 and the fourth from the
        // end, n = 4, stands twice as far out. After an erase the next figure gets the same n,
        // which leaves no hole.
        float n = float(Fruits.size() - i);
        float r = DistanceFactor * std::sqrt(n);
        float theta = Radius * n;
        eng::Transform* t = Fruits[i].get();
        eng::Tweens::LocalMove(t, eng::Vec3(r * std::cos(theta), 0.f, r * std::sin(theta)),
                               countSpeed)
            .SetEase(ease);
        // Fighting turns the figures towards their targets; the first formation after a won fight
        // turns them back to zero rotation.
        if (formatEndAttacking) eng::Tweens::Rotate(t, eng::Vec3(0.f), 1.f);
      }
    formatting = false;
  }
  formatEndAttacking = false;
}

void PlayerController::GrowFruits(int count, int fruit) {
  SoundManager::Play(RunnerSound::kFruitGrows, true);
  for (int n = 0; n < count; ++n) {
    // The size includes entry 0, so growth stops at kMaxFigures figures besides it; the rest of
    // the count is dropped.
    if (int(Fruits.size()) > kMaxFigures) continue;
    if (!SpawnFigure(fruit, 0.5f, 2.f)) break;
  }
  RefreshCount();
  FormatStickMan();
}

void PlayerController::SeedGateInfo(::SeedGateInfo info) {
  if (anim) anim->SetTrigger("Size");
  eng::Transform* parent = transform()->parent();
  float a = parent ? parent->local_scale().x : 1.f;
  bool positive = info.name == "positive";
  SoundManager::Play(positive ? RunnerSound::kSeedGateGrows : RunnerSound::kSeedGateShrinks, true);
  int s = positive ? 1 : -1;
  // This sets how many figures each body part yields at the boom; it never falls below 1.
  sizeValue = std::clamp(sizeValue + s * info.value, 1, 100);
  for (int n = 0; n < info.value; ++n) {
    Common::OnCameraUpdate(s);
    // The running scale is kept in a local because the tween has not yet moved the parent when the
    // next step is worked out. A positive gate of value 3, starting at scale 1 and speed 10, ends
    // at 1.6 and 11.2.
    a = std::clamp(a + 0.2f * float(s), 1.f, 3.f);
    if (parent) eng::Tweens::Scale(parent, eng::Vec3(a), 0.1f).SetEase(ScaleEase);
    forwardSpeed = std::clamp(forwardSpeed + 0.4f * float(s), 10.f, 15.f);
  }
}

void PlayerController::CoundGateInfo(CountGateInfo info) {
  if (info.multipy) {
    if (info.value == 1) return;
    // Only the difference is added: with 10 entries, X3 adds 10 * 2 = 20 figures of the gate's
    // fruit. X1 returned above, so it neither plays the growth sound nor re-forms the crowd.
    GrowFruits(int(Fruits.size()) * (info.value - 1), info.fruit);
  } else {
    GrowFruits(info.value, info.fruit);
  }
}

void PlayerController::FightStep(float dt) {
  // There is no increment after an erase, because the next figure slides into the same index.
  for (size_t i = 1; i < Fruits.size();) {
    if (!Fruits[i]) {
      Fruits.erase(Fruits.begin() + long(i));
      RefreshCount();
      continue;
    }
    eng::Transform* figure = Fruits[i].get();
    if (enemy && enemy->child_count() > 0) {
      // Index 1 is the usual target and every 15th frame draws a random one. The index is used
      // only when more than two enemies remain, so 1 is valid there.
      randAttack = 1;
      if (eng::Time::frame_count() % 15 == 0)
        randAttack = eng::Random::Range(0, enemy->child_count());
      float d = glm::distance(enemy->position(), figure->position());
      if (enemy->child_count() > 2 && d < 5.f) {
        eng::Vec3 aim = enemy->GetChild(randAttack)->position();
        const eng::ObjectId id = figure->id();
        // One turn is kept per figure. A new one starts each frame and lasts a second, so the old
        // one must be killed or they would pile up on the figure. Index and generation together
        // make the key, so a reused index does not pick up another figure's turn.
        eng::TweenHandle& turn = fight_turns_[uint64_t(id.index) << 32 | id.generation];
        turn.Kill();
        turn = eng::Tweens::LookAt(figure, aim, 1.f);
        eng::Vec3 p = figure->position();
        // Keeps the figure's own height and closes a dt share of the distance on the ground.
        figure->set_position(glm::mix(p, eng::Vec3(aim.x, p.y, aim.z), Clamp01(dt)));
        // About one chance in a hundred per figure and frame. Once kMaxEmojis is reached, a 1.5 s
        // timer resets the count; IsInvoking keeps it from being booked again while it is pending.
        if (eng::Random::Range(0.f, 1.f) < 0.01f) {
          if (EmojiCount < kMaxEmojis) {
            int j = eng::Random::Range(0, int(Fruits.size()));
            if (SeciliEmoji >= 0 && SeciliEmoji < int(Emojiler.size()) &&
                Emojiler[size_t(SeciliEmoji)] && Fruits[size_t(j)])
              eng::Instantiate(Emojiler[size_t(SeciliEmoji)].get(),
                               Fruits[size_t(j)]->position() + eng::Vec3(0, 1, 0),
                               eng::Quat(1, 0, 0, 0));
            ++EmojiCount;
          } else if (!IsInvoking()) {
            Invoke("EmojiReload", 1.5f, [this] { EmojiReload(); });
          }
        }
      }
    }
    ++i;
  }
  if (Fruits.size() < 2 || attackTime > kFightTimeout) Lose();
  if (fruitsParent && player) fruitsParent->Translate(player->forward() * dt);
  if (Center) {
    eng::Vec3 c = Center->position();
    // Draws the crowd's centre back to the middle of the road during the fight.
    c.x = glm::mix(c.x, 0.f, Clamp01(dt * attackSpeed));
    Center->set_position(c);
  }
  attackTime += dt;
}

void PlayerController::Lose() {
  eng::Log::Info("PlayerLose");
  SoundManager::Play(RunnerSound::kFightDrums, false);
  SoundManager::Play(RunnerSound::kFightScuffle, false);
  SoundManager::Play(RunnerSound::kCrowdMusic, false);
  SoundManager::Play(RunnerSound::kJuicySquish, true);
  attack = false;
  // With both flags down Update returns at once, so the loss is not reported again every frame.
  acceptMoving = false;
  Common::OnGecisUIOpen(3);
}

void PlayerController::EmojiReload() { EmojiCount = 0; }

void PlayerController::EnemyDestroyed() {
  fight_turns_.clear();  // the last turns finish by themselves
  // Must be set before FormatStickMan, which reads it to turn the figures back and then clears it.
  formatEndAttacking = true;
  attack = false;
  FormatStickMan();
  Common::OnCameraUpdate(0);
  SoundManager::Play(RunnerSound::kFightDrums, false);
  SoundManager::Play(RunnerSound::kFightScuffle, false);
  SoundManager::Play(RunnerSound::kCrowdMusic, true);
  // FightStep pushed the figures' parent forward during the fight; this brings it back.
  StartCoroutine("FruitPar", FruitPar());
}

eng::Routine PlayerController::FruitPar() {
  if (!fruitsParent) co_return;
  float z = fruitsParent->local_position().z;
  for (;;) {
    if (!fruitsParent) co_return;
    if (fruitsParent->local_position().z >= 0.f) {
      // A fixed step per frame, whatever the frame time. From 0.25 it goes to 0.15, 0.05 and
      // -0.05, and the next round snaps to exactly zero.
      z -= 0.1f;
      fruitsParent->set_local_position(eng::Vec3(0.f, 0.f, z));
      co_await eng::EndOfFrame{};
    } else {
      fruitsParent->set_local_position(eng::Vec3(0.f));
      co_return;
    }
  }
}

void PlayerController::ChapterComplete(ChapterInfo info) {
  // Index 0 is the boom's own announcement, sent from OnTriggerEnter; only index 1 starts the
  // march.
  if (info._chapterIndex != 1) return;
  acceptMoving = false;
  if (!info._target) {
    eng::Log::Warning("PlayerController: chapter 1 completed without a blender to march into");
    return;
  }
  eng::Vec3 target = info._target->position();
  float d = 5.f;
  for (auto& entry : Fruits) {
    if (!entry) continue;
    if (auto* a = AnimatorOf(entry.get())) a->SetBool("Run", true);
    // Each figure marches 0.05 s shorter than the one before: 4.95, 4.90 and so on, down to 1 s
    // from about the 80th. The crowd therefore arrives strung out.
    d = std::clamp(d - 0.05f, 1.f, 5.f);
    eng::Tweens::Move(entry.get(), target, d);
    eng::Tweens::LookAt(entry.get(), target, 1.f);
  }
}

void PlayerController::SpawnBlood(eng::Vec3 position) {
  // Two calls in three show nothing; the third picks either effect with even odds.
  if (eng::Random::Range(0, 3) != 0) return;
  const auto& fx = eng::Random::Range(0, 2) == 0 ? blood : blood2;
  if (fx) eng::Instantiate(fx.get(), position, eng::Quat(1, 0, 0, 0));
}
