// Particle effects: play on creation, simulate, end and clean up after themselves.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"

namespace eng {
namespace {

// Runs particle effects through their life and checks emission, motion, colour and the stop
// action. Most tests set up a dormant template, instantiate it and advance the world; one calls
// Emit and Simulate by hand instead. A template has to be configured before Instantiate, because
// the spawned effect emits its burst at once. World::Run takes a frame count, so the tests divide
// seconds by this step.
constexpr float kDt = 1.f / 60;

struct Particles : ::testing::Test {
  static void SetUpTestSuite() { RegisterRenderTypes(); }

  // A dormant effect template, as a prefab would be: duration 0.2 s, particles live 0.5 s.
  ParticleSystem* MakeTemplate() {
    GameObject* t = world.scenes().templates().CreateObject("Splash", nullptr, true);
    auto* ps = t->AddComponent<ParticleSystem>();
    // Emission ends at 0.2 s while the first burst lives to 0.5 s, which leaves a span where the
    // effect no longer plays but is still alive.
    ps->duration = 0.2f;
    ps->lifetime = 0.5f;
    ps->burst_count = 12;
    return ps;
  }

  World world;
  Scene* scene = world.scenes().CreateEmpty();
};

TEST_F(Particles, SpawnedEffectPlaysAtOnceEndsAndDestroysItsObject) {
  ParticleSystem* tmpl = MakeTemplate();
  GameObject* go = Instantiate(tmpl->game_object(), Vec3(1, 2, 3), Quat(1, 0, 0, 0));
  // The effect destroys its own object, after which go and ps dangle; the handle turns false and
  // can still be tested.
  Handle<GameObject> effect(go);
  auto* ps = go->GetComponent<ParticleSystem>();
  EXPECT_TRUE(ps->is_playing());
  // The whole burst is out before any frame has run.
  ASSERT_EQ(ps->particles().size(), 12u);
  EXPECT_TRUE(math::Approximately(ps->particles()[0].position, Vec3(1, 2, 3)));
  EXPECT_TRUE(tmpl->particles().empty());  // the template itself never plays

  world.Run(int(0.4f / kDt));  // emission over, particles still alive
  ASSERT_TRUE(effect);
  EXPECT_FALSE(ps->is_playing());
  EXPECT_TRUE(ps->is_alive());
  // About 0.7 s in total, past the 0.5 s lifetime, so the default stop action has destroyed the
  // object.
  world.Run(int(0.3f / kDt));
  EXPECT_FALSE(effect);
}

TEST_F(Particles, DisableStopActionHidesAndActivationPlaysAgain) {
  ParticleSystem* tmpl = MakeTemplate();
  tmpl->stop_action = ParticleStopAction::kDisable;
  GameObject* go = Instantiate(tmpl->game_object());
  auto* ps = go->GetComponent<ParticleSystem>();
  // Long enough for emission and the last particles to end. The object is only disabled, so go and
  // ps stay valid.
  world.Run(int(0.8f / kDt));
  EXPECT_FALSE(go->active_self());
  EXPECT_TRUE(ps->particles().empty());
  go->SetActive(true);
  EXPECT_TRUE(ps->is_playing());
  EXPECT_EQ(ps->particles().size(), 12u);
}

TEST_F(Particles, LoopingEffectRunsUntilStoppedThenCleansUp) {
  ParticleSystem* tmpl = MakeTemplate();
  tmpl->looping = true;
  GameObject* go = Instantiate(tmpl->game_object());
  Handle<GameObject> effect(go);
  auto* ps = go->GetComponent<ParticleSystem>();
  // Ten times the 0.2 s duration, so an effect that did not loop would be long gone.
  world.Run(int(2.f / kDt));
  ASSERT_TRUE(effect);
  EXPECT_TRUE(ps->is_playing());
  EXPECT_FALSE(ps->particles().empty());  // new bursts keep coming
  ps->Stop();
  // 0.6 s outlasts the 0.5 s a particle can live, so nothing is left to keep the effect alive.
  world.Run(int(0.6f / kDt));
  EXPECT_FALSE(effect);
}

TEST_F(Particles, ParticlesFlyWithinTheConeAndFallWithGravity) {
  GameObject* go = scene->CreateObject("Fx");
  go->SetActive(false);                                // set up before it wakes
  go->transform()->set_euler_angles(Vec3(-90, 0, 0));  // forward is up
  auto* ps = go->AddComponent<ParticleSystem>();
  // Keeps activation from starting playback, so the particles counted below come from Emit alone.
  ps->play_on_awake = false;
  // A zero angle narrows the cone to its axis, which is why x and z stay at 0.
  ps->emit_angle = 0.f;
  ps->start_speed = 4.f;
  ps->gravity_modifier = 1.f;
  ps->lifetime = 5.f;
  go->SetActive(true);
  ps->Emit(3);
  EXPECT_FALSE(ps->is_playing());
  // One call is one step: v = 4 - 4.905 = -0.905, so y = -0.4525, already below the start. Moving
  // before applying gravity would give 2 instead.
  ps->Simulate(0.5f);
  ASSERT_EQ(ps->particles().size(), 3u);
  for (const Particle& p : ps->particles()) {
    EXPECT_NEAR(p.position.x, 0.f, 1e-4f);
    EXPECT_NEAR(p.position.z, 0.f, 1e-4f);
    // Semi-implicit Euler in one step: v = 4 - 9.81 * 0.5, y = v * 0.5.
    EXPECT_NEAR(p.position.y, (4.f - 9.81f * 0.5f) * 0.5f, 1e-4f);
  }

  ps->Clear();
  // The cone opens to a half sphere around forward, which points up here, so y may reach 0 but not
  // go below it beyond rounding.
  ps->emit_angle = 90.f;  // the upper half only
  ps->gravity_modifier = 0.f;
  ps->Emit(200);
  for (const Particle& p : ps->particles()) {
    EXPECT_GE(p.velocity.y, -1e-4f);
    EXPECT_NEAR(glm::length(p.velocity), 4.f, 1e-3f);
  }
}

TEST_F(Particles, EffectsNeverDrawFromTheGameRandomStream) {
  Random::Seed(42);
  float expected = Random::Value();
  // The same seed replays the same stream, so a single draw by the effect would shift the value
  // read at the end.
  Random::Seed(42);
  ParticleSystem* tmpl = MakeTemplate();
  Instantiate(tmpl->game_object());
  world.Run(10);
  EXPECT_EQ(Random::Value(), expected);
}

TEST_F(Particles, StartColourAndMeshReachEveryParticle) {
  ParticleSystem* tmpl = MakeTemplate();
  tmpl->start_color = Color(1, 0.5f, 0, 1);
  tmpl->start_size = 0.3f;
  // An empty mesh will do, since only the pointer is compared.
  tmpl->render_mesh = std::make_shared<Mesh>();
  // Fields copy to spawned effects; the game changes the colour of a live one too.
  GameObject* go = Instantiate(tmpl->game_object());
  auto* ps = go->GetComponent<ParticleSystem>();
  EXPECT_EQ(ps->render_mesh, tmpl->render_mesh);
  for (const Particle& p : ps->particles()) {
    EXPECT_EQ(p.color, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(p.size, 0.3f);
  }
  ps->start_color = Color(0, 1, 0, 1);
  // Play emits with the colour set at this moment; back() reads the last particle in the list.
  ps->Play();
  EXPECT_EQ(ps->particles().back().color, Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace eng
