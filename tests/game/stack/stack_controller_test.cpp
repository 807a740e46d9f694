// The stack runner: steering and the walk, the chain follow with its 100-link cap, cups joining
// and leaving, knock-offs, and the finish count with the finishing run.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "game/core/SavedProgress.h"
#include "game/stack/CoffeStackController.h"
#include "game/stack/StackFinish.h"
#include "tests/game/stack/stack_fixture.h"

namespace {

using eng::Vec3;

// A small runner is assembled by hand and driven by pointer events, Common events and direct
// calls, with frames run in between. The controller reads the children of the stack when it sets
// itself up, so cups must be placed before it is made. Glasses[0] is the stack itself and real
// cups start at 1, which is why the sizes below are one more than the number of cups. Input, the
// following of the chain and the walk wait on the static Common::IgnoreImputs, which most tests
// clear first.
class StackRunner : public stack_test::StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    hub.Listen(Common::OnGecisUIOpen);
    eng::GameObject* runner = scene->CreateObject("Runner");
    player = runner->transform();
    // Center sits under the player: walking moves the player, steering shifts Center sideways
    // within it, and the hand goes along with both.
    center = scene->CreateObject("Center", player)->transform();
    hand = scene->CreateObject("El", center)->transform();
    hand->set_local_position(Vec3(0.f, 0.f, 1.f));
    // The stack is not under the runner, so its cups move only because the controller moves them.
    stack = scene->CreateObject("Stack")->transform();
  }
  // The controller, made (and so set up) once the chain's first `cups` cups are under the stack.
  CoffeStackController* Controller(int cups) {
    for (int i = 0; i < cups; ++i)
      Cup(0, Vec3(0.f, 0.f, 2.f + float(i)))->transform()->SetParent(stack);
    // Made switched off, as the chapter's container is, so the fields are in before Awake.
    eng::GameObject* host = scene->CreateObject("Controller", player);
    host->SetActive(false);
    auto* c = host->AddComponent<CoffeStackController>();
    c->Center = eng::Handle<eng::Transform>(center);
    c->player = eng::Handle<eng::Transform>(player);
    c->stackParent = eng::Handle<eng::Transform>(stack);
    c->El = eng::Handle<eng::Transform>(hand);
    // The limit for steering, in units to either side of the middle.
    c->Max = 3.f;
    host->SetActive(true);
    return c;
  }
  // Each of these pointer helpers also runs one frame, so the controller sees the events one at a
  // time; sums over time must count those frames.
  void Press(float x) {
    world.input().PushPointer(eng::PointerKind::kDown, x, 500.f);
    Frames(1);
  }
  void DragTo(float x) {
    world.input().PushPointer(eng::PointerKind::kMove, x, 500.f);
    Frames(1);
  }
  void Release() {
    // The pointer goes up at x = 0, far from where the drag ended, so a release that steered by
    // mistake would show as a large jump.
    world.input().PushPointer(eng::PointerKind::kUp, 0.f, 500.f);
    Frames(1);
  }

  eng::Transform* player = nullptr;
  eng::Transform* center = nullptr;
  eng::Transform* hand = nullptr;
  eng::Transform* stack = nullptr;
};

TEST_F(StackRunner, SetUpTakesTheStackAsTheChainBehindAnAnchorAndRegisters) {
  // This cup's collider is off; the set-up has to switch it on, as the loop below checks for every
  // cup.
  Cup(0, Vec3(0.f), false)->transform()->SetParent(stack);
  CoffeStackController* c = Controller(2);
  // The anchor, this cup and the two from Controller make 4, and entry i is child i - 1 of the
  // stack.
  ASSERT_EQ(c->Glasses.size(), 4u);
  EXPECT_EQ(c->Glasses[0].get(), stack);  // the anchor is never a counted cup
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(c->Glasses[i].get(), stack->GetChild(int(i - 1)));
    EXPECT_TRUE(c->Glasses[i]->game_object()->GetComponent<eng::BoxCollider>()->enabled()) << i;
  }
  // Exactly one handler on each event: none would leave the runner deaf, two would handle every
  // cup twice.
  EXPECT_EQ(Common::OnAddGlass.size(), 1u);
  EXPECT_EQ(Common::OnRemoveGlass.size(), 1u);
  EXPECT_EQ(Common::OnGlassesJump.size(), 1u);
  EXPECT_EQ(Common::OnGetBardakSayisi.size(), 1u);
  EXPECT_EQ(Common::OnChapterCompleted.size(), 1u);
}

