// A fresh process as far as the game can tell, for tests and benchmarks. This folder is the
// support library (beachblend_support): linked by the tests and the benchmarks, never shipped.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/resources/resources.h"
#include "engine/services/ads.h"

namespace eng {
class World;
}

// The process-wide state game code keeps across scenes, reset while this lives: an empty store
// in memory, the hub cleared, no fruit carried over, no sound player's hook. When it goes it
// resets them again and puts back the advert settings and prefab builders it found. The world may
// be made before or after it; tests make it after theirs, so that it is gone before the world's
// teardown runs.
class FreshGameState {
 public:
  FreshGameState();
  ~FreshGameState();
  FreshGameState(const FreshGameState&) = delete;
  FreshGameState& operator=(const FreshGameState&) = delete;

 private:
  eng::AdNetworkSettings saved_ads_;
  eng::Resources::PrefabBuilders saved_prefabs_;
};

// A whole game for level tests and benchmarks: a fresh state, the types registered and a world
// with the scene files. Headless unless `drawn`: poses are left out then (they move only drawn
// bones). Restores posing when it goes.
class FreshGame {
 public:
  explicit FreshGame(uint64_t seed, bool drawn = false);
  ~FreshGame();
  FreshGame(const FreshGame&) = delete;
  FreshGame& operator=(const FreshGame&) = delete;

  // Loads "Game Map"; false after the engine logged why.
  bool Load();
  eng::World& world() { return *world_; }

 private:
  FreshGameState state_;
  std::unique_ptr<eng::World> world_;
};
