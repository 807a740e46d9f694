// Whole first chapters of "Game Map", played headless by the bot from a fresh store.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/fruit/PlayerController.h"
#include "support/fresh_game.h"

namespace {

constexpr double kChapterLimit = 240.0;  // seconds of game time; a chapter takes well under it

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
    AutoplayRun run = PlayLevel(game.world(), bot, kChapterLimit);
    if (run.outcome == Autoplay::Outcome::kHandedOver) {
      ++handed;
      EXPECT_GE(run.cups, 3) << "seed " << seed;
    } else {
      lost += " " + std::to_string(seed) +
              (run.outcome == Autoplay::Outcome::kLost ? "(lost)" : "(stuck)");
    }
  }
  std::printf("autoplay handed cups over in %d of 100 seeds\n", handed);
  EXPECT_GE(handed, 95) << "seeds that did not reach the hand-over:" << lost;
}

TEST(FirstChapter, LosingShowsGameOverAndRestartReloadsWithEveryHandlerOnce) {
  FreshGame game(7);
  ASSERT_TRUE(game.Load());
  game.world().Run(3);
  const std::map<std::string, size_t> first = Registrations();

  // Play into the crowd stage, then take every figure out as a hazard would.
  Autoplay bot;
  PlayerController* runner = nullptr;
  for (int frame = 0; frame < 60 * 60 && !runner; ++frame) {
    bot.Step(game.world());
    game.world().Frame(1.f / 60.f);
    auto* r = game.world().scenes().active()->FindObjectOfType<PlayerController>();
    if (r && r->chapterIndex == 1 && r->Fruits.size() > 5 && !r->attack) runner = r;
  }
  ASSERT_NE(runner, nullptr) << "the bot never reached the crowd stage";
  for (size_t i = 1; i < runner->Fruits.size(); ++i)
    if (runner->Fruits[i]) eng::Destroy(runner->Fruits[i]->game_object());
  AutoplayRun run = PlayLevel(game.world(), bot, 10.0);
  ASSERT_EQ(run.outcome, Autoplay::Outcome::kLost);

  // The old level's objects go with the reload (a new scene may reuse the old one's address).
  eng::Handle<GameManager> before(game.world().scenes().active()->FindObjectOfType<GameManager>());
  ASSERT_TRUE(before);
  ASSERT_TRUE(bot.TapRestart(game.world()));
  // The restart waits for the interstitial, which closes by itself here.
  for (int i = 0; i < 60 * 10 && before; ++i) game.world().Frame(1.f / 60.f);
  ASSERT_FALSE(before) << "the restart did not reload the level";
  EXPECT_EQ(game.world().scenes().active()->name(), "Game Map");
  game.world().Run(3);
  EXPECT_EQ(Registrations(), first);
}

}  // namespace
