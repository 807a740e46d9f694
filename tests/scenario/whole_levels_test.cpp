// Whole levels of "Game Map" in a row on one store, played headless by the bot from a fresh store,
// checked through the event trace: what the player is paid and what the café's shelves get.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/EventTrace.h"
#include "game/menus/Finish.h"
#include "game/stack/CoffeStackController.h"
#include "support/fresh_game.h"

namespace {

using Json = nlohmann::json;

constexpr int kLevels = 20;

// The trace cut at every load of the runner scene: one piece per level. A café visit between
// two levels goes to `cafe` of the level after it (tests/scenario/cafe_visits_test.cpp checks
// what happens there); here it only moves the money and the shelves a level starts from.
struct Cut {
  std::vector<std::vector<Json>> levels;
  std::vector<std::vector<Json>> cafe;
};
Cut Levels(const std::string& trace) {
  Cut cut;
  std::vector<Json> cafe;
  std::istringstream in(trace);
  bool in_cafe = false;
  for (std::string line; std::getline(in, line);) {
    Json e = Json::parse(line);
    if (e["ev"] == "scene") {
      in_cafe = e["name"] == "Beach";
      if (e["name"] == "Game Map") {
        cut.levels.emplace_back();
        cut.cafe.push_back(std::move(cafe));
        cafe.clear();
      }
    }
    if (in_cafe)
      cafe.push_back(std::move(e));
    else if (!cut.levels.empty())
      cut.levels.back().push_back(std::move(e));
  }
  return cut;
}

// The last stored value of `key` in a piece, or `before` when it was not written there.
Json LastPref(const std::vector<Json>& level, const std::string& key, Json before) {
  for (const Json& e : level)
    if (e["ev"] == "pref" && e["key"] == key) before = e["value"];
  return before;
}

std::vector<int> Shelves(const Json& stored) {
  if (!stored.is_string()) return {};
  return Json::parse(stored.get<std::string>())["list"].get<std::vector<int>>();
}

TEST(WholeLevels, TwentyLevelsInARowPayAndFillTheShelvesLevelByLevel) {
  {
    FreshGame probe(1);
    ASSERT_TRUE(probe.Load());
    if (!probe.world().active_scene()->FindObjectOfType<CoffeStackController>(true))
      GTEST_SKIP() << "\"Game Map\" has no stack chapter yet: no level can reach the result screen";
  }
  std::ostringstream out;
  FreshGame game(1);
  EventTrace trace(out);
  eng::Prefs::SetBackend(EventTrace::WrapPrefs(std::make_unique<eng::MemoryPrefs>()));
  trace.Watch(game.world());

  std::vector<int> coins;
  LevelsOptions options;
  options.levels = kLevels;
  options.seed = 1;
  options.on_level = [&](const LevelResult&) {
    // After the fourth level the café transition has already reloaded the scene, whose result
    // screen (the same scene data) is switched off again.
    Finish* screen =
        game.world().active_scene()->FindObjectOfType<Finish>(/*include_inactive=*/true);
    coins.push_back(screen ? int(screen->Paralar.size()) : -1);
  };
  const std::vector<LevelResult> played = PlayLevels(game.world(), options);
  trace.Flush();

  ASSERT_EQ(int(played.size()), kLevels);
  for (const LevelResult& r : played)
    ASSERT_EQ(r.run.outcome, Autoplay::Outcome::kFinished)
        << "level " << r.level << " (seed " << r.seed << "): " << r.note;

  // The trace holds the levels played and the reload after the last next press, if it came.
  const Cut cut = Levels(out.str());
  const std::vector<std::vector<Json>>& levels = cut.levels;
  ASSERT_GE(int(levels.size()), kLevels);
  Json money = 0, shelves = Json(), play_count = 0;
  int complete_seen = 0;
  for (int i = 0; i < kLevels; ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    const std::vector<Json>& level = levels[size_t(i)];
    const LevelResult& r = played[size_t(i)];
    money = LastPref(cut.cafe[size_t(i)], "Money", money);
    shelves = LastPref(cut.cafe[size_t(i)], "Raftakiler", shelves);

    std::vector<int> chapters;
    for (const Json& e : level)
      if (e["ev"] == "hub" && e["slot"] == "OnChapterCompleted")
        chapters.push_back(e["args"][0]["_chapterIndex"].get<int>());
    EXPECT_EQ(chapters, (std::vector<int>{0, 1, 2, 3}));

    // The first run shows level 1; every result screen raises it by one.
    EXPECT_EQ(LastPref(level, "Level", -1), i + 2);
    EXPECT_EQ(r.stored_level, i + 2);

    ASSERT_GT(coins[size_t(i)], 0);
    const Json money_after = LastPref(level, "Money", money);
    EXPECT_EQ(money_after.get<int>() - money.get<int>(), 10 * coins[size_t(i)]);
    EXPECT_EQ(r.money, money_after.get<int>());
    money = money_after;

    const Json shelves_after = LastPref(level, "Raftakiler", shelves);
    std::vector<int> before = Shelves(shelves), after = Shelves(shelves_after);
    before.resize(4, 0);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(std::accumulate(after.begin(), after.end(), 0) -
                  std::accumulate(before.begin(), before.end(), 0),
              r.run.plain + r.run.complete);
    EXPECT_EQ(after[0] - before[0], r.run.plain);
    EXPECT_EQ(after[1] - before[1], r.run.complete);  // recipe 0, the fresh store's choice
    shelves = shelves_after;
    complete_seen += r.run.complete;

    // PlayCount 0, 1, 2, 3 over four reloads; the press that finds 3 opens the café transition.
    const int count_before = play_count.get<int>();
    play_count = LastPref(level, "PlayCount", play_count);
    EXPECT_EQ(play_count.get<int>(), (count_before + 1) % 4);
    int cafe = 0;
    for (const Json& e : level)
      cafe += e["ev"] == "hub" && e["slot"] == "OnGecisUIOpen" && e["args"][0] == 2;
    EXPECT_EQ(cafe, count_before == 3 ? 1 : 0);
  }
  // The bot is meant to make complete cups, not only carry plain ones over the line.
  EXPECT_GT(complete_seen, 0);
}

}  // namespace
