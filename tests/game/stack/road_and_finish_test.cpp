// Road cups, the spawner, thieves, boards and the finish line: what each takes from or adds to
// the chain, and that each acts once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/scene/scene_manager.h"
#include "game/stack/GlassThief.h"
#include "game/stack/RoadBardak.h"
#include "game/stack/StackFinish.h"
#include "game/stack/StackScoreAnim.h"
#include "tests/game/stack/stack_fixture.h"

namespace {

using eng::Vec3;

// Road pieces are built by hand, cups are moved into their triggers, and the hub records the
// Common events that come out. No stack controller exists in these tests, so nothing reacts to
// those events: a piece that must act once has to stop itself, usually by switching off its
// collider. Contacts need frames to arrive, so each move is followed by a few of them before
// anything is checked.
class RoadPieces : public stack_test::StackTest {
 protected:
  // The hub starts listening before a piece is made, so no event can slip by uncounted.
  void SetUp() override {
    StackTest::SetUp();
    hub.Listen(Common::OnAddGlass);
    hub.Listen(Common::OnRemoveGlass);
    hub.Listen(Common::OnChapterCompleted);
    hub.Listen(Common::OnGecisUIOpen);
  }
  eng::BoxCollider* Trigger(eng::GameObject* go, const Vec3& size) {
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->set_is_trigger(true);
    box->set_size(size);
    return box;
  }
  // A road cup at z: a root with the trigger, its cup (collider off) as child 0.
  RoadBardak* RoadCup(float z) {
    eng::GameObject* root = scene->CreateObject("RoadCup");
    root->transform()->set_position(Vec3(0, 0, z));
    Trigger(root, Vec3(1.f));
    Cup(0, Vec3(0, 0, z), false)->transform()->SetParent(root->transform());
    // Added last, when the trigger and child 0 are already there for it to use.
    return root->AddComponent<RoadBardak>();
  }
  void MoveTo(Bardak* b, float z) { b->transform()->set_position(Vec3(0, 0, z)); }
};

TEST_F(RoadPieces, RoadCupIsCollectedOnceAndThenCollectsItself) {
  RoadBardak* first = RoadCup(10.f);
  RoadBardak* second = RoadCup(20.f);
  eng::GameObject* inner = first->transform()->GetChild(0)->game_object();
  Bardak* a = Cup(0, Vec3(0, 0, 0));
  Bardak* b = Cup(0, Vec3(0, 0, 0));
  // Both cups enter in the same step, so the road cup is touched twice before a frame has passed;
  // it must still announce itself once.
  MoveTo(a, 10.f);
  MoveTo(b, 10.f);  // two chain cups at once
  Frames(3);
  ASSERT_EQ(hub.Of(Common::OnAddGlass), std::vector<eng::GameObject*>{inner});
  // Collection swaps the colliders: the cup's goes on so that it can touch the next road cup, and
  // the root's goes off so that it cannot be collected again.
  EXPECT_TRUE(inner->GetComponent<eng::BoxCollider>()->enabled());
  EXPECT_FALSE(first->game_object()->GetComponent<eng::BoxCollider>()->enabled());
  // Leaving and coming back would be a fresh contact if the root's trigger were still on.
  MoveTo(a, 0.f);
  Frames(2);
  MoveTo(a, 10.f);
  Frames(2);
  EXPECT_EQ(hub.Count(Common::OnAddGlass), 1);
  EXPECT_EQ(Played(RunnerSound::kCupCollected), 1);

  // The collected cup collects the next road cup it touches.
  inner->transform()->SetParent(nullptr);
  // World z = 20 puts the freed cup on the second road cup. No other cup goes there, so the new
  // event can only be its doing.
  inner->transform()->set_position(Vec3(0, 0, 20));
  Frames(3);
  EXPECT_EQ(hub.Of(Common::OnAddGlass).back(), second->transform()->GetChild(0)->game_object());
}

TEST_F(RoadPieces, SpawnerScattersOneToSevenRoadCupsWithinTheRoadASecondLater) {
  eng::GameObject* model = scene->CreateObject("RoadCupModel");
  model->SetActive(false);
  // Only index 1 yields a model, so road cups appear only if the spawner asks for that one.
  hub.Answer(Common::OnGetBardak, [model](int i) { return i == 1 ? model : nullptr; });
  std::vector<int> counts;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    eng::Random::Seed(seed);
    eng::GameObject* go = scene->CreateObject("Spawner");
    go->transform()->set_position(Vec3(2.5f, 0, 50));
    auto* spawner = go->AddComponent<RoadBardakSpawner>();
    // Checks at 0.9 s and 1.1 s close in on the one-second delay from both sides.
    Seconds(0.9f);
    EXPECT_EQ(spawner->transform()->child_count(), 0);
    Seconds(0.2f);
    const int n = spawner->transform()->child_count();
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 7);
    counts.push_back(n);
    for (int i = 0; i < n; ++i) {
      const Vec3 p = spawner->transform()->GetChild(i)->position();
      // The spawner stands at x = 2.5 and z = 50. To the left a cup may lie up to 2 away, but to
      // the right only 0.5, where the road ends; along z it is 4 either way.
      EXPECT_GE(p.x, 0.5f);
      EXPECT_LE(p.x, 3.f);  // never past the road's edge
      EXPECT_EQ(p.y, 0.f);
      EXPECT_GE(p.z, 46.f);
      EXPECT_LE(p.z, 54.f);
    }
    eng::Destroy(go);
  }
  // The smallest and the largest count over twelve seeds differ, so the number is drawn and not
  // fixed.
  EXPECT_NE(*std::min_element(counts.begin(), counts.end()),
            *std::max_element(counts.begin(), counts.end()));
}

