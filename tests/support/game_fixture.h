// The game tests' starting point: a fresh world with an empty scene over a fresh game state (the
// hub cleared, the store in memory, no fruit or sound hook carried over, the advert settings put
// back afterwards). Tests that keep their own world hold a FreshGameState after it instead.
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "support/fresh_game.h"

namespace game_test {

class GameTest : public ::testing::Test {
 protected:
  eng::World world;
  // After the world, so it is reset again before the world's teardown runs: nothing that
  // teardown reaches (the hub, the sound hook) still points into the finished test.
  FreshGameState fresh;
  eng::Scene* scene = world.scenes().CreateEmpty();
};

}  // namespace game_test
