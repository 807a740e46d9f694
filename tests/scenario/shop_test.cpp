// Twelve levels in a row from a fresh store with the bot spending its pay in the shop between
// them, checked through the event trace: something is bought, "Money" never goes below 0, and
// every purchase is a "Money" write lowered by exactly the item's price.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/EventTrace.h"
#include "game/core/SavedProgress.h"
#include "support/fresh_game.h"

namespace {

using Json = nlohmann::json;

TEST(ShopScenario, TwelveLevelsBuyWithTheirPayAndEveryPurchaseLowersMoneyByItsPrice) {
  std::ostringstream out;
  FreshGame game(1);
  EventTrace trace(out);
  eng::Prefs::SetBackend(EventTrace::WrapPrefs(std::make_unique<eng::MemoryPrefs>()));
  trace.Watch(game.world());

  LevelsOptions options;
  options.levels = 12;
  options.seed = 1;
  options.shop = true;
  const std::vector<LevelResult> played = PlayLevels(game.world(), options);
  trace.Flush();
  ASSERT_EQ(played.size(), 12u);

  std::vector<int> prices;
  for (const LevelResult& r : played) {
    if (!r.bought.bought) continue;
    SCOPED_TRACE("level " + std::to_string(r.level));
    EXPECT_EQ(r.bought.money_before - r.bought.money_after, r.bought.price);
    EXPECT_GT(r.bought.price, 0);
    prices.push_back(r.bought.price);
  }
  ASSERT_GE(prices.size(), 1u);

  // Every lowering of "Money" in the trace, in order; nothing but a purchase lowers it.
  std::vector<int> lowered;
  int money = 0;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    Json e = Json::parse(line);
    if (e["ev"] != "pref" || e["key"] != SavedProgress::kMoney) continue;
    const int now = e["value"].get<int>();
    EXPECT_GE(now, 0) << line;
    if (now < money) lowered.push_back(money - now);
    money = now;
  }
  EXPECT_EQ(lowered, prices);
  EXPECT_EQ(money, SavedProgress::ReadInt(SavedProgress::kMoney));
}

}  // namespace
