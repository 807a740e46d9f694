// Road hazards and pieces: figures destroyed by obstacles and hazard volumes with a throttled hit
// sound, obstacle kinds and their animator bools, the picks of selectors and drills, ramp jumps
// and the thief stand.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/app/world.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "game/core/Common.h"
#include "game/fruit/Drill.h"
#include "game/fruit/ObsDestroy.h"
#include "game/fruit/Obstacle.h"
#include "game/fruit/ObstacleSelector.h"
#include "game/fruit/Ramp.h"
#include "game/fruit/ThieftBase.h"
#include "game/fruit/hazard_types.h"
#include "game/services/SoundManager.h"
#include "tests/support/recorder.h"

namespace {

using eng::GameObject;
using eng::Handle;
using eng::Vec3;
using eng::test::Recorder;

constexpr float kStep = 0.02f;  // one fixed step per frame

// Stands in for the runner: records splashes and re-form requests.
class RunnerStub : public eng::Component {
 public:
  Recorder* rec = nullptr;
  void OnBlood(Vec3) { rec->Add("blood"); }
  void OnFormat() { rec->Add("format"); }
};

class Hazards : public ::testing::Test {
 protected:
  void SetUp() override {
    Common::ClearAllBindings();
    RegisterHazardTypes();
    eng::Random::Seed(5);
    scene = world.scenes().CreateEmpty();
    auto* stub = scene->CreateObject("Runner")->AddComponent<RunnerStub>();
    stub->rec = &events;
    Common::SpawnBlood.Append(stub, &RunnerStub::OnBlood);
    Common::FormatCount.Append(stub, &RunnerStub::OnFormat);
    SoundManager::OnPlaySound = [this](int i, bool on) {
      sounds.Add(std::to_string(i) + (on ? ":on" : ":off"));
    };
  }
  void TearDown() override {
    SoundManager::OnPlaySound = nullptr;
    Common::ClearAllBindings();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }
  // A crowd figure as the templates make it: trigger capsule on a kinematic body.
  GameObject* Figure(const Vec3& pos, const char* tag = "Running") {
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
    for (const char* name : {"Static", "Drill", "Pendulum", "Squash", "Cotter", "Sümük"})
      anim->parameters.push_back({name, eng::AnimatorParameterType::kBool});
    return anim;
  }

  Recorder events;
  Recorder sounds;
  eng::World world;
  eng::Scene* scene = nullptr;
};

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
  EXPECT_EQ(sounds.Joined(), "4:on");

  Frames(25);  // past 0.5 s after the first hit
  Handle<GameObject> third(Figure(Vec3(0, 0, 10)));
  Frames(2);
  EXPECT_FALSE(third);
  EXPECT_EQ(sounds.Joined(), "4:on 4:on");
}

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
  for (int i = 0; i < kPasses; ++i) {
    runner->transform()->set_position(Vec3(0, 0, 0));
    Frames(1);
    runner->transform()->set_position(Vec3(0, 0, 50));
    Frames(1);
  }
  // Chance 1/10 per exit: 20 of 200 expected; the bounds are about three deviations.
  EXPECT_GT(events.Count("format"), 7);
  EXPECT_LT(events.Count("format"), 33);
}

TEST_F(Hazards, EachMovingKindSetsItsOwnBoolAndStaticSetsNone) {
  const ObstacleType kinds[] = {ObstacleType::Static, ObstacleType::Drill,  ObstacleType::Pendulum,
                                ObstacleType::Squash, ObstacleType::Cotter, ObstacleType::Sümük};
  std::vector<std::pair<ObstacleType, eng::Animator*>> made;
  for (ObstacleType kind : kinds) {
    GameObject* go = scene->CreateObject("Obstacle");
    auto* obstacle = go->AddComponent<Obstacle>();
    obstacle->type = kind;
    made.push_back({kind, KindAnimator(go)});
  }
  Frames(1);
  for (auto [kind, anim] : made) {
    SCOPED_TRACE(std::string(ObstacleTypeName(kind)));
    for (const auto& p : anim->parameters)
      EXPECT_EQ(anim->GetBool(p.name),
                kind != ObstacleType::Static && p.name == ObstacleTypeName(kind));
  }
}

TEST_F(Hazards, DrillFitsItsBoxToTheMeshBounds) {
  GameObject* go = scene->CreateObject("Drill");
  auto mesh = std::make_shared<eng::Mesh>();
  mesh->set_bounds({Vec3(0, 1.5f, 0), Vec3(1, 3, 0.5f)});
  go->AddComponent<eng::MeshFilter>()->mesh = mesh;
  auto* box = go->AddComponent<eng::BoxCollider>();
  go->AddComponent<Obstacle>()->type = ObstacleType::Drill;
  Frames(1);
  EXPECT_EQ(box->size(), Vec3(1, 3, 0.5f));
  EXPECT_EQ(box->center(), Vec3(0, 1.5f, 0));
}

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

}  // namespace