TEST_F(StackRunner, FirstPressAfterInputIsAllowedStartsTheWalk) {
  CoffeStackController* c = Controller(1);
  c->forwardSpeed = 9.f;
  Common::IgnoreImputs = true;
  Press(500.f);
  Release();
  // A press made while input is ignored must not be saved up and start the walk later.
  EXPECT_FALSE(c->gameStart);
  EXPECT_EQ(player->position(), Vec3(0.f));

  Common::IgnoreImputs = false;
  Press(500.f);
  EXPECT_TRUE(c->gameStart);
  Release();
  Seconds(1.f);
  // The press and the release each ran a frame before the full second, hence the two extra frames
  // at speed 9.
  EXPECT_NEAR(player->position().z, 9.f * (1.f + 2.f * stack_test::kFrame), 0.05f);
}

TEST_F(StackRunner, DragSteersAUnitPerHundredPixelsWithinMax) {
  struct Case {
    float drag_px;
    float from_x;
    float expect_x;
  };
  // The third row starts at 1, and 250 px would take it to 3.5, which is cut to 3. The last would
  // go from 2.9 to 3.3 and is cut as well.
  const Case cases[] = {{100.f, 0.f, 1.f},
                        {-100.f, 0.f, -1.f},
                        {250.f, 1.f, 3.f},
                        {-1000.f, 0.f, -3.f},
                        {40.f, 2.9f, 3.f}};
  CoffeStackController* c = Controller(1);
  Common::IgnoreImputs = false;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.drag_px);
    // Only x is reset between rows; z has moved on with the walk that the first press started.
    center->set_position(Vec3(k.from_x, 0.f, center->position().z));
    Press(500.f);
    // Several moves add up: each frame adds only that frame's movement.
    DragTo(500.f + k.drag_px / 2.f);
    // If each frame added the whole drag since the press, 100 px in two halves would give 0.5 + 1
    // = 1.5 instead of 1.
    DragTo(500.f + k.drag_px);
    EXPECT_NEAR(center->position().x, k.expect_x, 1e-4f);
    Release();
    EXPECT_NEAR(center->position().x, k.expect_x, 1e-4f);
  }
  // The stored touch is cleared on release, so the next press does not measure from an old point.
  EXPECT_EQ(c->firstTouchPosition, Vec3(0.f));
}

TEST_F(StackRunner, ChainTrailsTheHandAndPastAHundredGathersBeforeEntry99) {
  CoffeStackController* c = Controller(119);  // 120 entries
  Common::IgnoreImputs = false;
  // Off to one side, so that the chain has to be drawn across and not merely spaced out along z.
  center->set_position(Vec3(1.5f, 0.f, 0.f));
  Seconds(30.f);  // the sideways pull takes a while to reach the far end of a long chain
  const Vec3 at_hand = hand->position();
  // Entry 1 sits right on the hand and has much the tightest tolerance; the rest trail their
  // neighbour and only come close with time.
  EXPECT_NEAR((c->Glasses[1]->position() - at_hand).x, 0.f, 1e-5f);
  EXPECT_NEAR((c->Glasses[1]->position() - at_hand).z, 0.f, 1e-5f);
  for (size_t i = 2; i < 100; ++i) {
    const Vec3 p = c->Glasses[i]->position();
    const Vec3 before = c->Glasses[i - 1]->position();
    EXPECT_NEAR(p.x, before.x, 1e-3f) << i;
    // Neighbours stand 1.2 apart along z, each measured from the entry before it.
    EXPECT_NEAR(p.z, before.z + 1.2f, 1e-3f) << i;
    EXPECT_EQ(p.y, 0.f) << i;
  }
  // Entries 100 to 119 all share the place one step past entry 99, so the chain stops growing in
  // length there.
  const Vec3 front = c->Glasses[99]->position() + Vec3(0.f, 0.f, 1.2f);
  for (size_t i = 100; i < 120; ++i) {
    EXPECT_NEAR(c->Glasses[i]->position().x, front.x, 1e-3f) << i;
    EXPECT_NEAR(c->Glasses[i]->position().z, front.z, 1e-3f) << i;
  }
}

TEST_F(StackRunner, DestroyedCupsAreDroppedFromTheChain) {
  CoffeStackController* c = Controller(5);
  Common::IgnoreImputs = false;
  // Held by its object, because its index changes: with entries 2 and 3 gone, entry 4 must move
  // down to 2.
  eng::GameObject* kept = c->Glasses[4]->game_object();
  // Two neighbours go at once; a clean-up that skipped an entry after removing one would leave the
  // second behind.
  eng::Destroy(c->Glasses[2]->game_object());
  eng::Destroy(c->Glasses[3]->game_object());
  Frames(3);
  ASSERT_EQ(c->Glasses.size(), 4u);
  EXPECT_EQ(c->Glasses[2]->game_object(), kept);
  for (const auto& g : c->Glasses) EXPECT_TRUE(g);
}

