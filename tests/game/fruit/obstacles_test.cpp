// Road hazards and pieces: figures destroyed by obstacles and hazard volumes with a throttled hit
// sound, obstacle kinds and their animator bools, the picks of selectors and drills, ramp jumps
// and the thief stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/fruit/Drill.h"
#include "game/fruit/ObsDestroy.h"
#include "game/fruit/Obstacle.h"
#include "game/fruit/ObstacleSelector.h"
#include "game/fruit/Ramp.h"
#include "game/fruit/ThieftBase.h"
#include "game/fruit/hazard_types.h"
#include "game/services/SoundManager.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hub_recorder.h"
#include "tests/support/recorder.h"

namespace {

using eng::GameObject;
using eng::Handle;
using eng::Vec3;
using eng::test::Recorder;

constexpr float kStep = 0.02f;  // one fixed step per frame

// The hit sound as the sound hook below records it.
const std::string kHit = std::to_string(int(RunnerSound::kJuicySquish)) + ":on";

// Each test builds its objects, advances the world with Frames and then reads two logs: events
// holds the splashes and re-form requests, sounds holds what the sound hook saw. Figures are held
// through Handles, which turn false once the object is destroyed, so a test can ask about a figure
// that is already gone.
class Hazards : public game_test::GameTest {
 protected:
  void SetUp() override {
    RegisterHazardTypes();
    // A fixed seed makes the random draws repeat from run to run, which the tests with statistical
    // bounds rely on.
    eng::Random::Seed(5);
    // Stands in for the runner: records splashes and re-form requests.
    runner.Listen(Common::SpawnBlood, [](Vec3) { return "blood"; });
    runner.Listen(Common::FormatCount, [] { return "format"; });
    // Entries take the form number, colon, on or off. kHit is built the same way, so both must
    // change together.
    SoundManager::OnPlaySound = [this](int i, bool on) {
      sounds.Add(std::to_string(i) + (on ? ":on" : ":off"));
    };
  }
  // At 0.02 s a frame, Frames(25) is half a second and Frames(50) a full one; the waits in the
  // tests below are counted this way.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }
  // A crowd figure as the templates make it: trigger capsule on a kinematic body.
  GameObject* Figure(const Vec3& pos, const char* tag = "Running") {
    // The tag decides how hazards treat the object: the tests expect Running and Idleing to be
    // destroyed, Player and Bardak to be left alone.
    GameObject* go = scene->CreateObject("elma");
    go->set_tag(tag);
    go->transform()->set_position(pos);
    auto* capsule = go->AddComponent<eng::CapsuleCollider>();
    capsule->set_is_trigger(true);
    go->AddComponent<eng::Rigidbody>()->set_is_kinematic(true);
    return go;
  }
  GameObject* Volume(const char* name, const Vec3& pos) {
    GameObject* go = scene->CreateObject(name);
    go->transform()->set_position(pos);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->set_size(Vec3(2, 2, 2));
    box->set_is_trigger(true);
    return go;
  }
  eng::Animator* KindAnimator(GameObject* go) {
    auto* anim = go->AddComponent<eng::Animator>();
    // Names must equal the text of ObstacleTypeName, since the kind test compares the two. Static
    // is declared as well, so that a wrongly set Static bool would show up.
    for (const char* name : {"Static", "Drill", "Pendulum", "Squash", "Cotter", "Sümük"})
      anim->parameters.push_back({name, eng::AnimatorParameterType::kBool});
    return anim;
  }

