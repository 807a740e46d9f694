// Eight whole levels and the two café visits they lead to, played headless by the bot from a
// fresh store and checked through the event trace: no cup made or lost between the finish lines,
// the shelves, the store and the tables; no money from anywhere but coins, sales and tables; the
// stored queue moving up one customer per visit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/EventTrace.h"
#include "support/fresh_game.h"

namespace {

using Json = nlohmann::json;

constexpr int kLevels = 8;
constexpr int kVisits = 2;

std::vector<int> List(const Json& stored) {
  if (!stored.is_string()) return {};
  return Json::parse(stored.get<std::string>())["list"].get<std::vector<int>>();
}

int Sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }

TEST(CafeVisits, EightLevelsAndTwoVisitsKeepCupsMoneyAndTheQueueInStep) {
  {
    FreshGame probe(1);
    if (!probe.world().scenes().Has("Beach")) GTEST_SKIP() << "no \"Beach\" scene yet";
  }
  std::ostringstream out;
  FreshGame game(1);
  EventTrace trace(out);
  eng::Prefs::SetBackend(EventTrace::WrapPrefs(std::make_unique<eng::MemoryPrefs>()));
  trace.Watch(game.world());

  std::vector<CafeVisitResult> visits;
  LevelsOptions options;
  options.levels = kLevels;
  options.seed = 1;
  options.on_visit = [&](const CafeVisitResult& v) { visits.push_back(v); };
  const std::vector<LevelResult> played = PlayLevels(game.world(), options);
  trace.Flush();

  ASSERT_EQ(int(played.size()), kLevels);
  for (const LevelResult& r : played)
    ASSERT_EQ(r.run.outcome, Autoplay::Outcome::kFinished) << "level " << r.level << ": " << r.note;
  ASSERT_EQ(int(visits.size()), kVisits);
  for (const CafeVisitResult& v : visits) {
    SCOPED_TRACE("visit " + std::to_string(v.visit));
    ASSERT_TRUE(v.finished) << v.note;
    EXPECT_EQ(v.after_level, 4 * v.visit);
    EXPECT_GT(v.sold, 0);
  }

  // Walk the trace once, scene by scene.
  std::string scene;
  int finished_cups = 0, sold = 0, cafe_sounds = 0, beach_loads = 0;
  int money = 0, collected = 0;
  std::vector<int> shelves;
  std::vector<int> queue;
  int count = 0, count_at_load = 0;
  int served_this_visit = 0;
  bool drawn_this_visit = false;
  std::vector<std::string> errors;
  std::vector<int> last_sale_frames;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    const Json e = Json::parse(line);
    const std::string ev = e["ev"];
    if (ev == "scene") {
      scene = e["name"];
      if (scene == "Beach") {
        ++beach_loads;
        served_this_visit = 0;
        drawn_this_visit = false;
        count_at_load = count;
      }
    } else if (ev == "log" && e["level"] == "error") {
      errors.push_back(e["text"]);
    } else if (ev == "sound" && e["scene"] == "cafe") {
      ++cafe_sounds;
      EXPECT_EQ(scene, "Beach") << line;
    } else if (ev == "hub" && e["slot"] == "OnBardakSell") {
      ++sold;
      last_sale_frames.push_back(e["f"].get<int>());
    } else if (ev == "pref" && e["key"] == "Raftakiler") {
      std::vector<int> now = List(e["value"]);
      now.resize(4, 0);
      shelves.resize(4, 0);
      // Cups arrive on the shelves only at a finish line, in the runner scene.
      if (scene == "Game Map") finished_cups += Sum(now) - Sum(shelves);
      if (scene == "Beach") {
        EXPECT_LE(Sum(now), Sum(shelves)) << line;
      }
      shelves = now;
    } else if (ev == "pref" && e["key"] == "Money") {
      const int delta = e["value"].get<int>() - money;
      money = e["value"];
      if (scene == "Game Map") {
        EXPECT_EQ(delta, 10) << "a coin of the result screen pays 10: " << line;
      } else {
        const bool sale = !last_sale_frames.empty() && last_sale_frames.back() == e["f"] &&
                          (delta == 20 || delta == 40 || delta == 60);
        const bool table = delta > 0 && delta % 50 == 0 && delta <= 8 * 50;
        EXPECT_TRUE(sale || table) << "money from nowhere: " << line;
        if (!sale) collected += delta;
      }
    } else if (ev == "pref" && e["key"] == "CustomerQueue") {
      const std::vector<int> now = List(e["value"]);
      ASSERT_EQ(now.size(), 3u) << line;
      if (queue.empty() || (count_at_load < 0 && served_this_visit == 0 && !drawn_this_visit)) {
        // A new queue (the first café start finds none): three distinct characters.
        EXPECT_TRUE(now[0] >= 0 && now[0] != now[1] && now[1] != now[2] && now[0] != now[2])
            << line;
        drawn_this_visit = true;
      } else {
        // A served customer: the queue moves up one place and an empty place joins at the end.
        EXPECT_EQ(now, (std::vector<int>{queue[1], queue[2], -1})) << line;
        ++served_this_visit;
        EXPECT_EQ(served_this_visit, 1) << "one customer per finished level: " << line;
      }
      queue = now;
    } else if (ev == "pref" && e["key"] == "CustomerCount") {
      count = e["value"];
    }
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(beach_loads, kVisits);
  EXPECT_GT(cafe_sounds, 0);
  EXPECT_GT(finished_cups, 0);

  int served = 0, sold_by_bot = 0, collected_by_bot = 0;
  for (const CafeVisitResult& v : visits) {
    served += v.served;
    sold_by_bot += v.sold;
    collected_by_bot += v.collected;
  }
  EXPECT_EQ(sold, sold_by_bot);
  EXPECT_EQ(collected, collected_by_bot);
  EXPECT_EQ(collected, 50 * served) << "every served cup was paid for";
  // Every cup counted at a finish line is on a shelf, was sold or was served.
  EXPECT_EQ(finished_cups, Sum(shelves) + sold + served);
  // Two visits after finished levels: the queue drawn at the first moved up twice.
  EXPECT_EQ(queue.size(), 3u);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(visits.back().money, money);
}

}  // namespace
