// CoffeStackController: the stack chapter's runner. It walks forward by itself once the player
// presses, is steered sideways by dragging, and pushes the chain of cups (Glasses) in front of
// it. Road cups join the chain (AddGlass), hazards and thieves take cups out (RemoveGlass,
// GlassesJump), and at the finish line it counts the cups onto the stored shelves and runs the
// chain through the door.
//
// Chain layout: entry 0 is an anchor that is never moved, counted or removed: the first entry the
// scene lists in Glasses, or stackParent itself when the scene lists none. Entry 1 sits at the
// hand El; every further entry trails 1.2 units in front (+z) of the entry before it, at height
// 0. Entries from index 100 on all trail entry 99, so the chain has at most 100 distinct links.
// The chain's cup count is its entry count minus one.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/time/sequence.h"
#include "game/core/Common.h"
#include "game/core/FinishBarSayisi.h"

class CoffeStackController : public eng::Component {
 public:
  // Scene data.
  std::vector<eng::Handle<eng::Transform>> Glasses;  // the chain (see above)
  eng::Handle<eng::Transform> Center;       // steering point; moved forward in the finishing run
  eng::Handle<eng::Transform> player;       // the runner root that walks along its forward
  eng::Handle<eng::Transform> stackParent;  // parent of every cup in the chain
  eng::Handle<eng::Transform> El;           // the hand: chain entry 1 sits at it
  float forwardSpeed = 9.f;                 // units per second
  float finishSpeed = 2.f;  // rate of pulling the chain back to x = 0 in the finishing run
  float Max = 3.f;          // steering limit either side of x = 0
  float sensitivityMultiplier = 0.01f;  // world units per screen pixel of drag

  // Run state.
  bool gameStart = false;
  bool gameFinished = false;
  eng::Vec3 firstTouchPosition{0.f};
  eng::Vec3 curTouchPosition{0.f};
  float FinishLocation = 0.f;
  std::vector<int> Raftakiler;  // stored shelf counts: plain, recipe 0, 1, 2
  int SavedekiBardak = 0;       // the chosen recipe
  FinishBarSayisi finBars;

  void Awake() override;
  void Update() override;

  void AddGlass(eng::GameObject* go);
  void RemoveGlass(eng::Transform* tr);
  void GlassesJump(eng::Transform* tr);
  void GlassesJump1();
  void StackFinish(ChapterInfo info);
  FinishBarSayisi BardakSayisi();

  eng::Routine MakeItBigger();
  eng::Routine GlassesGoToEnd();

  static constexpr float kLinkGap = 1.2f;
  static constexpr int kMaxLinks = 100;
  static constexpr float kKnockSpeed = 5.f;
  static constexpr float kRunSpeed = 9.f;
  static constexpr float kFinishRunSpeed = 15.f;
  static constexpr float kFinishRunLength = 30.f;
  static constexpr int kShelfKinds = 4;  // plain cups plus three recipes

 private:
  void Setup();
  void MoveThePlayer();
  void FollowChain(float dt);
  // The index of tr among the cups (entry 1 on), or -1.
  int IndexOfCup(const eng::Transform* tr) const;
  void Leave(int index);

  eng::Handle<eng::Transform> finish_line_;  // the finish line that raised chapter 3
};