  Recorder events;
  Recorder sounds;
  // Declared after events because it keeps a pointer to it: members are destroyed in reverse
  // order, so the recorder goes before the log it writes to.
  game_test::HubRecorder runner{&events};
};

// A sleepDuration of zero turns the sound off without touching the destruction. The two figures
// share one spot and carry the two figure tags, so two splashes prove that neither hit hides the
// other and that both tags count.
TEST_F(Hazards, SilentObstacleStillDestroysFigures) {
  auto* obstacle = Volume("Saw", Vec3(0, 0, 10))->AddComponent<Obstacle>();
  obstacle->sleepDuration = 0.f;
  Handle<GameObject> a(Figure(Vec3(0, 0, 10)));
  Handle<GameObject> b(Figure(Vec3(0, 0, 10), "Idleing"));
  Frames(2);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(events.Count("blood"), 2);
  EXPECT_TRUE(sounds.lines.empty());
  EXPECT_FALSE(obstacle->sleep);
}

// The first hit falls at the start, the second after about 0.3 s and the third after 42 frames, or
// 0.84 s. With a re-arm time of 0.5 s the second is silent and the third sounds. If the 3 s
// duration were honoured, the third would be silent too.
TEST_F(Hazards, ObstacleHitSoundRearmsAfterHalfASecondWhateverItsDuration) {
  auto* obstacle = Volume("Saw", Vec3(0, 0, 10))->AddComponent<Obstacle>();
  obstacle->sleepDuration = 3.f;  // only its zero matters
  Handle<GameObject> first(Figure(Vec3(0, 0, 10)));
  Frames(15);  // 0.3 s
  Handle<GameObject> second(Figure(Vec3(0, 0, 10)));
  Frames(2);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(events.Count("blood"), 2);
  EXPECT_EQ(sounds.Joined(), kHit);

  Frames(25);  // past 0.5 s after the first hit
  Handle<GameObject> third(Figure(Vec3(0, 0, 10)));
  Frames(2);
  EXPECT_FALSE(third);
  EXPECT_EQ(sounds.Joined(), kHit + " " + kHit);
}

// The cup stands in an Obstacle and the player in an ObsDestroy, so both hazard classes are
// covered. The player never enters or leaves the Saw, so no re-form request can reach the log by
// chance. The local runner handle hides the fixture's member of that name.
TEST_F(Hazards, ObstaclesIgnoreBodiesThatAreNoFigures) {
  Volume("Saw", Vec3(0, 0, 10))->AddComponent<Obstacle>();
  Volume("Pit", Vec3(0, 0, 20))->AddComponent<ObsDestroy>()->sleepTime = 0.5f;
  Handle<GameObject> cup(Figure(Vec3(0, 0, 10), "Bardak"));
  Handle<GameObject> runner(Figure(Vec3(0, 0, 20), "Player"));
  Frames(3);
  EXPECT_TRUE(cup);
  EXPECT_TRUE(runner);
  EXPECT_TRUE(events.lines.empty());
  EXPECT_TRUE(sounds.lines.empty());
}

TEST_F(Hazards, RunnerLeavingAnObstacleSometimesReformsTheCrowd) {
  Volume("Saw", Vec3(0, 0, 0))->AddComponent<Obstacle>();
  GameObject* runner = Figure(Vec3(0, 0, 0), "Player");
  constexpr int kPasses = 200;
  // One pass is a frame inside the volume and a frame 50 units away, which gives one enter and one
  // exit. Without a frame after each move, the physics step would not see the change.
  for (int i = 0; i < kPasses; ++i) {
    runner->transform()->set_position(Vec3(0, 0, 0));
    Frames(1);
    runner->transform()->set_position(Vec3(0, 0, 50));
    Frames(1);
  }
  // Chance 1/10 per exit: 20 of 200 expected; the bounds are about three deviations.
  EXPECT_GT(events.Count("format"), 7);
  // The deviation is the root of 200 * 0.1 * 0.9, about 4.24, so three of them give 20 plus or
  // minus 12.7 and counts from 8 to 32 pass.
  EXPECT_LT(events.Count("format"), 33);
}

TEST_F(Hazards, EachMovingKindSetsItsOwnBoolAndStaticSetsNone) {
  const ObstacleType kinds[] = {ObstacleType::Static, ObstacleType::Drill,  ObstacleType::Pendulum,
                                ObstacleType::Squash, ObstacleType::Cotter, ObstacleType::Sümük};
  std::vector<std::pair<ObstacleType, eng::Animator*>> made;
  for (ObstacleType kind : kinds) {
    GameObject* go = scene->CreateObject("Obstacle");
    // The type is set and the animator added after the Obstacle exists, so the component has to
    // read both during the first frame and not while it is being added.
    auto* obstacle = go->AddComponent<Obstacle>();
    obstacle->type = kind;
    made.push_back({kind, KindAnimator(go)});
  }
  Frames(1);
  for (auto [kind, anim] : made) {
    SCOPED_TRACE(std::string(ObstacleTypeName(kind)));
    // Six kinds against six bools make 36 checks, of which five expect true: the own bool of each
    // kind except Static.
    for (const auto& p : anim->parameters)
      EXPECT_EQ(anim->GetBool(p.name),
                kind != ObstacleType::Static && p.name == ObstacleTypeName(kind));
  }
}

TEST_F(Hazards, DrillFitsItsBoxToTheMeshBounds) {
  GameObject* go = scene->CreateObject("Drill");
  auto mesh = std::make_shared<eng::Mesh>();
  // Bounds are given as centre, then size. A centre at 1.5 with a height of 3 puts the mesh's foot
  // at y 0, so a box that took the size but kept its old centre would fail the test.
  mesh->set_bounds({Vec3(0, 1.5f, 0), Vec3(1, 3, 0.5f)});
  go->AddComponent<eng::MeshFilter>()->mesh = mesh;
  auto* box = go->AddComponent<eng::BoxCollider>();
  go->AddComponent<Obstacle>()->type = ObstacleType::Drill;
  Frames(1);
  EXPECT_EQ(box->size(), Vec3(1, 3, 0.5f));
  EXPECT_EQ(box->center(), Vec3(0, 1.5f, 0));
}

// The kind may be written as a name or as a number, where 3 stands for Squash. A sets
// sleepDuration to 0, which differs from the default of 0.4 that B keeps by leaving the field out.
TEST_F(Hazards, SceneDataNamesTheKindAndCopiesKeepIt) {
  constexpr const char* kScene = R"({
    "name": "Road",
    "objects": [
      {"name": "A", "components": [{"type": "Obstacle", "ObstacleType": "Sümük",
                                    "sleepDuration": 0}]},
      {"name": "B", "components": [{"type": "Obstacle", "ObstacleType": 3}]}
    ]
  })";
  eng::Scene* road = world.scenes().CreateEmpty();
  ASSERT_TRUE(eng::LoadSceneJson(kScene, "road.json", *road));
  auto* a = road->Find("A")->GetComponent<Obstacle>();
  auto* b = road->Find("B")->GetComponent<Obstacle>();
  EXPECT_EQ(a->type, ObstacleType::Sümük);
  EXPECT_EQ(a->sleepDuration, 0.f);
  EXPECT_EQ(b->type, ObstacleType::Squash);
  EXPECT_EQ(b->sleepDuration, 0.4f);
  GameObject* copy = eng::Instantiate(road->Find("A"));
  EXPECT_EQ(copy->GetComponent<Obstacle>()->type, ObstacleType::Sümük);
}

