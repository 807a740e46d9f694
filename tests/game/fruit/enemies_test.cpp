// Enemy crowds: spawning and formation, hearts and the crowd wiped out, the hit volume's sleep,
// the charge and its stop distances, the halt when the runner has no figures, and cups.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/vibration.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/fruit/Destroy.h"
#include "game/fruit/Enemy.h"
#include "game/fruit/EnemyBase.h"
#include "game/fruit/PlayerController.h"
#include "game/fruit/runner_types.h"
#include "game/services/SoundManager.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hub_recorder.h"

namespace {

using eng::GameObject;
using eng::Vec3;

constexpr float kStep = 0.02f;  // one fixed step per frame

void Declare(eng::Animator* a, const char* name, eng::AnimatorParameterType type) {
  eng::AnimatorParameter p;
  p.name = name;
  p.type = type;
  a->parameters.push_back(p);
}

// The seed at which a crowd draws `count` enemies (its two draws come first at start).
uint64_t SeedForCrowdOf(int count) {
  // Tries seeds in turn, repeating the crowd's two draws in the same order. A count the second
  // draw cannot give would loop forever. The search uses up the winning seed's first draws, so the
  // caller must seed again with the result.
  for (uint64_t s = 1;; ++s) {
    eng::Random::Seed(s);
    eng::Random::Range(0, 2);
    if (eng::Random::Range(5, 13) == count) return s;
  }
}

// Builds crowds, figures and a runner from code, so the tests can steer contacts either through
// physics or by calling the handlers directly.
class Enemies : public game_test::GameTest {
 protected:
  void SetUp() override {
    RegisterRunnerTypes();
    SoundManager::OnPlaySound = [this](int i, bool on) { sounds.emplace_back(i, on); };
    // The vibration count is shared by the whole process, so it is cleared to keep earlier tests
    // out of it.
    eng::Vibration::Reset();
    hub.Listen(Common::OnEnemyDestroyed);
    hub.Listen(Common::SpawnBlood);
    hub.Listen(Common::OnRemoveGlass);
    hub.Listen(Common::OnGlassesJump);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }
  // Type 0 carries its animator on the root, type 1 on its first child.
  GameObject* EnemyTemplate(int type) {
    eng::Scene& t = world.scenes().templates();
    GameObject* root = t.CreateObject("Enemy" + std::to_string(type), nullptr, true);
    // Two layouts make the crowd code look for the animator below the root as well as on it.
    GameObject* animated = type == 0 ? root : t.CreateObject("Model", root->transform(), true);
    auto* a = animated->AddComponent<eng::Animator>();
    Declare(a, "CycleOffset", eng::AnimatorParameterType::kFloat);
    Declare(a, "Attack", eng::AnimatorParameterType::kBool);
    GameObject* hit = t.CreateObject("Hit", root->transform(), true);
    auto* sphere = hit->AddComponent<eng::SphereCollider>();
    sphere->set_is_trigger(true);
    sphere->set_radius(0.5f);
    auto* enemy = root->AddComponent<Enemy>();
    // Links the enemy to its hit volume. The volume is a child of the enemy, so tests get from a
    // volume back to its enemy through the parent.
    enemy->destroy = hit->AddComponent<Destroy>();
    return root;
  }
  // A crowd that will draw `count` enemies when it starts (next frame).
  EnemyBase* Crowd(int count) {
    GameObject* root = scene->CreateObject("Enemies");
    root->set_tag("Enemy");
    auto* box = root->AddComponent<eng::BoxCollider>();
    box->set_is_trigger(true);
    // Reaches 2 units to each side, so a runner standing at the origin is inside it and sets off
    // the charge.
    box->set_size(Vec3(4.f));
    auto* base = root->AddComponent<EnemyBase>();
    // With these values enemy i stands at distance sqrt(i) and angle 2.4 * i radians, which keeps
    // the expected places simple to compute.
    base->DistanceFactor = 1.f;
    base->Radius = 2.4f;
    base->Enemy = {EnemyTemplate(0), EnemyTemplate(1)};
    // Seeds last, after the templates are built. A random draw between here and the crowd's first
    // frame would change its size.
    eng::Random::Seed(SeedForCrowdOf(count));
    return base;
  }
  GameObject* Figure(const Vec3& at) {
    GameObject* f = scene->CreateObject("karpuz");
    f->set_tag("Running");
    f->transform()->set_position(at);
    auto* c = f->AddComponent<eng::CapsuleCollider>();
    c->set_is_trigger(true);
    // Kinematic, so the figure stays where it was put while physics still reports its contacts.
    f->AddComponent<eng::Rigidbody>()->set_is_kinematic(true);
    return f;
  }
  // The runner with a figure list whose entries stand at `figures_at`.
  PlayerController* Runner(const Vec3& at, const Vec3& figures_at) {
    GameObject* r = scene->CreateObject("Runner");
    r->set_tag("Player");
    r->transform()->set_position(at);
    r->AddComponent<eng::CapsuleCollider>()->set_is_trigger(true);
    r->AddComponent<eng::Rigidbody>()->set_is_kinematic(true);
    auto* pc = r->AddComponent<PlayerController>();
    // Two entries, because a list cut down to one already counts as no figures left and stops the
    // charge.
    for (int i = 0; i < 2; ++i) {
      GameObject* f = scene->CreateObject("Target");
      f->transform()->set_position(figures_at);
      pc->Fruits.emplace_back(f->transform());
    }
    return pc;
  }
  eng::Animator* AnimatorOf(EnemyBase* base, int i) {
    // The search includes the object itself, so it finds the animator in both enemy layouts.
    return base->transform()->GetChild(i)->game_object()->GetComponentInChildren<eng::Animator>();
  }
  Destroy* HitOf(EnemyBase* base, int i) {
    return base->transform()->GetChild(i)->game_object()->GetComponentInChildren<Destroy>();
  }
  int Played(RunnerSound sound, bool on) const {
    int n = 0;
    for (const auto& s : sounds) n += s.first == int(sound) && s.second == on;
    return n;
  }

