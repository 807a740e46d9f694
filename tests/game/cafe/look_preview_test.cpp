// The "Look Preview" scene: the preview rig is wired to its model and camera, and its keys change
// what the model plays.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/cafe/Look.h"
#include "support/fresh_game.h"

namespace {

constexpr float kDt = 1.f / 60.f;

TEST(LookPreview, KeysPickThePoseTheWheelZoomsAndOneAndTwoSwitchTheCamera) {
  FreshGame game(1);
  eng::World& world = game.world();
  ASSERT_TRUE(world.scenes().LoadSceneNow("Look Preview"));
  world.Frame(kDt);
  Look* look = world.active_scene()->FindObjectOfType<Look>();
  ASSERT_NE(look, nullptr);
  ASSERT_TRUE(look->target && look->camera && look->animator);
  eng::Animator& anim = *look->animator;
  // Holds the key for one frame and releases it for another, so each call is a separate press and
  // no key is still down when the next one is tried.
  auto key = [&](eng::Key k) {
    world.input().PushKey(k, true);
    world.Frame(kDt);
    world.input().PushKey(k, false);
    world.Frame(kDt);
  };
  struct Case {
    eng::Key key;
    bool walk, drink;
  };
  // The order matters: E must clear Walk as well as set Drink, and Q is tried while Drink is set,
  // so its check can't pass on the starting state alone.
  for (const Case& c : {Case{eng::Key::kW, true, false}, Case{eng::Key::kE, false, true},
                        Case{eng::Key::kQ, false, false}}) {
    key(c.key);
    EXPECT_EQ(anim.GetBool("Walk"), c.walk);
    EXPECT_EQ(anim.GetBool("Drink"), c.drink);
  }
  key(eng::Key::kRight);
  EXPECT_FLOAT_EQ(anim.GetFloat("cycleSpeed"), 0.5f);

  const float before = look->camera->focal_length();
  world.input().PushWheel(1.f);
  // Gives the zoom a full second, 60 frames of 1/60 s, before the focal length is compared.
  for (int i = 0; i < 60; ++i) world.Frame(kDt);
  EXPECT_GT(look->camera->focal_length(), before + 5.f);

  key(eng::Key::k1);
  EXPECT_FALSE(look->camera->enabled());
  // Key 1 has just disabled this camera, so the check proves that 2 turns it back on.
  key(eng::Key::k2);
  EXPECT_TRUE(look->camera->enabled());
}

}  // namespace