// Names must match exactly: Sumuk without its umlauts is no kind. The load as a whole then returns
// false and logs one error, instead of falling back to a default kind.
TEST_F(Hazards, SceneDataRejectsAnUnknownKind) {
  constexpr const char* kScene = R"({
    "name": "Road",
    "objects": [{"name": "A", "components": [{"type": "Obstacle", "ObstacleType": "Sumuk"}]}]
  })";
  eng::Scene* road = world.scenes().CreateEmpty();
  eng::LogCapture log;
  EXPECT_FALSE(eng::LoadSceneJson(kScene, "road.json", *road));
  EXPECT_EQ(log.Count(eng::LogLevel::kError, "unknown value \"Sumuk\""), 1);
}

TEST_F(Hazards, SquashBaseTakesItsAlternativePoseHalfTheTime) {
  std::vector<eng::Transform*> bases;
  for (int i = 0; i < 200; ++i) {
    GameObject* go = scene->CreateObject("Squash");
    eng::Transform* base = scene->CreateObject("Base", go->transform())->transform();
    auto* obstacle = go->AddComponent<Obstacle>();
    obstacle->type = ObstacleType::Squash;
    obstacle->ObsBase = Handle<eng::Transform>(base);
    obstacle->vec = Vec3(0, 90, 0);
    obstacle->PosVec = Vec3(1, 0, 0);
    bases.push_back(base);
  }
  Frames(1);
  int moved = 0;
  for (eng::Transform* base : bases) {
    // The position tells which pose was drawn, and the angle must agree with it. This catches a
    // base that was moved but not turned, or turned but not moved.
    if (base->local_position() == Vec3(0)) {
      EXPECT_NEAR(base->euler_angles().y, 0.f, 1e-3f);
      continue;
    }
    ++moved;
    EXPECT_EQ(base->local_position(), Vec3(1, 0, 0));
    EXPECT_NEAR(base->euler_angles().y, 90.f, 1e-3f);
  }
  // Even chance: 100 of 200 expected; the bounds are about three deviations.
  EXPECT_GT(moved, 78);
  // The deviation is the root of 200 * 0.25, about 7.07, so three of them reach from 78.8 to
  // 121.2.
  EXPECT_LT(moved, 122);
}

