// A crowd fight, headless: 250 runner figures against a crowd of 12 enemies, with the runner's
// fight step, the enemies' charge, the hit volumes and physics all running. One iteration is one
// frame; the fight is rebuilt (untimed) whenever it has thinned the crowd out.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/fruit/Destroy.h"
#include "game/fruit/Enemy.h"
#include "game/fruit/EnemyBase.h"
#include "game/fruit/PlayerController.h"
#include "game/fruit/runner_types.h"
#include "game/services/SoundManager.h"

namespace {

// Does nothing with the events it is bound to. It is a component so that the bound listener
// belongs to the scene.
class Hub : public eng::Component {
 public:
  void Ignore() {}
  void IgnoreInt(int) {}
  void IgnoreAt(eng::Vec3) {}
};

// Adds the parameter by hand, since the templates built here set no controller on their animators.
void Declare(eng::Animator* a, const char* name, eng::AnimatorParameterType type) {
  eng::AnimatorParameter p;
  p.name = name;
  p.type = type;
  a->parameters.push_back(p);
}

struct Fight {
  std::unique_ptr<eng::World> world;
  PlayerController* pc = nullptr;

  // Can be called again at any time. The old world goes first, then the static Common bindings,
  // and only then is the new world built, so the new hub's bindings are not wiped and none from an
  // earlier fight remain.
  void Build() {
    pc = nullptr;
    world.reset();
    Common::ClearAllBindings();
    world = std::make_unique<eng::World>();
    eng::Scene* scene = world->scenes().CreateEmpty("Fight");
    eng::Scene& templates = world->scenes().templates();

    auto* hub = scene->CreateObject("Hub")->AddComponent<Hub>();
    Common::OnCameraUpdate.Append(hub, &Hub::IgnoreInt);
    Common::OnGecisUIOpen.Append(hub, &Hub::IgnoreInt);

    eng::GameObject* enemy = templates.CreateObject("Enemy0", nullptr, true);
    auto* ea = enemy->AddComponent<eng::Animator>();
    Declare(ea, "CycleOffset", eng::AnimatorParameterType::kFloat);
    Declare(ea, "Attack", eng::AnimatorParameterType::kBool);
    eng::GameObject* hit = templates.CreateObject("Hit", enemy->transform(), true);
    hit->AddComponent<eng::SphereCollider>()->set_is_trigger(true);
    enemy->AddComponent<Enemy>()->destroy = hit->AddComponent<Destroy>();

    eng::GameObject* figure = templates.CreateObject("karpuz", nullptr, true);
    figure->set_tag("Running");
    auto* fa = figure->AddComponent<eng::Animator>();
    Declare(fa, "Run", eng::AnimatorParameterType::kBool);
    Declare(fa, "CycleOffset", eng::AnimatorParameterType::kFloat);
    auto* fc = figure->AddComponent<eng::CapsuleCollider>();
    fc->set_is_trigger(true);
    fc->set_radius(0.2f);
    figure->AddComponent<eng::Rigidbody>()->set_is_kinematic(true);

    eng::GameObject* crowd_root = scene->CreateObject("Enemies");
    crowd_root->set_tag("Enemy");
    // The 6-unit box around this point spans z = 1 to 7, while the runner stays at the origin.
    crowd_root->transform()->set_position(eng::Vec3(0, 0, 4));
    auto* box = crowd_root->AddComponent<eng::BoxCollider>();
    box->set_is_trigger(true);
    box->set_size(eng::Vec3(6.f));
    auto* base = crowd_root->AddComponent<EnemyBase>();
    // Both slots hold the same template, so a pick between them cannot change the fight.
    base->Enemy = {enemy, enemy};

    eng::GameObject* runner = scene->CreateObject("Runner");
    runner->set_tag("Player");
    runner->AddComponent<eng::CapsuleCollider>()->set_is_trigger(true);
    runner->AddComponent<eng::Rigidbody>()->set_is_kinematic(true);
    eng::GameObject* seed = scene->CreateObject("Seed", runner->transform());
    eng::Transform* crowd = scene->CreateObject("Crowd", runner->transform())->transform();
    eng::Transform* center = scene->CreateObject("Center", runner->transform())->transform();
    pc = runner->AddComponent<PlayerController>();
    // The seed takes one entry of Fruits without being a grown figure, hence the minus one in
    // figures_at_end.
    pc->Fruits = {seed->transform()};
    pc->fruitsParent = crowd;
    pc->Center = center;
    pc->player = runner->transform();
    // All nine slots share one template, so every kind of fruit spawns the same figure.
    pc->SpawnFruits.assign(9, eng::Handle<eng::GameObject>(figure));
    pc->chapterIndex = 1;
    pc->GrowFruits(250, int(Fruits::karpuz));

    // Draw 12 enemies: the crowd's two draws at start come first.
    for (uint64_t s = 1;; ++s) {
      // Tries seeds 1, 2, 3 and so on until the second draw gives 12. The trial uses up two
      // numbers, so the winning seed is set again for the crowd to draw the same pair. This holds
      // only while the order and ranges match the crowd's own draws and nothing else draws in
      // between, which is why the figures are grown earlier.
      eng::Random::Seed(s);
      eng::Random::Range(0, 2);
      if (eng::Random::Range(5, 13) == 12) {
        eng::Random::Seed(s);
        break;
      }
    }
    Common::GameIsStarted = true;
    for (int i = 0; i < 12; ++i) world->Frame(1.f / 60);  // starts and the contacts
  }
};

void BM_FightFrame250Vs12(benchmark::State& state) {
  RegisterRunnerTypes();
  SoundManager::OnPlaySound = [](int, bool) {};
  Fight fight;
  fight.Build();
  int64_t rebuilds = 0;
  for (auto _ : state) {
    fight.world->Frame(1.f / 60);
    // Checked after the frame, so the frame that ends the fight is still timed. The 200 counts the
    // seed's entry too.
    if (!fight.pc->attack || fight.pc->Fruits.size() < 200) {
      state.PauseTiming();
      fight.Build();
      ++rebuilds;
      state.ResumeTiming();
    }
  }
  // The counters read pc, so they come before the world that owns it is destroyed. The bindings
  // and the sound handler are static and would otherwise carry over into the next benchmark.
  state.counters["rebuilds"] = double(rebuilds);
  state.counters["figures_at_end"] = double(fight.pc->Fruits.size() - 1);
  fight.pc = nullptr;
  fight.world.reset();
  Common::ClearAllBindings();
  SoundManager::OnPlaySound = nullptr;
}
BENCHMARK(BM_FightFrame250Vs12)->Unit(benchmark::kMillisecond);

}  // namespace