TEST_F(RoadPieces, ThiefTakesExactlyTheFirstCupThatTouchesIt) {
  eng::GameObject* thief = scene->CreateObject("Thief");
  thief->transform()->set_position(Vec3(0, 0, 10));
  thief->SetActive(false);
  // Set wrong on purpose, like the untouched body below: OnValidate has to turn the box into a
  // trigger and make the body kinematic without gravity.
  Trigger(thief, Vec3(2.f))->set_is_trigger(false);
  auto* body = thief->AddComponent<eng::Rigidbody>();
  eng::Transform* hand = scene->CreateObject("Hand", thief->transform())->transform();
  hand->set_local_position(Vec3(1, 2, 0));
  auto* t = thief->AddComponent<GlassThief>();
  t->hand = eng::Handle<eng::Transform>(hand);
  // Called by hand while the thief is still off, so the corrected set-up is in place before it can
  // touch a cup.
  t->OnValidate();
  thief->SetActive(true);
  EXPECT_TRUE(body->is_kinematic());
  EXPECT_FALSE(body->use_gravity());
  EXPECT_TRUE(thief->GetComponent<eng::BoxCollider>()->is_trigger());

  Bardak* a = Cup(0, Vec3(0, 0, 0));
  Bardak* b = Cup(0, Vec3(0, 0, 0));
  // The first cup gets two frames alone with the thief; the second then arrives at a thief whose
  // hand is full.
  MoveTo(a, 10.f);
  Frames(2);
  MoveTo(b, 10.f);
  Frames(3);
  EXPECT_EQ(hub.Of(Common::OnRemoveGlass), std::vector<eng::Transform*>{a->transform()});
  EXPECT_EQ(t->tr.get(), a->transform());
  EXPECT_EQ(a->transform()->parent(), hand);
  // A zero local position puts the cup exactly in the hand, wherever the hand is.
  EXPECT_EQ(a->transform()->local_position(), Vec3(0.f));
  // The stolen cup loses its component and its collider, so it cannot collect or touch things
  // while it is carried; the second cup keeps working.
  EXPECT_FALSE(a->enabled());
  EXPECT_FALSE(a->game_object()->GetComponent<eng::BoxCollider>()->enabled());
  EXPECT_TRUE(b->enabled());
  EXPECT_EQ(eng::Vibration::requested_count(), 1);
}

