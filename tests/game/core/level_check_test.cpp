// LevelCheck: the real level is whole; each piece taken out of it is named by one error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/world/world.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCheck.h"
#include "game/core/SavedProgress.h"
#include "support/fresh_game.h"

namespace {

// Loads the shipped level, takes one piece away at a time and compares what LevelCheck reports
// with the expected text. Each Removal holds the change to make and a part of the error it should
// give. The first test calls LevelCheck::Missing by hand after the change, while the second breaks
// a resource before loading and reads the log, so the check installed on the scene manager has to
// run by itself.
struct Removal {
  const char* what;
  std::function<void(eng::Scene&, GameManager&)> remove;
  const char* named;  // part of the error it gives
  size_t lines = 1;   // the errors in all: a piece others are made from takes them along
};

TEST(LevelCheck, TheLevelIsWholeAndEachMissingPieceIsNamedOnce) {
  const Removal removals[] = {
      {"untagged manager",
       [](eng::Scene&, GameManager& m) { m.game_object()->set_tag("Untagged"); },
       "object tagged \"GameController\""},
      {"no fruit runner", [](eng::Scene&, GameManager& m) { m.PlayerSeedMan = {}; },
       "fruit runner"},
      {"no stack runner",
       [](eng::Scene& s, GameManager& m) {
         s.Destroy(m.CoffeStackRoad->transform()->GetChild(0)->game_object());
         // Carries out the pending destruction now, since Missing is called without a frame in
         // between.
         s.FlushDestroyed();
       },
       "stack runner"},
      {"no canvas",
       [](eng::Scene& s, GameManager&) {
         for (eng::Canvas* c : s.FindObjectsOfType<eng::Canvas>(true)) s.Destroy(c->game_object());
         s.FlushDestroyed();
       },
       "has no canvas"},
      {"deleted cup prefab",
       [](eng::Scene&, GameManager&) {
         // A loader that returns null plays the part of a deleted prefab. The recipe stored next
         // is what makes the level need this one.
         eng::Resources::RegisterPrefab("Bardaklar/Bardak.1", [](eng::Scene&) { return nullptr; });
         SavedProgress::WriteInt(SavedProgress::kSonSecilenRecipes, 1);
       },
       "resource \"Bardaklar/Bardak.1\" for the stored recipe 1", 2},
      {"deleted stack road",
       [](eng::Scene&, GameManager&) {
         eng::Resources::RegisterPrefab("Roads/Stack/G0.Var2", [](eng::Scene&) { return nullptr; });
       },
       "resource \"Roads/Stack/G0.Var2\""},
  };
  for (const Removal& r : removals) {
    SCOPED_TRACE(r.what);
    FreshGame game(3);
    eng::LogCapture log;
    // Must come before Load, so that the check is in place when the level arrives.
    LevelCheck::Install(game.world().scenes());
    ASSERT_TRUE(game.Load());
    EXPECT_EQ(log.Count(eng::LogLevel::kError), 0);  // the shipped level has everything

    eng::Scene& level = *game.world().scenes().active();
    GameManager* manager = level.FindObjectOfType<GameManager>(true);
    ASSERT_NE(manager, nullptr);
    r.remove(level, *manager);
    // The intact level has already loaded its prefabs. Without this a cached copy could hide the
    // loader that now returns null.
    eng::Resources::ClearCache();
    const std::vector<std::string> missing = LevelCheck::Missing(level);
    // Stops here on a wrong count, so the access to the first entry below cannot run on an empty
    // list.
    ASSERT_EQ(missing.size(), r.lines) << testing::PrintToString(missing);
    EXPECT_NE(missing[0].find(r.named), std::string::npos) << missing[0];
    for (const std::string& line : missing)
      EXPECT_TRUE(line.starts_with("level \"Game Map\" has no ")) << line;
  }
}

TEST(LevelCheck, LoadingABrokenLevelLogsItsMissingPieceOnce) {
  FreshGame game(3);
  eng::Resources::RegisterPrefab("Roads/Stack/G0.Var1", [](eng::Scene&) { return nullptr; });
  LevelCheck::Install(game.world().scenes());
  eng::LogCapture log;
  ASSERT_TRUE(game.Load());
  EXPECT_EQ(log.Count(eng::LogLevel::kError, "has no resource \"Roads/Stack/G0.Var1\""), 1);
}

}  // namespace
