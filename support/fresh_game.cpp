// A fresh process as far as the game can tell: what it resets and in which order.
#include "support/fresh_game.h"

#include <utility>

#include "engine/anim/pose_clips.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/fruit/PlayerParts.h"
#include "game/game_types.h"
#include "game/services/SoundManager.h"

namespace {

void ResetGameStatics() {
  Common::ClearAllBindings();
  PlayerParts::fruitParts = {-1, -1, -1};
  SoundManager::OnPlaySound = nullptr;
}

}  // namespace

FreshGameState::FreshGameState()
    : saved_ads_(eng::AdNetwork::settings()), saved_prefabs_(eng::Resources::registered_prefabs()) {
  eng::Prefs::SetBackend(std::make_unique<eng::MemoryPrefs>());
  ResetGameStatics();
}

FreshGameState::~FreshGameState() {
  ResetGameStatics();
  eng::AdNetwork::Configure(saved_ads_);
  eng::Resources::RestorePrefabs(std::move(saved_prefabs_));
  eng::Prefs::SetBackend(nullptr);  // a fresh memory store: nothing stored leaks into the next
}

FreshGame::FreshGame(uint64_t seed, bool drawn) {
  eng::AnimatorPoser::posing_enabled = drawn;
  RegisterGameTypes();
  world_ = std::make_unique<eng::World>(eng::WorldOptions{seed});
  eng::RegisterSceneFiles(world_->scenes());
}

FreshGame::~FreshGame() {
  world_.reset();
  eng::AnimatorPoser::posing_enabled = true;
}

bool FreshGame::Load() { return world_->scenes().LoadSceneNow("Game Map"); }
