// CoffeStackController: steering, the chain follow, cups joining and leaving, the finishing run.
#include "game/stack/CoffeStackController.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/core/GameManager.h"
#include "game/core/SavedProgress.h"
#include "game/stack/Bardak.h"
#include "game/stack/StackFinish.h"

namespace {

// Keeps a per-frame share between 0 and 1. A slow frame of 0.1 seconds times 25 gives 2.5, which
// would carry a cup past its target; clamped to 1, it lands on it.
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

constexpr float kPulseScale = 1.5f;
constexpr float kPulseSeconds = 0.1f;
// Shorter than kPulseSeconds, so the next cup starts growing while the previous one is still
// growing and the pulses run together as a wave.
constexpr float kWaveStep = 0.05f;
constexpr float kJumpAhead = 2.f;
constexpr float kJumpSeconds = 0.5f;

}  // namespace

void CoffeStackController::Awake() {
  Setup();
  Common::OnAddGlass.Assign(this, &CoffeStackController::AddGlass);
  Common::OnRemoveGlass.Assign(this, &CoffeStackController::RemoveGlass);
  Common::OnGlassesJump.Assign(this, &CoffeStackController::GlassesJump);
  Common::OnChapterCompleted.Append(this, &CoffeStackController::StackFinish);
  Common::OnGetBardakSayisi.Assign(this, &CoffeStackController::BardakSayisi);
  // The shelf counts are read once here; GlassesGoToEnd adds to this copy and writes the whole
  // list back.
  Raftakiler = SavedProgress::ReadIntList(SavedProgress::kRaftakiler);
  SavedekiBardak = SavedProgress::ReadInt(SavedProgress::kSonSecilenRecipes);
}

void CoffeStackController::Setup() {
  if (!stackParent) return;
  // Cups held under the GameManager are moved first, so that the loop over stackParent's children
  // below takes them into the chain too.
  if (auto* manager = eng::FindObjectOfType<GameManager>()) {
    eng::Transform* held = manager->transform();
    while (held->child_count() > 0) held->GetChild(0)->SetParent(stackParent.get(), true);
  }
  // The anchor is never a cup: a chain the scene lists nothing in starts at stackParent.
  if (Glasses.empty()) Glasses.emplace_back(stackParent.get());
  eng::Transform* parent = stackParent.get();
  // The order of the children becomes the order of the chain, behind the entries already listed.
  for (int i = 0; i < parent->child_count(); ++i) {
    eng::Transform* cup = parent->GetChild(i);
    Glasses.emplace_back(cup);
    if (auto* box = cup->game_object()->GetComponent<eng::BoxCollider>()) box->set_enabled(true);
  }
}

void CoffeStackController::Update() {
  // Stops everything, not just steering: the forward run and the chain follow wait as well.
  if (Common::IgnoreImputs) return;
  MoveThePlayer();
}

void CoffeStackController::MoveThePlayer() {
  const float dt = eng::Time::delta_time();
  const eng::Vec2 pointer = eng::Input::pointer_position();
  const eng::Vec3 pointer3(pointer.x, pointer.y, 0.f);
  // A press only sets the point that drags are measured from, so touching down far from the last
  // touch does not make the stack jump sideways. The first press also starts the run.
  if (eng::Input::pointer_down()) {
    firstTouchPosition = pointer3;
    if (!gameStart && !gameFinished) gameStart = true;
  } else if (eng::Input::pointer_held() && !gameFinished) {
    curTouchPosition = pointer3;
    if (Center) {
      // Adds this frame's finger movement to the present x. With a multiplier of 0.01, a drag of
      // 30 pixels moves Center by 0.3, held between -Max and Max.
      const float x =
          std::clamp(Center->position().x +
                         (curTouchPosition.x - firstTouchPosition.x) * sensitivityMultiplier,
                     -Max, Max);
      const eng::Vec3 self = transform()->position();
      Center->set_position(eng::Vec3(x, self.y, self.z));
    }
    // Moves the reference point to the finger; otherwise the same distance would be added again in
    // every frame of the drag.
    firstTouchPosition = pointer3;
  }
  if (eng::Input::pointer_up()) firstTouchPosition = curTouchPosition = eng::Vec3(0.f);

  if (gameStart && !gameFinished && player)
    player->Translate(player->forward() * forwardSpeed * dt);
  // Runs before the start and after the finish too, so the chain keeps following while
  // GlassesGoToEnd moves Center.
  FollowChain(dt);
}