TEST_F(StackRunner, KnockOffSendsTheHitCupAndAllAboveJumpingAndSlowsForHalfASecond) {
  CoffeStackController* c = Controller(3);  // 4 entries
  Common::IgnoreImputs = false;
  // Lets the chain settle before the height and place of the jump are measured.
  Frames(30);
  std::vector<eng::Transform*> cups = {c->Glasses[1].get(), c->Glasses[2].get(),
                                       c->Glasses[3].get()};
  const float z2 = cups[1]->position().z;
  // Entry 2 is hit, so entries 2 and 3 leave while the anchor and entry 1 stay.
  c->GlassesJump(cups[1]);
  ASSERT_EQ(c->Glasses.size(), 2u);
  EXPECT_EQ(c->Glasses[1].get(), cups[0]);
  EXPECT_EQ(cups[0]->parent(), stack);
  // The thrown cups leave the stack's transform too, so they no longer count among its children.
  EXPECT_EQ(cups[1]->parent(), nullptr);
  EXPECT_EQ(cups[2]->parent(), nullptr);
  EXPECT_FLOAT_EQ(c->forwardSpeed, 5.f);
  Seconds(0.25f);
  EXPECT_GT(cups[1]->position().y, 1.f);  // in the air
  // Still slow at 0.25 s and back at 9 by 0.55 s, which brackets the half second.
  EXPECT_FLOAT_EQ(c->forwardSpeed, 5.f);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(c->forwardSpeed, 9.f);
  // The jump ends 2 units further along z than where it began, back at road height.
  EXPECT_NEAR(cups[1]->position().z, z2 + 2.f, 1e-3f);
  EXPECT_NEAR(cups[1]->position().y, 0.f, 1e-3f);
}

TEST_F(StackRunner, CupsNotInTheChainAreIgnored) {
  CoffeStackController* c = Controller(3);
  // Neither the slowed 5 nor the normal 9, so both a slow-down and a late return to speed would
  // show.
  c->forwardSpeed = 7.f;
  eng::Transform* stranger = Cup()->transform();
  // A cup outside the chain, a null and the anchor itself: removing the anchor would break the
  // rule that entry 0 is the stack.
  for (eng::Transform* t : {stranger, static_cast<eng::Transform*>(nullptr), stack}) {
    Common::OnRemoveGlass(t);
    Common::OnGlassesJump(t);
  }
  // Longer than the half-second slow-down, so a delayed reset would have happened by now.
  Seconds(0.6f);
  EXPECT_EQ(c->Glasses.size(), 4u);
  EXPECT_FLOAT_EQ(c->forwardSpeed, 7.f);
  EXPECT_EQ(c->Glasses[0].get(), stack);

  eng::Transform* taken = c->Glasses[2].get();
  Common::OnRemoveGlass(taken);
  Common::OnRemoveGlass(taken);  // twice: the second finds nothing
  EXPECT_EQ(c->Glasses.size(), 3u);
}

TEST_F(StackRunner, AddedCupJoinsTheTopAndAWaveRunsBackToTheHand) {
  CoffeStackController* c = Controller(3);
  Common::IgnoreImputs = false;
  // Far ahead of the chain; joining depends on the event and not on where the cup is.
  Bardak* road = Cup(0, Vec3(0.f, 0.f, 20.f));
  Common::OnAddGlass(road->game_object());
  ASSERT_EQ(c->Glasses.size(), 5u);
  EXPECT_EQ(c->Glasses[4].get(), road->transform());
  EXPECT_EQ(road->transform()->parent(), stack);
  // The newest cup swells first, entry 1 last; each swells to 1.5 and settles back to 1.
  std::vector<float> peak(5, 0.f);
  // The comparison below is strict, so this keeps the first frame in which a cup reached its
  // largest size.
  std::vector<int> peak_frame(5, 0);
  for (int f = 0; f < 40; ++f) {
    Frames(1);
    for (size_t i = 1; i < 5; ++i)
      if (c->Glasses[i]->local_scale().x > peak[i]) {
        peak[i] = c->Glasses[i]->local_scale().x;
        peak_frame[i] = f;
      }
  }
  for (size_t i = 1; i < 5; ++i) {
    EXPECT_NEAR(peak[i], 1.5f, 1e-3f) << i;
    EXPECT_FLOAT_EQ(c->Glasses[i]->local_scale().x, 1.f) << i;
  }
  // The peaks must come earlier the higher the entry: 4 before 3, and 2 before 1.
  EXPECT_LT(peak_frame[4], peak_frame[3]);
  EXPECT_LT(peak_frame[2], peak_frame[1]);
}

