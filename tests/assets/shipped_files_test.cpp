// Every shipped scene (assets/scenes) and prefab (assets/Resources) loads in a fresh world through
// the engine's loaders with nothing logged at warning or error level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/type_registry.h"
#include "engine/world/engine_types.h"
#include "engine/world/world.h"
#include "game/game_types.h"
#include "support/fresh_game.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> JsonFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".json") out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

// The warning and error lines, one per line, for the failure message.
std::string Complaints(const eng::LogCapture& log) {
  std::string out;
  for (const eng::LogEntry& e : log.entries())
    if (e.level != eng::LogLevel::kInfo)
      out += (e.level == eng::LogLevel::kError ? "\n  error: " : "\n  warning: ") + e.text;
  return out;
}

class ShippedFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    eng::RegisterEngineTypes();
    RegisterGameTypes();
  }
  const fs::path root = eng::Resources::root();
};

TEST_F(ShippedFiles, EverySceneLoadsAndStartsCleanly) {
  const std::vector<fs::path> files = JsonFiles(root / "scenes");
  ASSERT_FALSE(files.empty()) << "no scene files under " << root;
  std::vector<std::string> names;
  {
    eng::World world;
    eng::RegisterSceneFiles(world.scenes());
    names = world.scenes().names();
  }
  // One name per file: a file left out or two files claiming one name would go unloaded.
  EXPECT_EQ(names.size(), files.size());
  for (const std::string& name : names) {
    FreshGameState fresh;
    eng::World world;
    eng::RegisterSceneFiles(world.scenes());
    eng::LogCapture log;
    EXPECT_TRUE(world.scenes().LoadSceneNow(name)) << name;
    world.Run(120);  // Start, and the level's assembly over its first waits
    EXPECT_EQ(log.Count(eng::LogLevel::kError) + log.Count(eng::LogLevel::kWarning), 0)
        << "scene \"" << name << "\"" << Complaints(log);
  }
}

TEST_F(ShippedFiles, EveryPrefabLoadsCleanly) {
  const fs::path dir = root / "Resources";
  const std::vector<fs::path> files = JsonFiles(dir);
  ASSERT_FALSE(files.empty()) << "no prefab files under " << dir;
  for (const fs::path& file : files) {
    const std::string path = fs::relative(file, dir).replace_extension().generic_string();
    FreshGameState fresh;
    eng::World world;
    world.scenes().CreateEmpty();
    eng::LogCapture log;
    EXPECT_NE(eng::Resources::Load(path), nullptr) << path;
    EXPECT_EQ(log.Count(eng::LogLevel::kError) + log.Count(eng::LogLevel::kWarning), 0)
        << fs::relative(file, root).string() << Complaints(log);
  }
}

}  // namespace