TEST_F(RoadPieces, BoardTipsOnceForACupOrTheHand) {
  for (const char* tag : {"Bardak", "El"}) {
    SCOPED_TRACE(tag);
    sounds.clear();
    eng::GameObject* board = scene->CreateObject("Board");
    board->transform()->set_position(Vec3(0, 0, 30));
    Trigger(board, Vec3(2.f));
    board->AddComponent<StackScoreAnim>();
    eng::GameObject* toucher = scene->CreateObject("Toucher");
    // The toucher has no Bardak component, so the board must go by the tag alone.
    toucher->set_tag(tag);
    toucher->AddComponent<eng::BoxCollider>()->set_size(Vec3(0.5f));
    toucher->AddComponent<eng::Rigidbody>()->set_is_kinematic(true);
    toucher->transform()->set_position(Vec3(0, 0, 30));
    Seconds(0.4f);
    EXPECT_NEAR(board->transform()->euler_angles().x, 60.f, 1e-3f);
    // With its collider off, the board cannot be tipped a second time.
    EXPECT_FALSE(board->GetComponent<eng::BoxCollider>()->enabled());
    EXPECT_EQ(Played(RunnerSound::kCupCollected), 1);
    // Both go before the next tag is tried, since the next board stands in the same place.
    eng::Destroy(board);
    eng::Destroy(toucher);
    Frames(1);
  }
}

TEST_F(RoadPieces, FinishLineFiresOnceAndTheDoorCallsForTheResultTwoSecondsAfterClosing) {
  eng::GameObject* gate = scene->CreateObject("FinishGate");
  eng::GameObject* door = scene->CreateObject("Door", gate->transform());
  auto* anim = door->AddComponent<eng::Animator>();
  // The animator needs a declared bool named "Open" for the finish line to set and the test to
  // read.
  eng::AnimatorParameter open;
  open.name = "Open";
  open.type = eng::AnimatorParameterType::kBool;
  anim->parameters.push_back(open);
  eng::GameObject* line = scene->CreateObject("Finish", gate->transform());
  line->transform()->set_position(Vec3(0, 0, 40));
  Trigger(line, Vec3(8.f, 2.f, 1.f));
  eng::GameObject* effect = scene->CreateObject("Effect", line->transform());
  // Starts off, so that finding it active later proves the crossing switched it on.
  effect->SetActive(false);
  auto* finish = line->AddComponent<StackFinish>();

  Bardak* a = Cup(0, Vec3(-1, 0, 0));
  Bardak* b = Cup(0, Vec3(1, 0, 0));
  a->transform()->set_position(Vec3(-1, 0, 40));
  b->transform()->set_position(Vec3(1, 0, 40));
  Frames(3);
  // Two cups cross together, yet there is one event, with chapter index 3, the value the stack
  // controller takes as its finish.
  ASSERT_EQ(hub.Of(Common::OnChapterCompleted, &ChapterInfo::_chapterIndex), std::vector<int>{3});
  EXPECT_EQ(hub.Of(Common::OnChapterCompleted)[0]._target.get(), line->transform());
  EXPECT_FALSE(hub.Of(Common::OnChapterCompleted)[0]._cameraTarget);
  EXPECT_TRUE(effect->active_self());
  EXPECT_TRUE(anim->GetBool("Open"));
  EXPECT_EQ(eng::Vibration::requested_count(), 1);
  // The whole list is compared, so the order counts as well: the cheer first, then the boom, and
  // nothing else.
  EXPECT_EQ(sounds, (std::vector<int>{int(RunnerSound::kFinishCheer), int(RunnerSound::kBoom)}));

  // Called directly because there is no controller here to do it at the end of its finishing run.
  finish->KapiKapanma();
  EXPECT_FALSE(anim->GetBool("Open"));
  // Nothing at 1.9 s and one call by 2.1 s place the delay at two seconds after the closing, not
  // after the crossing.
  Seconds(1.9f);
  EXPECT_TRUE(hub.Of(Common::OnGecisUIOpen).empty());
  Seconds(0.2f);
  EXPECT_EQ(hub.Of(Common::OnGecisUIOpen), std::vector<int>{1});
}

}  // namespace