TEST_F(Hazards, HazardVolumeForcesTriggerAndKinematicBodyWhenCreated) {
  GameObject* go = scene->CreateObject("Pit");
  auto* box = go->AddComponent<eng::BoxCollider>();
  auto* body = go->AddComponent<eng::Rigidbody>();
  // These two checks make sure the collider and body start in the opposite state; otherwise the
  // expectations below could pass without ObsDestroy doing anything. No frame is run, so the
  // change must happen inside AddComponent.
  ASSERT_FALSE(box->is_trigger());
  ASSERT_TRUE(body->use_gravity());
  go->AddComponent<ObsDestroy>();
  EXPECT_TRUE(box->is_trigger());
  EXPECT_TRUE(body->is_kinematic());
  EXPECT_FALSE(body->use_gravity());
}

// The second figure arrives after 0.5 s and is destroyed in silence; the third arrives after 57
// frames, or 1.14 s, and sounds again. Unlike the half second of Obstacle, the pause here follows
// the value of sleepTime.
TEST_F(Hazards, HazardVolumeThrottlesItsSoundBySleepTime) {
  GameObject* pit = Volume("Pit", Vec3(0, 0, 10));
  pit->AddComponent<eng::Rigidbody>();
  auto* volume = pit->AddComponent<ObsDestroy>();
  volume->sleepTime = 1.f;
  Handle<GameObject> first(Figure(Vec3(0, 0, 10), "Idleing"));
  Frames(25);  // 0.5 s: still asleep
  Handle<GameObject> second(Figure(Vec3(0, 0, 10)));
  Frames(2);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(events.Count("blood"), 2);
  EXPECT_EQ(sounds.Joined(), kHit);
  Frames(30);  // past 1 s after the first hit
  Figure(Vec3(0, 0, 10));
  Frames(2);
  EXPECT_EQ(sounds.Joined(), kHit + " " + kHit);

  volume->sleepTime = 0.f;
  // These 1.2 s let the pause after the third hit run out, so the silence that follows comes from
  // the zero sleepTime and not from a pause still running.
  Frames(60);
  Handle<GameObject> silent(Figure(Vec3(0, 0, 10)));
  Frames(2);
  EXPECT_FALSE(silent);
  EXPECT_EQ(events.Count("blood"), 4);
  EXPECT_EQ(sounds.Joined(), kHit + " " + kHit);
}

TEST_F(Hazards, SelectorPlacesOneOfItsTemplatesUnderTr) {
  GameObject* shelf = scene->CreateObject("Templates");
  // Templates sit under an inactive shelf, so they take no part in the scene themselves. The
  // selectors copy them, and each copy keeps its template's name, which is how the test tells the
  // picks apart.
  shelf->SetActive(false);
  std::vector<Handle<GameObject>> templates;
  for (const char* name : {"Saw", "Drill", "Pendulum"})
    templates.emplace_back(scene->CreateObject(name, shelf->transform()));
  std::vector<eng::Transform*> parents;
  for (int i = 0; i < 60; ++i) {
    GameObject* go = scene->CreateObject("Selector");
    eng::Transform* tr = scene->CreateObject("Slot", go->transform())->transform();
    auto* selector = go->AddComponent<ObstacleSelector>();
    selector->Obstacles = templates;
    selector->tr = Handle<eng::Transform>(tr);
    parents.push_back(tr);
  }
  Frames(1);
  std::set<std::string> chosen;
  for (eng::Transform* tr : parents) {
    // An assertion that stops the test, since GetChild(0) on the next line needs a child to exist.
    ASSERT_EQ(tr->child_count(), 1);
    chosen.insert(tr->GetChild(0)->game_object()->name());
    EXPECT_EQ(tr->parent()->child_count(), 1) << "the copy went under the selector itself";
  }
  // With even picks, the chance that 60 selectors miss one of three templates is about 3 *
  // (2/3)^60, far below one in a billion.
  EXPECT_EQ(chosen.size(), 3u);
}

