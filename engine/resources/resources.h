// Resources by path: prefabs from assets/Resources/<path>.json (or registered in code by the
// procedural art), and assets from the asset registry. Scenes from assets/scenes/*.json, each
// registered under the "name" it declares.
//
// Scene and prefab files:
//   { "name": "Demo", "objects": [ OBJECT, ... ],           a scene
//     "settings": { "layer_matrix": { "apart": [[8, 8], ...] } } }
//   { "object": OBJECT }                                    a prefab
// The layer matrix lists the pairs of layers that do not meet in physics (LayerMatrix); without
// it every layer meets every layer. A bad matrix logs one error naming the file and the scene
// loads with the default; nothing else of the file is lost.
//   OBJECT = { "name": "...", "tag": "...", "layer": 0, "active": true,
//              "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z],
//              "prefab": "Resource/Path" (optional: the object is a copy of that prefab),
//              "components": [ { "type": "TypeName", "enabled": true, FIELD: VALUE, ... } ],
//              "children": [ OBJECT, ... ] }
//   A component whose type has a field called "type" names itself with "component" instead:
//   { "component": "TypeName", "type": VALUE, ... }.
// A bad file, unknown component type, unknown field or wrong value gives one error naming the
// file, the object path and the field; nothing of that file is used. Text that is not JSON is
// reported with its line and column. Objects nest at most 256 levels; positions and scales are
// finite and within +-1e6. Names and values in messages are quoted and cut to 80 characters.
// Two scene files declaring one name: the first (by file name) is kept and the second reported.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/asset.h"
#include "engine/scene/scene_manager.h"

namespace eng {

// Builds a template tree in the (dormant) templates scene and returns its root.
using PrefabBuilder = std::function<GameObject*(Scene& templates)>;

class Resources {
 public:
  using PrefabBuilders = std::map<std::string, PrefabBuilder, std::less<>>;

  static void SetRoot(std::string assets_dir);
  static const std::string& root();
  // A prefab (template) by path; null when absent (callers decide whether that is an error).
  // A file that exists but is broken logs one error naming the file, object and field; asking
  // for it again in the same world gives null without repeating the error.
  static GameObject* Load(std::string_view path);
  template <class T>
  static std::shared_ptr<T> LoadAsset(std::string_view path) {
    return AssetRegistry::Find<T>(path);
  }
  static void RegisterPrefab(const std::string& path, PrefabBuilder builder);
  // The registered builders, and putting such a set back (with the cache cleared): a test that
  // replaces a prefab leaves the next one the real prefab.
  static PrefabBuilders registered_prefabs();
  static void RestorePrefabs(PrefabBuilders builders);
  // Forgets loaded prefabs (they live in the current world's templates scene) and files that
  // failed to build; every new world starts from here.
  static void ClearCache();
};

// Reads a scene file into `scene`, woken unless `wake` is false (the scene manager wakes it once
// the old scene is gone). Returns false after logging one error; nothing of the file remains.
bool LoadSceneFile(const std::string& file, Scene& scene, bool wake = true);
// Reads scene JSON text; `file` names it in errors.
bool LoadSceneJson(const std::string& text, const std::string& file, Scene& scene,
                   bool wake = true);
// Builds a prefab from JSON text into the templates scene (dormant); null after logging.
GameObject* LoadPrefabJson(const std::string& text, const std::string& file, Scene& templates);
// Registers every scene file of assets/scenes with the world's scene manager.
void RegisterSceneFiles(SceneManager& scenes);

}  // namespace eng
