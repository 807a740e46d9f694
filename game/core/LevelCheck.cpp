// LevelCheck: the pieces a runner level needs, looked up when it loads.
#include "game/core/LevelCheck.h"

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "game/core/GameManager.h"
#include "game/core/SavedProgress.h"

namespace {

// The object or one below it carries the tag (walked without recursion).
bool TaggedWithin(const eng::GameObject* root, std::string_view tag) {
  // Starts with the root itself, so a tag on the root counts too. The caller must rule out a null
  // root first.
  std::vector<const eng::Transform*> open{root->transform()};
  while (!open.empty()) {
    const eng::Transform* t = open.back();
    open.pop_back();
    if (t->game_object()->tag() == tag) return true;
    for (int i = 0; i < t->child_count(); ++i) open.push_back(t->GetChild(i));
  }
  return false;
}

}  // namespace

// Collects every missing piece instead of stopping at the first. Without a manager its fields
// can't be examined, so that branch adds a single line, but the canvas and the recipe resources
// are still checked.
std::vector<std::string> LevelCheck::Missing(const eng::Scene& level) {
  std::vector<std::string> missing;
  const std::string where = "level \"" + level.name() + "\" has no ";
  GameManager* manager = nullptr;
  // A manager on an object with another tag doesn't count; if several match, the last one found is
  // used.
  for (GameManager* m : level.FindObjectsOfType<GameManager>(true))
    if (m->game_object()->tag() == "GameController") manager = m;
  if (!manager) {
    missing.push_back(where + "object tagged \"GameController\" with the scene manager");
  } else {
    const eng::GameObject* runner = manager->PlayerSeedMan.get();
    if (!runner || !TaggedWithin(runner, "Player"))
      missing.push_back(where +
                        "fruit runner (the scene manager's PlayerSeedMan, holding an object "
                        "tagged \"Player\")");
    if (!manager->SeedRoad.get())
      missing.push_back(where + "first chapter's container (the scene manager's SeedRoad)");
    if (!manager->RoatParent.get())
      missing.push_back(where + "road parent (the scene manager's RoatParent)");
    const eng::GameObject* stack = manager->CoffeStackRoad.get();
    // ChapterCompleted activates child 0 of this container, so an empty container means there is
    // no stack runner to start.
    if (!stack || stack->transform()->child_count() == 0)
      missing.push_back(where +
                        "stack runner (the first child of the scene manager's CoffeStackRoad)");
  }
  if (!level.FindObjectOfType<eng::Canvas>(true)) missing.push_back(where + "canvas");

  const std::string recipe =
      std::to_string(SavedProgress::ReadInt(SavedProgress::kSonSecilenRecipes));
  // These paths must match the ones GameManager builds. Both road variants are listed because
  // LoadStackRoad picks one at random, and a missing one would otherwise show up only in some
  // runs. For recipe 1 they end in "G1.Var1" and "G1.Var2".
  for (const std::string& path :
       {"Bardaklar/Bardak." + recipe, "Bardaklar/RoadBardak/RoadBardak " + recipe,
        "Roads/Stack/G" + recipe + ".Var1", "Roads/Stack/G" + recipe + ".Var2"}) {
    if (!eng::Resources::Load(path))
      missing.push_back(where + "resource \"" + path + "\" for the stored recipe " + recipe);
  }
  return missing;
}

void LevelCheck::Report(const eng::Scene& level) {
  for (const std::string& line : Missing(level)) eng::Log::Error(line);
}

void LevelCheck::Install(eng::SceneManager& scenes) {
  // The earlier hook is copied into the lambda because the assignment below replaces it. It runs
  // first, for every scene, while the report is limited to the level scene. Each further Install
  // wraps the previous one, so a second call would log every missing piece twice.
  std::function<void(eng::Scene&)> before = scenes.on_loaded;
  scenes.on_loaded = [before](eng::Scene& scene) {
    if (before) before(scene);
    if (scene.name() == kLevelScene) Report(scene);
  };
}