// Walks from the anchor outwards, moving each cup part of the way towards the one before it. At
// 0.02 seconds a frame a cup closes 0.2 of the sideways distance but 0.5 of the forward one, so
// turns ripple along the chain while the spacing holds.
void CoffeStackController::FollowChain(float dt) {
  const float side = Clamp01(dt * 10.f);
  const float ahead = Clamp01(dt * 25.f);
  for (size_t i = 1; i < Glasses.size(); ++i) {
    eng::Transform* entry = Glasses[i].get();
    if (!entry) {
      // A destroyed cup: dropped, and the entry that moves into its place waits a frame.
      Glasses.erase(Glasses.begin() + long(i));
      continue;
    }
    // The first cup is set exactly on El without easing, and the rest of the chain takes its place
    // from it.
    if (i == 1) {
      if (El) entry->set_position(El->position());
      continue;
    }
    // Entries from kMaxLinks on share one leader and gather in one place. Were kMaxLinks 10,
    // entries 10, 11 and 12 would all follow entry 9.
    eng::Transform* before = Glasses[std::min(i, size_t(kMaxLinks)) - 1].get();
    if (!before) continue;  // dropped when the walk reaches it
    const eng::Vec3 p = before->position();
    const eng::Vec3 at = entry->position();
    entry->set_position(
        eng::Vec3(at.x + (p.x - at.x) * side, 0.f, at.z + (p.z + kLinkGap - at.z) * ahead));
  }
}

// A new cup joins at the far end and keeps its present position; FollowChain then draws it into
// line over the next frames.
void CoffeStackController::AddGlass(eng::GameObject* go) {
  if (!go) return;
  go->transform()->SetParent(stackParent.get(), true);
  Glasses.emplace_back(go->transform());
  StartCoroutine("MakeItBigger", MakeItBigger());
}

eng::Routine CoffeStackController::MakeItBigger() {
  // The length is fixed at the start, so cups that join later are not part of this wave. With four
  // entries it pulses 3, 2 and 1, 0.05 seconds apart, and leaves the anchor alone.
  const int n = int(Glasses.size());
  for (int a = n - 1; a >= 1; --a) {
    // Cups may have left since the wave began: the wave runs over what is still there.
    if (a < int(Glasses.size()))
      if (eng::Transform* cup = Glasses[size_t(a)].get())
        eng::Tweens::Scale(cup, kPulseScale, kPulseSeconds).OnComplete([h = Glasses[size_t(a)]] {
          if (h) eng::Tweens::Scale(h.get(), 1.f, kPulseSeconds);
        });
    co_await eng::Seconds(kWaveStep);
  }
}

int CoffeStackController::IndexOfCup(const eng::Transform* tr) const {
  // A destroyed entry also reads as null, so a null argument would otherwise match it.
  if (!tr) return -1;
  // The search starts at 1, so the anchor is reported as not found and neither removal nor a jump
  // can take it out.
  for (size_t i = 1; i < Glasses.size(); ++i)
    if (Glasses[i].get() == tr) return int(i);
  return -1;
}

// Takes a live entry off the list and leaves the object itself alone. The index must be in range,
// and an empty entry stays where it is.
void CoffeStackController::Leave(int index) {
  if (Glasses.size() > 1 && Glasses[size_t(index)]) Glasses.erase(Glasses.begin() + index);
}

void CoffeStackController::RemoveGlass(eng::Transform* tr) {
  const int index = IndexOfCup(tr);
  if (index < 0) return;  // not in the chain (taken already, or never joined)
  Leave(index);
}

