// The game tests' starting point: a fresh world with an empty scene over a fresh game state (the
// hub cleared, the store in memory, no fruit or sound hook carried over, the advert settings put
// back afterwards). Tests that keep their own world hold a FreshGameState after it instead.
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/services/ads.h"
#include "engine/world/world.h"
#include "game/services/AdManager.h"
#include "support/fresh_game.h"

namespace game_test {

class GameTest : public ::testing::Test {
 protected:
  eng::World world;
  // After the world, so it is reset again before the world's teardown runs: nothing that
  // teardown reaches (the hub, the sound hook) still points into the finished test.
  FreshGameState fresh;
  eng::Scene* scene = world.scenes().CreateEmpty();

  // An advert manager in the scene; a ready rewarded advert pays after 0.5 s and closes itself.
  AdManager* Ads(bool ready) {
    eng::AdNetworkSettings s = eng::AdNetwork::settings();
    s.countdown_seconds = 0.5f;
    s.auto_close = true;
    s.none_ready = !ready;
    eng::AdNetwork::Configure(s);
    auto* ads = scene->CreateObject("Ads")->AddComponent<AdManager>();
    world.Frame(1.f / 60.f);
    return ads;
  }
};

}  // namespace game_test