  game_test::HubRecorder hub;
  std::vector<std::pair<int, bool>> sounds;
};

TEST_F(Enemies, StartSpawnsTheCrowdOnASpiralFacingTheRunner) {
  EnemyBase* base = Crowd(12);
  // 0.8 s gives the enemies time to reach their places in the formation; one frame is enough only
  // for the count.
  Frames(40);
  ASSERT_EQ(base->transform()->child_count(), 12);
  EXPECT_EQ(base->EnemyCount, 12);
  for (int i = 0; i < 12; ++i) {
    float r = std::sqrt(float(i));
    Vec3 p = base->transform()->GetChild(i)->local_position();
    // Example: enemy 4 stands at distance 2 and angle 9.6 radians.
    EXPECT_NEAR(p.x, r * std::cos(2.4f * i), 1e-4f) << i;
    EXPECT_NEAR(p.z, r * std::sin(2.4f * i), 1e-4f) << i;
    Vec3 facing = base->transform()->GetChild(i)->forward();
    EXPECT_NEAR(facing.z, -1.f, 1e-4f) << i;
    float cycle = AnimatorOf(base, i)->GetFloat("CycleOffset");
    EXPECT_GE(cycle, 0.f);
    EXPECT_LE(cycle, 10.f);
  }
}

TEST_F(Enemies, FiftyContactsWipeOutFiveEnemies) {
  EnemyBase* base = Crowd(5);
  Frames(1);
  ASSERT_EQ(base->EnemyCount, 5);
  std::vector<Destroy*> hits;
  for (int i = 0; i < 5; ++i) hits.push_back(HitOf(base, i));
  int contacts = 0;
  // Each enemy has 10 hearts, so ten rounds over five enemies make the 50 contacts. A round
  // touches each volume once, so none is hit while asleep and no pointer is used after its enemy
  // is gone.
  for (int round = 0; round < 10; ++round) {
    for (Destroy* hit : hits) {
      // Checked before each contact, so the report may come from the fiftieth and not earlier.
      EXPECT_EQ(hub.Count(Common::OnEnemyDestroyed), 0) << contacts;
      // Placed far from the crowd, so physics cannot add a contact to the one made by hand.
      GameObject* f = Figure(Vec3(50, 0, 0));
      hit->OnTriggerEnter(f->GetComponent<eng::Collider>());
      ++contacts;
    }
    Frames(16);  // past every volume's 0.3 s sleep
  }
  EXPECT_EQ(contacts, 50);
  EXPECT_EQ(hub.Count(Common::OnEnemyDestroyed), 1);
  EXPECT_EQ(base->EnemyCount, 0);
  EXPECT_EQ(base->transform()->child_count(), 0);
  EXPECT_EQ(hub.Of(Common::SpawnBlood).size(), 50u);
  EXPECT_TRUE(scene->FindAllWithTag("Running").empty());
  EXPECT_FALSE(base->game_object()->GetComponent<eng::Collider>()->enabled());
}

TEST_F(Enemies, AHitVolumeTakesOneFigureThenSleeps) {
  EnemyBase* base = Crowd(5);
  Frames(40);
  Destroy* hit = HitOf(base, 0);
  auto* enemy = hit->transform()->parent()->game_object()->GetComponent<Enemy>();
  Vec3 at = hit->transform()->position();
  // Both figures stand on the same spot and touch the volume in the same step, which is what puts
  // the limit of one figure at a time to work.
  eng::Handle<GameObject> a(Figure(at)), b(Figure(at));

  Frames(1);
  // Which of the two is taken depends on the order of contacts, so either one is accepted.
  EXPECT_NE(bool(a), bool(b));  // exactly one taken
  EXPECT_EQ(enemy->Heart, 9);
  EXPECT_FALSE(hit->game_object()->GetComponent<eng::Collider>()->enabled());
  ASSERT_EQ(hub.Of(Common::SpawnBlood).size(), 1u);
  EXPECT_NEAR(glm::distance(hub.Of(Common::SpawnBlood)[0], at), 0.f, 1e-4f);
  Frames(12);  // 0.24 s
  EXPECT_TRUE(a || b);
  // Makes 0.36 s since the first hit, past the 0.3 s sleep. The volume wakes with the second
  // figure still inside and takes it.
  Frames(6);
  EXPECT_FALSE(a || b);
  EXPECT_EQ(enemy->Heart, 8);
}

TEST_F(Enemies, ChargeHaltsTheOuterRingsShortAndStopsWhenTheFiguresAreGone) {
  EnemyBase* base = Crowd(12);
  // The runner stands inside the crowd's box while its figures are 30 units away, so the charge
  // starts at once and has a long way to run.
  PlayerController* pc = Runner(Vec3(0.f), Vec3(0, 0, -30));
  Frames(2);
  EXPECT_TRUE(base->attack);
  EXPECT_FALSE(base->game_object()->GetComponent<eng::Collider>()->enabled());
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(AnimatorOf(base, i)->GetBool("Attack")) << i;

  Frames(1000);  // 20 s
  for (int i = 0; i < 12; ++i) {
    float d = glm::distance(base->transform()->GetChild(i)->position(), Vec3(0, 0, -30));
    float stop = EnemyBase::StopDistance(i);
    EXPECT_LT(d, stop + 0.01f) << i;
    // Lets an enemy rest up to 2 percent inside its stop distance: for 10 the accepted range is
    // 9.79 to 10.01.
    EXPECT_GE(d, stop * 0.98f - 0.01f) << i;
  }
  EXPECT_FLOAT_EQ(EnemyBase::StopDistance(2), 0.f);
  EXPECT_FLOAT_EQ(EnemyBase::StopDistance(9), 10.f);
  EXPECT_FLOAT_EQ(EnemyBase::StopDistance(11), 10.f);

  // Shortens the list without destroying an object; the length alone is enough to end the charge.
  pc->Fruits.resize(1);
  Frames(1);
  EXPECT_FALSE(base->attack);
  EXPECT_EQ(Played(RunnerSound::kFightDrums, false), 1);
  EXPECT_EQ(Played(RunnerSound::kFightScuffle, false), 1);
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(AnimatorOf(base, i)->GetBool("Attack")) << i;
  Frames(40);
  // Enemy 4 is back at its place in the spiral, with x = 2 * cos(9.6).
  Vec3 regrouped = base->transform()->GetChild(4)->local_position();
  EXPECT_NEAR(regrouped.x, 2.f * std::cos(2.4f * 4), 1e-3f);

  // Its volume stays off: the runner passing through again starts nothing.
  pc->transform()->set_position(Vec3(0, 0, 50));
  Frames(2);
  pc->transform()->set_position(Vec3(0.f));
  Frames(2);
  EXPECT_FALSE(base->attack);
}

TEST_F(Enemies, EnemiesDoNothingWhileTheirAimFallsOnAnEmptyEntry) {
  EnemyBase* base = Crowd(5);
  PlayerController* pc = Runner(Vec3(0.f), Vec3(0, 0, -30));
  Frames(40);
  // Destroying the object leaves its entry in the list, so the length is still two and the charge
  // goes on with an empty target.
  eng::Destroy(pc->Fruits[1].get());
  Frames(1);  // the figure is gone at the end of this frame (frame 41)
  Vec3 before = base->transform()->GetChild(0)->position();
  Frames(18);  // up to frame 59: the re-aim of every 30th frame is not reached
  ASSERT_TRUE(base->attack);
  EXPECT_EQ(base->transform()->GetChild(0)->position(), before);
}

TEST_F(Enemies, CupsAreKnockedOffOrSentJumping) {
  // The order matters: the jump list is compared whole in the second round, which works because
  // the first round adds nothing to it.
  for (bool civ : {false, true}) {
    SCOPED_TRACE(civ);
    eng::Vibration::Reset();
    GameObject* hazard = scene->CreateObject("Hazard");
    auto* volume = hazard->AddComponent<eng::BoxCollider>();
    volume->set_is_trigger(true);
    auto* hit = hazard->AddComponent<Destroy>();
    hit->Civ = civ;
    GameObject* stack = scene->CreateObject("Stack");
    GameObject* cup = scene->CreateObject("Cup", stack->transform());
    cup->set_tag("Bardak");
    cup->transform()->set_local_scale(Vec3(2, 3, 4));
    auto* cup_box = cup->AddComponent<eng::BoxCollider>();
    sounds.clear();
    // The hub keeps its records across both rounds, so removals are compared with this starting
    // count.
    size_t removed_before = hub.Of(Common::OnRemoveGlass).size();

    hit->OnTriggerEnter(cup_box);
    EXPECT_EQ(cup->transform()->parent(), nullptr);
    EXPECT_FALSE(cup_box->enabled());
    // A knocked-off cup is flattened to a height of 0.1 with its other axes kept; a jumping cup
    // keeps its full scale.
    EXPECT_EQ(cup->transform()->local_scale(), civ ? Vec3(2, 3, 4) : Vec3(2, 0.1f, 4));
    // Knocking a cup off puts the volume to sleep, while sending one jumping leaves it awake.
    // After the 0.32 s wait below it is on in both cases.
    EXPECT_EQ(volume->enabled(), civ);
    EXPECT_EQ(hub.Of(Common::OnGlassesJump), civ ? std::vector<eng::Transform*>{cup->transform()}
                                                 : std::vector<eng::Transform*>{});
    EXPECT_EQ(hub.Of(Common::OnRemoveGlass).size(), removed_before + (civ ? 0 : 1));
    if (!civ) {
      EXPECT_EQ(hub.Of(Common::OnRemoveGlass).back(), cup->transform());
    }
    EXPECT_EQ(Played(RunnerSound::kCupCrunch, true), civ ? 0 : 1);
    EXPECT_EQ(eng::Vibration::requested_count(), 1);
    Frames(16);
    EXPECT_TRUE(volume->enabled());
  }
}

}  // namespace