TEST_F(Hazards, DrillGivesEveryBitTheSameMesh) {
  const std::vector<std::shared_ptr<eng::Mesh>> meshes = {
      std::make_shared<eng::Mesh>(), std::make_shared<eng::Mesh>(), std::make_shared<eng::Mesh>()};
  std::vector<Drill*> drills;
  for (int i = 0; i < 30; ++i) {
    GameObject* go = scene->CreateObject("DrillBits");
    for (int k = 0; k < 3; ++k)
      scene->CreateObject("Bit", go->transform())->AddComponent<eng::MeshFilter>();
    auto* drill = go->AddComponent<Drill>();
    drill->DrilleMeshes = meshes;
    drills.push_back(drill);
  }
  Frames(1);
  std::set<eng::Mesh*> used;
  for (Drill* drill : drills) {
    eng::Transform* t = drill->transform();
    auto* first = t->GetChild(0)->game_object()->GetComponent<eng::MeshFilter>()->mesh.get();
    // Without this check, bits that were given no mesh would agree with each other and pass the
    // comparison below.
    ASSERT_NE(first, nullptr);
    for (eng::Transform* bit : t->children())
      EXPECT_EQ(bit->game_object()->GetComponent<eng::MeshFilter>()->mesh.get(), first);
    used.insert(first);
  }
  EXPECT_EQ(used.size(), meshes.size());
}

// Both figures touch the ramp, but one stands at y 0 and the other at 0.5, and the second must
// keep its exact position in every frame. The road stays at the origin, so local and world
// positions are equal.
TEST_F(Hazards, RampLaunchesOnlyFiguresOnTheGround) {
  GameObject* road = scene->CreateObject("Road");
  Volume("Ramp", Vec3(0, 0, 10))->AddComponent<Ramp>();
  GameObject* grounded = Figure(Vec3(0, 0, 10));
  GameObject* airborne = Figure(Vec3(1, 0.5f, 10));
  grounded->transform()->SetParent(road->transform());
  airborne->transform()->SetParent(road->transform());
  float peak = 0.f;
  for (int i = 0; i < 50; ++i) {  // 1 s: the jump's apex
    Frames(1);
    peak = std::max(peak, grounded->transform()->local_position().y);
    EXPECT_EQ(airborne->transform()->local_position(), Vec3(1, 0.5f, 10));
  }
  // The lower bound of 4.75 leaves five percent of slack, because the highest point may fall
  // between two sampled frames.
  EXPECT_GE(peak, 5.f * 0.95f);
  EXPECT_LE(peak, 8.f);
  Frames(60);  // lands after 2 s, on the ground at its own x and z
  EXPECT_EQ(grounded->transform()->local_position(), Vec3(0, 0, 10));
}

// The steps run from what must not wake the thief to what must: a cup 20 units away, a crowd
// figure at the stand, then a cup at the stand. The order matters, because once the bool is true
// the other two cases would prove nothing.
TEST_F(Hazards, ThiefStandWakesItsThiefWhenACupPasses) {
  GameObject* stand = Volume("Stand", Vec3(0, 0, 10));
  GameObject* thief = scene->CreateObject("Thief", stand->transform());
  auto* anim = thief->AddComponent<eng::Animator>();
  anim->parameters.push_back({"Thief", eng::AnimatorParameterType::kBool});
  auto* base = stand->AddComponent<ThieftBase>();
  Figure(Vec3(0, 0, 30), "Bardak");
  Frames(1);
  EXPECT_EQ(base->anim.get(), anim);
  EXPECT_FALSE(anim->GetBool("Thief"));
  // Either sign is accepted, so the thief may be mirrored along x but not resized.
  EXPECT_EQ(std::abs(thief->transform()->local_scale().x), 1.f);
  Figure(Vec3(0, 0, 10), "Running");
  Frames(2);
  EXPECT_FALSE(anim->GetBool("Thief"));
  Figure(Vec3(0, 0, 10), "Bardak");
  Frames(2);
  EXPECT_TRUE(anim->GetBool("Thief"));
}

}  // namespace
