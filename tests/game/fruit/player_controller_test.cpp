// The fruit runner: drag steering and release, seed and count gates, the boom, the crowd
// formation, fights, the loss of the whole crowd and the march into the blender.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/ease.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/fruit/PlayerController.h"
#include "game/fruit/runner_types.h"
#include "game/services/SoundManager.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hub_recorder.h"

namespace {

using eng::GameObject;
using eng::Vec3;

// Fifty frames make one second, and the waits in this file are frame counts based on that.
constexpr float kStep = 0.02f;

void Declare(eng::Animator* a, const std::string& name, eng::AnimatorParameterType type) {
  eng::AnimatorParameter p;
  p.name = name;
  p.type = type;
  a->parameters.push_back(p);
}

// Run and CycleOffset are the parameters that the tests read back from figures. Templates carry
// them too, so a figure copied from a template has them from the start.
eng::Animator* FigureAnimator(GameObject* go) {
  auto* a = go->AddComponent<eng::Animator>();
  Declare(a, "Run", eng::AnimatorParameterType::kBool);
  Declare(a, "CycleOffset", eng::AnimatorParameterType::kFloat);
  return a;
}

// The fixture builds the runner by hand: a parent that carries the scale, the runner below it, and
// under that the seed model, the crowd root, the steering centre and the count label. Fruits[0] is
// the seed figure and never a crowd member, so the crowd size is Fruits.size() - 1 throughout
// these tests.
class Runner : public game_test::GameTest {
 protected:
  void SetUp() override {
    RegisterRunnerTypes();
    eng::Random::Seed(11);
    SoundManager::OnPlaySound = [this](int i, bool on) { sounds.emplace_back(i, on); };

    parent = scene->CreateObject("PlayerParent")->transform();
    GameObject* runner = scene->CreateObject("Runner", parent);
    runner->set_tag("Player");
    GameObject* model = scene->CreateObject("SeedModel", runner->transform());
    seed = scene->CreateObject("Seed", model->transform());
    seed->set_tag("Idleing");
    FigureAnimator(seed);
    crowd = scene->CreateObject("Crowd", runner->transform())->transform();
    center = scene->CreateObject("Center", runner->transform())->transform();
    label_parent = scene->CreateObject("CountLabel", runner->transform());
    auto* label =
        scene->CreateObject("Text", label_parent->transform())->AddComponent<eng::TextMesh>();
    // Hidden at first, so that the boom test can see it being switched on.
    label_parent->SetActive(false);

    auto* own = runner->AddComponent<eng::Animator>();
    Declare(own, "Boom", eng::AnimatorParameterType::kTrigger);
    Declare(own, "Size", eng::AnimatorParameterType::kTrigger);
    pc = runner->AddComponent<PlayerController>();
    // The fields are filled before the first frame, because the controller's start runs in the
    // Frames call at the end of this method.
    pc->Fruits = {seed->transform()};
    pc->fruitsParent = crowd;
    pc->Center = center;
    pc->player = runner->transform();
    pc->CountText = label;
    pc->Max = 3.f;
    pc->sidewaySpeed = 10.f;
    pc->countSpeed = 0.1f;
    pc->DistanceFactor = 1.5f;
    pc->Radius = 0.7f;
    for (int k = 0; k < 9; ++k) {
      // Templates are created in enum order, so the index into SpawnFruits equals the value of the
      // Fruits kind. Spawned figures take their template's name, which the tests use to recognise
      // the kind.
      GameObject* t = world.scenes().templates().CreateObject(FruitsName(Fruits(k)), nullptr, true);
      t->set_tag("Running");
      FigureAnimator(t);
      pc->SpawnFruits.emplace_back(t);
    }

    // The hub traffic the runner raises, and the body's part kinds it asks for.
    hub.Listen(Common::OnCameraUpdate);
    hub.Listen(Common::OnGecisUIOpen);
    hub.Listen(Common::OnChapterCompleted);
    hub.Listen(Common::ChangeBodyMesh);
    // The lambda reads parts when it is called, so a test may change the vector after SetUp and
    // the next request gets the new kinds.
    hub.Answer(Common::GetPartInfo, [this] { return parts; });
    Common::GameIsStarted = true;
    Frames(10);  // Start, then the delayed go-ahead
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }
  // Crowd figures as growth makes them, without the gate.
  void AddFigures(int n) {
    for (int i = 0; i < n; ++i) {
      // The figure goes under the crowd root and straight into Fruits. The count label is not
      // updated and no formation is made, so tests that need either must call the controller
      // themselves.
      GameObject* f = eng::Instantiate(pc->SpawnFruits[4].get(), crowd);
      pc->Fruits.emplace_back(f->transform());
    }
  }
  int Played(RunnerSound sound, bool on) const {
    int n = 0;
    // Each comparison adds 0 or 1. The on flag is matched too, so starting and stopping the same
    // music are counted separately.
    for (const auto& s : sounds) n += s.first == int(sound) && s.second == on;
    return n;
  }
  std::string Shown() const { return pc->CountText->text; }

