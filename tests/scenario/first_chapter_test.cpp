// Whole first chapters of "Game Map", played headless by the bot from a fresh store.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/app/world.h"
#include "engine/resources/engine_types.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ads.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/Common.h"
#include "game/fruit/PlayerParts.h"
#include "game/game_types.h"

namespace {

constexpr double kChapterLimit = 240.0;  // seconds of game time; a chapter takes well under it

// A fresh process as far as the game can tell: empty store, hub cleared, no fruit carried over.
struct FreshGame {
  explicit FreshGame(uint64_t seed) {
    eng::Prefs::SetBackend(std::make_unique<eng::MemoryPrefs>());
    Common::ClearAllBindings();
    PlayerParts::fruitParts = {-1, -1, -1};
    eng::RegisterEngineTypes();
    RegisterGameTypes();
    world = std::make_unique<eng::World>(eng::WorldOptions{seed});
    eng::RegisterSceneFiles(world->scenes());
  }
  ~FreshGame() {
    world.reset();
    Common::ClearAllBindings();
  }
  bool Load() { return world->scenes().LoadSceneNow("Game Map"); }
  std::unique_ptr<eng::World> world;
};

std::map<std::string, size_t> Registrations() {
  std::map<std::string, size_t> out;
  for (auto& [name, count] : Common::SlotSizes()) out[name] = count;
  return out;
}

TEST(FirstChapter, AutoplayHandsCupsOverInAlmostEverySeed) {
  int handed = 0;
  std::string lost;
  for (uint64_t seed = 1; seed <= 100; ++seed) {
    FreshGame game(seed);
    ASSERT_TRUE(game.Load());
    Autoplay bot;
    AutoplayRun run = PlayLevel(*game.world, bot, kChapterLimit);
    if (run.outcome == Autoplay::Outcome::kHandedOver) {
      ++handed;
      EXPECT_GE(run.cups, 3) << "seed " << seed;
    } else {
      lost += " " + std::to_string(seed) +
              (run.outcome == Autoplay::Outcome::kLost ? "(lost)" : "(stuck)");
    }
  }
  EXPECT_GE(handed, 95) << "seeds that did not reach the hand-over:" << lost;
}

TEST(FirstChapter, LosingShowsGameOverAndRestartReloadsWithEveryHandlerOnce) {
  FreshGame game(7);
  ASSERT_TRUE(game.Load());
  game.world->Run(3);
  const std::map<std::string, size_t> first = Registrations();

  // A player who never picks up a fruit piece bursts into no crowd at all.
  Autoplay bot;
  bot.set_avoid_pickups(true);
  AutoplayRun run = PlayLevel(*game.world, bot, kChapterLimit);
  ASSERT_EQ(run.outcome, Autoplay::Outcome::kLost);

  eng::Scene* before = game.world->scenes().active();
  ASSERT_TRUE(bot.TapRestart(*game.world));
  for (int i = 0; i < 10 && game.world->scenes().active() == before; ++i)
    game.world->Frame(1.f / 60.f);
  ASSERT_NE(game.world->scenes().active(), before) << "the restart did not reload the level";
  EXPECT_EQ(game.world->scenes().active()->name(), "Game Map");
  game.world->Run(3);
  EXPECT_EQ(Registrations(), first);
}

}  // namespace