// Throws off the cup that was hit and all those after it in the chain, and changes the running
// speed to kKnockSpeed until the jump time has passed.
void CoffeStackController::GlassesJump(eng::Transform* tr) {
  const int index = IndexOfCup(tr);
  if (index < 0) return;
  forwardSpeed = kKnockSpeed;
  // The index stays still while the list shrinks: with six entries and index 3, the cups at 3, 4
  // and 5 leave in turn, each from place 3.
  while (int(Glasses.size()) > index) {
    eng::Transform* cup = Glasses[size_t(index)].get();
    // Leave ignores empty entries, so they are erased here; otherwise the list would stop
    // shrinking and the loop would never end.
    if (!cup) {
      Glasses.erase(Glasses.begin() + index);
      continue;
    }
    const eng::Vec3 at = cup->position();
    eng::Tweens::Jump(cup, eng::Vec3(at.x, 0.f, at.z + kJumpAhead), eng::Random::Range(2.f, 6.f), 1,
                      kJumpSeconds);
    // Once detached, the cup is no longer carried along by stackParent.
    cup->SetParent(nullptr, true);
    Leave(index);
  }
  Invoke("GlassesJump1", kJumpSeconds, [this] { GlassesJump1(); });
}

void CoffeStackController::GlassesJump1() { forwardSpeed = kRunSpeed; }

void CoffeStackController::StackFinish(ChapterInfo info) {
  if (info._chapterIndex != 3) return;
  // Ends steering and the player's forward run; from here GlassesGoToEnd does the moving.
  gameFinished = true;
  forwardSpeed = kFinishRunSpeed;
  finish_line_ = info._target;
  FinishLocation = (info._target ? info._target->position().z : 0.f) + kFinishRunLength;
  StartCoroutine("GlassesGoToEnd", GlassesGoToEnd());
}

// Counts and saves the cups, then runs Center to the finish and tells the finish object. Saving
// comes first, so leaving the game during the run loses no cups.
eng::Routine CoffeStackController::GlassesGoToEnd() {
  // A list stored short (an older save) gains the missing shelves as empty ones.
  if (Raftakiler.size() < size_t(kShelfKinds)) Raftakiler.resize(size_t(kShelfKinds), 0);
  int plain = 0;
  int complete = 0;
  // A stored recipe without a shelf (a damaged save) still lets the level finish: its cups are
  // counted on the result screen but put on no shelf.
  const size_t shelf = size_t(SavedekiBardak + 1);
  // Shelf 0 holds plain cups, so recipe 2 uses shelf 3. A stored -1 would land on shelf 0, which
  // is why the recipe is tested as well as the shelf.
  const bool shelf_known = SavedekiBardak >= 0 && shelf < Raftakiler.size();
  if (!shelf_known)
    eng::Log::Error("stored recipe " + std::to_string(SavedekiBardak) +
                    " has no shelf; its complete cups are not stored");
  for (size_t i = 1; i < Glasses.size(); ++i) {
    const Bardak* cup = Glasses[i] ? Glasses[i]->game_object()->GetComponent<Bardak>() : nullptr;
    // Of five cups with two complete and recipe 2 stored, shelf 0 gains three and shelf 3 gains
    // two.
    if (cup && cup->BardakDurumu == 1) {
      ++complete;
      if (shelf_known) ++Raftakiler[shelf];
    } else {
      ++plain;
      ++Raftakiler[0];
    }
  }
  SavedProgress::WriteIntList(SavedProgress::kRaftakiler, Raftakiler);
  SavedProgress::WriteInt(SavedProgress::kOyunOynadi, 1);
  // Set before the run, so BardakSayisi already has the final counts when the finish is told.
  finBars = FinishBarSayisi(plain, complete);

  // Ends once Center has passed FinishLocation, or at once if Center or the player is gone, so the
  // finish is still told.
  while (Center && player && !(Center->position().z > FinishLocation)) {
    const float dt = eng::Time::delta_time();
    Center->Translate(player->forward() * forwardSpeed * dt);
    const eng::Vec3 c = Center->position();
    // Eases x towards the middle of the road: at 2 with a share of 0.1, it becomes 1.8.
    Center->set_position(eng::Vec3(c.x + (0.f - c.x) * Clamp01(dt * finishSpeed), c.y, c.z));
    co_await eng::NextFrame();
  }

  ::StackFinish* finish =
      finish_line_ ? finish_line_->game_object()->GetComponent<::StackFinish>() : nullptr;
  // When the chapter gave no target, or the target has no such component, the scene is searched
  // for one.
  if (!finish) finish = eng::FindObjectOfType<::StackFinish>();
  if (finish) finish->KapiKapanma();
}

FinishBarSayisi CoffeStackController::BardakSayisi() { return finBars; }