// A finish line the controller can call back, with its door.
struct Line {
  StackFinish* finish;
  eng::Animator* door;
};

class StackRunnerFinish : public StackRunner {
 protected:
  Line MakeLine(float z) {
    eng::GameObject* gate = scene->CreateObject("FinishGate");
    eng::GameObject* door = scene->CreateObject("Door", gate->transform());
    auto* a = door->AddComponent<eng::Animator>();
    eng::AnimatorParameter p;
    p.name = "Open";
    p.type = eng::AnimatorParameterType::kBool;
    a->parameters.push_back(p);
    eng::GameObject* line = scene->CreateObject("Finish", gate->transform());
    line->transform()->set_position(Vec3(0.f, 0.f, z));
    scene->CreateObject("Effect", line->transform())->SetActive(false);
    // The component is added last, after the door, its "Open" parameter and the effect are in
    // place.
    return {line->AddComponent<StackFinish>(), a};
  }
  // Marks `complete` of the chain's cups as recipe glasses.
  void Complete(CoffeStackController* c, int complete) {
    // Starts at 1 to pass over the anchor, so `complete` may not exceed the number of cups. The
    // state is set directly, without the pulse and mesh change of a glass gate.
    for (int i = 1; i <= complete; ++i)
      c->Glasses[size_t(i)]->game_object()->GetComponent<Bardak>()->BardakDurumu = 1;
  }
};

// Five cups with two complete leave three plain ones. Plain cups are added to shelf 0 and complete
// ones to shelf recipe + 1: {1, 2, 3, 4} with recipe 1 becomes 1 + 3 = 4 and 3 + 2 = 5, so {4, 2,
// 5, 4}. A list that is too short is filled with zeros first, so {7} with recipe 2 gives {10, 0,
// 0, 2}.
TEST_F(StackRunnerFinish, CountsPlainAndCompleteCupsOntoTheStoredShelves) {
  struct Case {
    const char* name;
    std::vector<int> stored;
    int recipe;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"full list", {1, 2, 3, 4}, 1, {4, 2, 5, 4}},
      {"recipe 0", {0, 0, 0, 0}, 0, {3, 2, 0, 0}},
      {"short list", {7}, 2, {10, 0, 0, 2}},
      {"never stored", {}, 1, {3, 0, 2, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The controller from the previous case still exists. Without this it would answer the finish
    // event too and add its cups to the same saved list.
    Common::ClearAllBindings();
    // Builds a new runner and stack for this case and has the hub listen again after the bindings
    // were cleared.
    SetUp();
    SavedProgress::WriteIntList(SavedProgress::kRaftakiler, k.stored);
    SavedProgress::WriteInt(SavedProgress::kSonSecilenRecipes, k.recipe);
    // Cleared first, so that the 1 read after the finish must have been written by it.
    SavedProgress::WriteInt(SavedProgress::kOyunOynadi, 0);
    CoffeStackController* c = Controller(5);
    Complete(c, 2);
    // The counts stay at zero until the finish event, even though the chain already holds cups.
    EXPECT_EQ(Common::OnGetBardakSayisi().Bar1, 0);
    Common::IgnoreImputs = false;
    Line line = MakeLine(40.f);
    Common::OnChapterCompleted(ChapterInfo(3, line.finish->transform(), nullptr));
    EXPECT_EQ(SavedProgress::ReadIntList(SavedProgress::kRaftakiler), k.expected);
    EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kOyunOynadi), 1);
    // Bar1 is the number of plain cups and Bar2 the complete ones, from this run alone and without
    // the stored shelves.
    EXPECT_EQ(Common::OnGetBardakSayisi().Bar1, 3);
    EXPECT_EQ(Common::OnGetBardakSayisi().Bar2, 2);
  }
}

