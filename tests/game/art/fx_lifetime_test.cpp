// FxLifetime on a bare object: when it ends, how it pops in, rises and fades, and what copies
// keep.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/art/FxLifetime.h"

namespace {

using eng::GameObject;

// Runs FxLifetime on bare objects, stepping frames of a chosen length and reading back the
// transform, the material colours and whether the object still exists. Settings, scale and child
// parts are all in place before the first frame. Expected values follow from elapsed time, so the
// frame count times the step is what each check rests on.
struct FxLifetimeTest : ::testing::Test {
  static void SetUpTestSuite() { eng::RegisterRenderTypes(); }
  void SetUp() override { RegisterFxLifetimeType(); }

  FxLifetime* Make(float seconds, float rise = 0.f, float fade = 0.f, float pop_in = 0.f) {
    GameObject* go = scene->CreateObject("Fx");
    auto* life = go->AddComponent<FxLifetime>();
    life->seconds = seconds;
    life->rise = rise;
    life->fade = fade;
    life->pop_in = pop_in;
    return life;
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }

  eng::World world;
  eng::Scene* scene = world.scenes().CreateEmpty();
};

TEST_F(FxLifetimeTest, DestroysItsObjectOnceItsSecondsHavePassed) {
  // A handle can still be tested after its object is destroyed, where a raw pointer would dangle.
  eng::Handle<GameObject> go(Make(0.5f)->game_object());
  Frames(4, 0.1f);
  EXPECT_TRUE(go);
  // This makes 0.6 s. The extra step keeps the check clear of rounding in five additions of 0.1f.
  Frames(2, 0.1f);
  EXPECT_FALSE(go);
}

TEST_F(FxLifetimeTest, PopsInFromNothingPastItsScaleAndSettles) {
  FxLifetime* life = Make(2.f, 0.f, 0.f, 0.4f);
  eng::Transform* t = life->transform();
  // Set before the first frame, so 2 is the size the pop-in has to grow to.
  t->set_local_scale(eng::Vec3(2.f));
  // A twentieth of the 0.4 s pop-in, so the object must still be far below its full size.
  world.Frame(0.02f);
  EXPECT_LT(t->local_scale().x, 0.6f);
  float biggest = 0.f;
  for (int i = 0; i < 30; ++i) {
    world.Frame(0.02f);
    biggest = std::max(biggest, t->local_scale().x);
  }
  EXPECT_GT(biggest, 2.05f);  // the overshoot
  EXPECT_NEAR(t->local_scale().x, 2.f, 1e-4f);
  EXPECT_NEAR(t->local_scale().y, 2.f, 1e-4f);
}

TEST_F(FxLifetimeTest, RisesAndFadesOnlyItsOwnMaterialCopies) {
  FxLifetime* life = Make(1.f, 2.f, 0.5f);
  GameObject* go = life->game_object();
  GameObject* child = scene->CreateObject("Part", go->transform());
  auto* r = child->AddComponent<eng::MeshRenderer>();
  auto shared = std::make_shared<eng::Material>();
  shared->set_render_queue(3000);
  shared->set_color(eng::Color(1.f, 0.5f, 0.2f, 0.8f));
  r->shared_materials = {shared};

  Frames(4, 0.1f);  // before the fade
  // 0.4 s at a rise of 2, over a life of one second, gives 0.8.
  EXPECT_NEAR(go->transform()->position().y, 0.8f, 1e-4f);
  EXPECT_NEAR(r->shared_material(0)->color().a, 0.8f, 1e-4f);
  Frames(3, 0.1f);  // 0.3 s left of a 0.5 s fade
  // After 0.7 s the factor is 0.3 / 0.5 = 0.6, and it scales the material's own alpha: 0.8 x 0.6 =
  // 0.48.
  EXPECT_NEAR(r->shared_material(0)->color().a, 0.8f * 0.6f, 1e-3f);
  EXPECT_NEAR(r->shared_material(0)->color().r, 1.f, 1e-4f);
  EXPECT_NEAR(shared->color().a, 0.8f, 1e-6f);  // other users of the material are untouched
}

TEST_F(FxLifetimeTest, CopiesKeepTheirSettings) {
  FxLifetime* life = Make(0.7f, 1.5f, 0.3f, 0.2f);
  GameObject* copy = eng::Instantiate(life->game_object());
  auto* c = copy->GetComponent<FxLifetime>();
  ASSERT_NE(c, nullptr);
  // Exact comparison is right here, since the values are copied and no arithmetic touches them.
  EXPECT_EQ(c->seconds, 0.7f);
  EXPECT_EQ(c->rise, 1.5f);
  EXPECT_EQ(c->fade, 0.3f);
  EXPECT_EQ(c->pop_in, 0.2f);
}

}  // namespace