  eng::Transform* parent = nullptr;
  eng::Transform* crowd = nullptr;
  eng::Transform* center = nullptr;
  GameObject* seed = nullptr;
  GameObject* label_parent = nullptr;
  PlayerController* pc = nullptr;
  game_test::HubRecorder hub;
  std::vector<int> parts{-1, -1, -1};
  std::vector<std::pair<int, bool>> sounds;
};

// A drag far to one side in many small moves, then far to the other, then a release.
std::string DragScript() {
  std::string s = "0.00 down 500 500\n";
  // These moves run from 0.02 s to 0.80 s and take x from 700 up to 8500, far more than the
  // steering limit allows the centre to follow.
  for (int i = 1; i <= 40; ++i)
    s += std::to_string(0.02 * i) + " move " + std::to_string(500 + 200 * i) + " 500\n";
  // The way back runs from 0.82 s to 2.40 s and takes x from 8300 down to -7500. The release at
  // 2.50 s comes after the last move.
  for (int i = 1; i <= 80; ++i)
    s += std::to_string(0.8 + 0.02 * i) + " move " + std::to_string(8500 - 200 * i) + " 500\n";
  s += "2.50 up 0 500\n";
  return s;
}

TEST_F(Runner, DragSteersWithinMaxAndReleaseStopsOnlyTheSeedStage) {
  struct Case {
    int stage;
    float speed_after_release;
    bool seed_runs_while_held;  // the crowd stage leaves the hidden seed figure alone
  };
  // Releasing stops the runner in stage 0, while in stage 1 the crowd runs on at 9.
  for (const Case& c : {Case{0, 0.f, true}, Case{1, 9.f, false}}) {
    SCOPED_TRACE(c.stage);
    pc->chapterIndex = c.stage;
    // Drops the figures added by the previous case; the list would otherwise grow from case to
    // case.
    pc->Fruits = {seed->transform()};
    AddFigures(2);  // keeps stage 1 from counting as lost
    // Starting from zero shows that the speed of 9 expected below is set by the press and is not
    // left over.
    pc->forwardSpeed = 0.f;
    center->set_local_position(Vec3(0.f));
    Vec3 start = pc->player->position();
    world.input().Attach(*eng::ScriptedInput::Parse(DragScript()));

    Frames(5);
    EXPECT_TRUE(pc->moveSingle);
    EXPECT_FLOAT_EQ(pc->forwardSpeed, 9.f);
    EXPECT_EQ(seed->tag(), c.seed_runs_while_held ? "Running" : "Idleing");
    EXPECT_EQ(seed->GetComponent<eng::Animator>()->GetBool("Run"), c.seed_runs_while_held);

    float right = -100.f;
    for (int i = 0; i < 40; ++i) {
      Frames(1);
      EXPECT_LE(center->position().x, pc->Max + 1e-4f);
      right = std::max(right, center->position().x);
    }
    EXPECT_GT(right, 0.9f * pc->Max);
    float left = 100.f;
    for (int i = 0; i < 80; ++i) {
      Frames(1);
      EXPECT_GE(center->position().x, -pc->Max - 1e-4f);
      left = std::min(left, center->position().x);
    }
    EXPECT_LT(left, -0.9f * pc->Max);
    // By now 125 frames, or 2.5 s, have passed, which at speed 9 is up to 22.5 units. Asking for
    // 13.5 proves steady running without depending on the exact frame of the press.
    EXPECT_GT(pc->player->position().z, start.z + 9.f * 1.5f);

    Frames(10);  // the release
    EXPECT_FALSE(pc->moveSingle);
    EXPECT_FLOAT_EQ(pc->forwardSpeed, c.speed_after_release);
    EXPECT_EQ(seed->tag(), "Idleing");
    EXPECT_FALSE(seed->GetComponent<eng::Animator>()->GetBool("Run"));
    Vec3 resting = pc->player->position();
    Frames(5);
    // The comparison itself is the expected value: in stage 0 the position must stay the same, in
    // stage 1 it must have changed.
    EXPECT_EQ(resting == pc->player->position(), c.stage == 0);
  }
}

TEST_F(Runner, SeedGatesClampSizeScaleAndSpeed) {
  struct Case {
    const char* name;
    int size_before;
    float scale_before;
    float speed_before;
    int size_after;
    float scale_after;
    float speed_after;
    int camera;
    RunnerSound sound;
  };
  // Each start lies close to its limit. Size 99 plus 3 would be 102 and is held at 100; size 2
  // minus 3 would be -1 and is held at 1. Scale ends at 3 or 1, speed at 15 or 10.
  for (const Case& c :
       {Case{"positive", 99, 2.8f, 14.5f, 100, 3.f, 15.f, 1, RunnerSound::kSeedGateGrows},
        Case{"negative", 2, 1.2f, 10.5f, 1, 1.f, 10.f, -1, RunnerSound::kSeedGateShrinks}}) {
    SCOPED_TRACE(c.name);
    pc->sizeValue = c.size_before;
    parent->set_local_scale(Vec3(c.scale_before));
    pc->forwardSpeed = c.speed_before;
    hub.Clear();
    sounds.clear();

    Common::GetSGateInfo(SeedGateInfo{c.name, 3});
    Frames(10);
    EXPECT_EQ(pc->sizeValue, c.size_after);
    // The camera gets one step per unit of the gate's value, three here, even though the clamped
    // size changed by just one.
    EXPECT_EQ(hub.Of(Common::OnCameraUpdate), std::vector<int>(3, c.camera));
    EXPECT_NEAR(parent->local_scale().x, c.scale_after, 1e-5f);
    EXPECT_NEAR(parent->local_scale().y, c.scale_after, 1e-5f);
    EXPECT_FLOAT_EQ(pc->forwardSpeed, c.speed_after);
    EXPECT_EQ(Played(c.sound, true), 1);
    EXPECT_TRUE(pc->anim->ConsumeTrigger("Size"));
  }
}

TEST_F(Runner, CountGatesAddFiguresUpToTheCap) {
  struct Case {
    bool multipy;
    int value;
    int shown_before;
    int shown_after;
  };
  // Multiplying counts the seed entry as well: 4 figures and the seed make 5, times 3 is 15, less
  // the seed 14. In the same way 10 becomes 11 * 2 - 1 = 21, and a factor of 1 changes nothing.
  // Adding is plain, 4 + 5 = 9, and 240 + 30 stops at the cap of 250.
  for (const Case& c : {Case{true, 1, 4, 4}, Case{true, 3, 4, 14}, Case{false, 5, 4, 9},
                        Case{true, 2, 10, 21}, Case{false, 30, 240, 250}}) {
    SCOPED_TRACE(std::to_string(c.value) + (c.multipy ? "x" : "+") + " at " +
                 std::to_string(c.shown_before));
    pc->Fruits = {seed->transform()};
    AddFigures(c.shown_before);
    pc->CountText->text = "";
    sounds.clear();

    Common::GetCountGateInfo(CountGateInfo{c.multipy, "muz", c.value, int(Fruits::muz)});
    EXPECT_EQ(int(pc->Fruits.size()) - 1, c.shown_after);
    // A gate that adds nobody must also stay silent, as the factor of 1 shows.
    EXPECT_EQ(Played(RunnerSound::kFruitGrows, true), c.shown_after != c.shown_before ? 1 : 0);
    if (c.shown_after != c.shown_before) {
      EXPECT_EQ(Shown(), std::to_string(c.shown_after));
      GameObject* last = pc->Fruits.back()->game_object();
      EXPECT_EQ(last->name(), "muz");
      EXPECT_EQ(last->transform()->parent(), crowd);
      float cycle = last->GetComponent<eng::Animator>()->GetFloat("CycleOffset");
      EXPECT_GE(cycle, 0.5f);
      EXPECT_LE(cycle, 2.f);
    }
    // Starts at 1 to spare the seed, which the next case uses again. The frame after it lets the
    // destruction take effect before new figures are added.
    for (size_t i = 1; i < pc->Fruits.size(); ++i) eng::Destroy(pc->Fruits[i].get());
    Frames(1);
  }
}

// Two filled parts times a size of 3 give six figures in part order: entries 1 to 3 are cilek, 4
// to 6 karpuz. The part of -1 yields no figure. With the seed the list holds seven.
TEST_F(Runner, BoomMakesSizeValueFiguresPerFruitPart) {
  parts = {int(Fruits::cilek), -1, int(Fruits::karpuz)};
  pc->sizeValue = 3;
  // Called directly, so the test depends neither on an animation clip nor on its timing.
  pc->OnBoomAnimComplete();

  EXPECT_EQ(pc->chapterIndex, 1);
  EXPECT_FLOAT_EQ(pc->forwardSpeed, 10.f);
  ASSERT_EQ(pc->Fruits.size(), 7u);
  for (size_t i = 1; i < 7; ++i) {
    GameObject* f = pc->Fruits[i]->game_object();
    EXPECT_EQ(f->name(), i <= 3 ? "cilek" : "karpuz");
    EXPECT_EQ(f->transform()->parent(), crowd);
    auto* a = f->GetComponent<eng::Animator>();
    EXPECT_TRUE(a->GetBool("Run"));
    EXPECT_GE(a->GetFloat("CycleOffset"), 0.5f);
    EXPECT_LE(a->GetFloat("CycleOffset"), 10.f);
  }
  EXPECT_EQ(Shown(), "6");
  EXPECT_EQ(Played(RunnerSound::kJuicySquish, true), 3);  // the empty part too
  EXPECT_EQ(Played(RunnerSound::kCrowdMusic, true), 1);
  EXPECT_EQ(hub.Of(Common::OnCameraUpdate), std::vector<int>{0});
  EXPECT_TRUE(label_parent->active_self());
  // It is the seed's parent, the model, that gets hidden; the seed itself stays first in Fruits.
  EXPECT_FALSE(seed->transform()->parent()->game_object()->active_self());
  EXPECT_TRUE(pc->acceptMoving);
}

TEST_F(Runner, FinishContactFreezesThenBooms) {
  parts = {int(Fruits::elma), -1, -1};
  pc->sizeValue = 2;
  GameObject* finish = scene->CreateObject("Chapter_1");
  finish->set_tag("Finish");
  GameObject* effect = scene->CreateObject("Effect", finish->transform());
  effect->SetActive(false);
  auto* box = finish->AddComponent<eng::BoxCollider>();
  box->set_is_trigger(true);

  // The handler is called by hand, so no physics contact has to be arranged and the effects of the
  // touch can be checked before any frame runs.
  pc->OnTriggerEnter(box);
  EXPECT_TRUE(effect->active_self());
  // With its collider off, the finish cannot be touched a second time while the boom is pending.
  EXPECT_FALSE(box->enabled());
  EXPECT_TRUE(pc->anim->IsTriggerSet("Boom"));
  EXPECT_FALSE(pc->acceptMoving);
  EXPECT_EQ(hub.Of(Common::OnChapterCompleted, &ChapterInfo::_chapterIndex), std::vector<int>{0});
  EXPECT_EQ(Played(RunnerSound::kBoom, true), 1);
  Frames(20);  // 0.4 s
  // The stage must still be 0 after 0.4 s and be 1 after 0.6 s, so the boom is bound to a window
  // and not to an exact frame. One filled part and a size of 2 give two figures plus the seed.
  EXPECT_EQ(pc->chapterIndex, 0);
  Frames(10);
  EXPECT_EQ(pc->chapterIndex, 1);
  EXPECT_EQ(pc->Fruits.size(), 3u);
}

// A piece's name carries its data: elma2 means the kind elma for part 2. For kivi0 the part is
// still read as 0, and the kind sent is ananas.
TEST_F(Runner, FruitPieceReplacesABodyPart) {
  GameObject* piece = scene->CreateObject("elma2");
  piece->set_tag("Fruit");
  auto* box = piece->AddComponent<eng::BoxCollider>();
  pc->OnTriggerEnter(box);
  GameObject* odd = scene->CreateObject("kivi0");
  odd->set_tag("Fruit");
  pc->OnTriggerEnter(odd->AddComponent<eng::BoxCollider>());

  ASSERT_EQ(hub.Of(Common::ChangeBodyMesh).size(), 2u);
  EXPECT_EQ(hub.Of(Common::ChangeBodyMesh)[0], std::make_tuple(2, Fruits::elma));
  EXPECT_EQ(hub.Of(Common::ChangeBodyMesh)[1], std::make_tuple(0, Fruits::ananas));
  EXPECT_FALSE(piece->active_self());
  // Either of two pop sounds may be played for a piece, so the test checks their sum, one per
  // piece.
  EXPECT_EQ(Played(RunnerSound::kPickupPop, true) + Played(RunnerSound::kPickupPopHigh, true), 2);
}

TEST_F(Runner, PieceTouchedAfterTheBodyStoppedListeningIsCollectedQuietly) {
  // Removes the fixture's own recorder as well, so the runner raises the event with nobody
  // listening. The piece must still disappear and no error may be logged.
  Common::ChangeBodyMesh.Clear();
  GameObject* piece = scene->CreateObject("muz1");
  piece->set_tag("Fruit");
  eng::LogCapture logs;
  pc->OnTriggerEnter(piece->AddComponent<eng::BoxCollider>());
  EXPECT_FALSE(piece->active_self());
  EXPECT_EQ(logs.Count(eng::LogLevel::kError), 0);
}

TEST_F(Runner, FormationIsASpiralWithTheLastEntryInnermost) {
  pc->chapterIndex = 1;
  AddFigures(5);
  eng::Destroy(pc->Fruits[3].get());
  Frames(1);
  // The figure is gone but its entry is still in the list as an empty handle; FormatStickMan has
  // to remove it, which takes the list from six entries to five.
  ASSERT_FALSE(pc->Fruits[3]);

  pc->FormatStickMan();
  Frames(20);
  ASSERT_EQ(pc->Fruits.size(), 5u);
  EXPECT_EQ(Shown(), "4");
  EXPECT_EQ(pc->Fruits[0]->local_position(), Vec3(0.f));
  for (size_t i = 1; i < 5; ++i) {
    // Counting runs backwards, so the last entry has n = 1 and the first figure n = 4. Radius is
    // DistanceFactor times the root of n, and the angle is 0.7 n in radians. For the last entry
    // that gives r = 1.5 and a place near (1.15, 0, 0.97); for the first, r = 3.
    float n = float(5 - i);
    float r = 1.5f * std::sqrt(n);
    Vec3 p = pc->Fruits[i]->local_position();
    EXPECT_NEAR(p.x, r * std::cos(0.7f * n), 1e-4f) << i;
    EXPECT_NEAR(p.y, 0.f, 1e-4f) << i;
    EXPECT_NEAR(p.z, r * std::sin(0.7f * n), 1e-4f) << i;
  }
}

// A fight with `enemies` standing enemies right in front of the crowd.
eng::Transform* EnemyCrowd(eng::Scene* scene, int enemies) {
  GameObject* root = scene->CreateObject("Enemies");
  // The tag sits on the root, whose children are the enemies. They stand in a row one unit apart
  // starting at x -1, so three of them would be centred on the root.
  root->set_tag("Enemy");
  root->transform()->set_position(Vec3(0, 0, 2));
  for (int i = 0; i < enemies; ++i)
    scene->CreateObject("Enemy", root->transform())
        ->transform()
        ->set_local_position(Vec3(float(i) - 1.f, 0, 0));
  return root->transform();
}

// The two waits bracket the limit: after 690 frames, 13.8 s, the fight is still on, and after 705
// frames, 14.1 s, it is lost.
TEST_F(Runner, FightOverFourteenSecondsIsLost) {
  pc->chapterIndex = 1;
  AddFigures(6);
  eng::Transform* enemies = EnemyCrowd(scene, 2);
  pc->OnTriggerEnter(enemies->game_object()->AddComponent<eng::BoxCollider>());
  EXPECT_TRUE(pc->attack);
  EXPECT_EQ(hub.Of(Common::OnCameraUpdate), std::vector<int>{3});
  EXPECT_EQ(Played(RunnerSound::kFightDrums, true), 1);
  EXPECT_EQ(Played(RunnerSound::kCrowdMusic, false), 1);

  Vec3 runner_at = pc->player->position();
  Frames(690);  // 13.8 s
  EXPECT_TRUE(pc->attack);
  EXPECT_TRUE(hub.Of(Common::OnGecisUIOpen).empty());
  // The runner stands still during a fight while the crowd root moves ahead at one unit per
  // second, so the advance appears in the root's local position.
  EXPECT_EQ(pc->player->position(), runner_at);
  // With two enemies left nobody closes in: the figures advance only with the crowd root.
  EXPECT_NEAR(crowd->local_position().z, 13.8f, 0.05f);
  Frames(15);
  EXPECT_FALSE(pc->attack);
  EXPECT_FALSE(pc->acceptMoving);
  EXPECT_EQ(hub.Of(Common::OnGecisUIOpen), std::vector<int>{3});
  EXPECT_EQ(Played(RunnerSound::kJuicySquish, true), 1);
}

TEST_F(Runner, FightEndRegroupsAndPullsTheCrowdBack) {
  pc->chapterIndex = 1;
  AddFigures(4);
  pc->OnTriggerEnter(EnemyCrowd(scene, 5)->game_object()->AddComponent<eng::BoxCollider>());
  Frames(50);
  // A precondition: the crowd must have advanced, or its return to zero below would prove nothing.
  ASSERT_GT(crowd->local_position().z, 0.5f);

  // Raising the event by hand ends the fight as won while the enemies still stand, so the result
  // does not depend on how the fight goes.
  Common::OnEnemyDestroyed();
  EXPECT_FALSE(pc->attack);
  EXPECT_EQ(hub.Of(Common::OnCameraUpdate).back(), 0);
  EXPECT_EQ(Played(RunnerSound::kCrowdMusic, true), 1);
  Frames(30);
  EXPECT_EQ(crowd->local_position(), Vec3(0.f));
  // Four figures in formation reach a radius of 1.5 * 2 = 3 at most; the bound of 3.15 leaves a
  // little room. Figures still spread out from the fight would lie outside it.
  for (size_t i = 1; i < pc->Fruits.size(); ++i)
    EXPECT_LT(glm::length(pc->Fruits[i]->local_position()), 1.5f * 2.1f);
}

TEST_F(Runner, EmptyCrowdLosesOnTheNextThirdFrame) {
  pc->chapterIndex = 1;
  AddFigures(3);
  Frames(3);
  EXPECT_TRUE(hub.Of(Common::OnGecisUIOpen).empty());
  for (size_t i = 1; i < pc->Fruits.size(); ++i) eng::Destroy(pc->Fruits[i].get());
  Frames(1);
  // Destroying the figures leaves empty handles in Fruits. This call removes them, and just the
  // seed entry is left, which is the state that counts as a lost crowd.
  pc->FormatStickMan();  // an obstacle's purge
  ASSERT_EQ(pc->Fruits.size(), 1u);
  // The check runs on every third frame, so three frames contain it once wherever the count stands
  // now.
  Frames(3);
  EXPECT_EQ(hub.Of(Common::OnGecisUIOpen), std::vector<int>{3});
  EXPECT_FALSE(pc->acceptMoving);
  EXPECT_EQ(Played(RunnerSound::kCrowdLost, true), 1);
  EXPECT_EQ(Played(RunnerSound::kCrowdMusic, false), 1);
}

TEST_F(Runner, MarchTakesLessTimeForEveryLaterFigureDownToOneSecond) {
  pc->chapterIndex = 1;
  AddFigures(99);
  // All start at zero with the blender 1000 ahead, so a figure's z divided by 1000 is its eased
  // progress.
  for (auto& f : pc->Fruits) f->set_position(Vec3(0.f));
  eng::Transform* blender = scene->CreateObject("Blender")->transform();
  blender->set_position(Vec3(0, 0, 1000));
  Common::OnChapterCompleted(ChapterInfo(1, blender, nullptr));
  EXPECT_FALSE(pc->acceptMoving);

  Frames(100);  // 2 s
  auto expected = [](float duration) {
    // The share of time is capped at 1 because figures with a march shorter than 2 s have already
    // arrived.
    return 1000.f * eng::EaseValue(eng::kDefaultEase, std::min(1.f, 2.f / duration));
  };
  EXPECT_NEAR(pc->Fruits[0]->position().z, expected(4.95f), 0.1f);
  EXPECT_NEAR(pc->Fruits[1]->position().z, expected(4.90f), 0.1f);
  EXPECT_NEAR(pc->Fruits[2]->position().z, expected(4.85f), 0.1f);
  // Durations fall by 0.05 s per entry from 4.95 s, so entry 79 is the first to reach 1 s: 4.95 -
  // 3.95. Entry 99 would get zero without the floor. After 2 s both must be at the blender.
  EXPECT_NEAR(pc->Fruits[79]->position().z, 1000.f, 1e-3f);
  EXPECT_NEAR(pc->Fruits[99]->position().z, 1000.f, 1e-3f);
  EXPECT_TRUE(pc->Fruits[50]->game_object()->GetComponent<eng::Animator>()->GetBool("Run"));
}

TEST_F(Runner, OtherChaptersAndADisabledRunnerLeaveTheCrowdAlone) {
  // Chapter 2 comes without a blender, and the runner must neither stop nor start a march for it.
  Common::OnChapterCompleted(ChapterInfo(2, nullptr, nullptr));
  EXPECT_TRUE(pc->acceptMoving);
  pc->set_enabled(false);
  EXPECT_TRUE(Common::GetSGateInfo.empty());
  EXPECT_TRUE(Common::GetCountGateInfo.empty());
  EXPECT_TRUE(Common::FormatCount.empty());
  EXPECT_TRUE(Common::SpawnBlood.empty());
  // Disabling removes the gate, formation and splash listeners, but the one for the end of a fight
  // stays connected.
  EXPECT_FALSE(Common::OnEnemyDestroyed.empty());
}

}  // namespace