// A damaged save names a recipe without a shelf: it reads as recipe 0 with one warning, the level
// still finishes and the door still closes.
TEST_F(StackRunnerFinish, RecipeWithoutAShelfStillFinishesTheLevel) {
  // Recipes 0 to 2 have the shelves 1 to 3, so these two values fall on either side of the range.
  for (int recipe : {3, -2}) {
    SCOPED_TRACE(recipe);
    Common::ClearAllBindings();
    SetUp();
    SavedProgress::WriteIntList(SavedProgress::kRaftakiler, {1, 1, 1, 1});
    SavedProgress::WriteInt(SavedProgress::kSonSecilenRecipes, recipe);
    // Capturing starts before the controller is made, so a warning from its set-up would be
    // counted too.
    eng::LogCapture log;
    CoffeStackController* c = Controller(4);
    Complete(c, 1);
    Common::IgnoreImputs = false;
    Line line = MakeLine(10.f);
    // Opened by hand, as no cup crosses the line here; a door that was never open would prove
    // nothing at the end.
    line.door->SetBool("Open", true);
    Common::OnChapterCompleted(ChapterInfo(3, line.finish->transform(), nullptr));
    // Three plain cups and one complete: 1 + 3 = 4 on shelf 0 and, read as recipe 0, 1 + 1 = 2 on
    // shelf 1.
    EXPECT_EQ(SavedProgress::ReadIntList(SavedProgress::kRaftakiler),
              (std::vector<int>{4, 2, 1, 1}));
    EXPECT_EQ(
        log.Count(eng::LogLevel::kWarning, "\"SonSecilenRecipes\" holds " + std::to_string(recipe)),
        1);
    EXPECT_EQ(Common::OnGetBardakSayisi().Bar1, 3);
    EXPECT_EQ(Common::OnGetBardakSayisi().Bar2, 1);
    // Time enough for the finishing run to end, since the door closes only after it.
    Frames(300);
    EXPECT_FALSE(line.door->GetBool("Open"));
  }
}

TEST_F(StackRunnerFinish, OtherChaptersLeaveTheRunnerAlone) {
  CoffeStackController* c = Controller(2);
  c->forwardSpeed = 9.f;
  // Only chapter index 3 is the runner's own finish; the others go out on the same event.
  for (int chapter : {0, 1, 2}) Common::OnChapterCompleted(ChapterInfo(chapter, stack, nullptr));
  EXPECT_FALSE(c->gameFinished);
  EXPECT_FLOAT_EQ(c->forwardSpeed, 9.f);
  // Nothing may be written either: an empty list means the shelves were not touched.
  EXPECT_TRUE(SavedProgress::ReadIntList(SavedProgress::kRaftakiler).empty());
}

TEST_F(StackRunnerFinish, FinishingRunCentresTheChainThenClosesTheDoorAndAsksForTheResult) {
  CoffeStackController* c = Controller(3);
  c->finishSpeed = 2.f;
  Common::IgnoreImputs = false;
  // Starts the walk, so that the unchanged player position later shows it was stopped and had not
  // simply never begun.
  Press(500.f);
  Line line = MakeLine(10.f);
  // Well off the middle, so the centring has a distance to cover.
  center->set_position(Vec3(2.5f, 0.f, 0.f));
  line.door->SetBool("Open", true);
  Common::OnChapterCompleted(ChapterInfo(3, line.finish->transform(), nullptr));
  EXPECT_TRUE(c->gameFinished);
  EXPECT_FLOAT_EQ(c->forwardSpeed, 15.f);
  EXPECT_FLOAT_EQ(c->FinishLocation, 40.f);

  // Steering and walking stop; Center runs 40 units at 15 per second while centring.
  const Vec3 walked = player->position();
  // This drag would steer if input still counted; it also takes the first frame of the run, which
  // the loop does not count.
  DragTo(900.f);
  int frames = 0;
  // The door closing marks the end of the run. The cap of 600 frames keeps a door that never
  // closes from hanging the test.
  while (line.door->GetBool("Open") && frames < 600) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(player->position(), walked);
  // 40 / 15 is about 2.67 s; the tolerance covers the uncounted drag frame and the step in which
  // the end is noticed.
  EXPECT_NEAR(float(frames) * stack_test::kFrame, 40.f / 15.f, 0.1f);
  EXPECT_GT(center->position().z, 40.f);
  EXPECT_LT(std::abs(center->position().x), 0.05f);
  // The chain goes on following the hand during the run, so the cups are centred along with it.
  EXPECT_NEAR(c->Glasses[1]->position().x, hand->position().x, 1e-4f);

  EXPECT_TRUE(hub.Of(Common::OnGecisUIOpen).empty());
  Seconds(1.9f);
  EXPECT_TRUE(hub.Of(Common::OnGecisUIOpen).empty());
  Seconds(0.2f);
  EXPECT_EQ(hub.Of(Common::OnGecisUIOpen), std::vector<int>{1});
  // Three more seconds without a second call show that the run's end is handled once and not again
  // on later frames.
  Seconds(3.f);
  EXPECT_EQ(hub.Of(Common::OnGecisUIOpen), std::vector<int>{1});
}

}  // namespace
