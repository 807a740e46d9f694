// Scenes by name, loaded at the start of the next frame, and the free functions game code uses
// on the active scene (Instantiate, Destroy, finds).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace eng {

// Fills a fresh scene, preferably with dormant objects (they wake once the old scene is gone);
// returns false (after logging why) when the scene cannot be built, and the current scene stays.
using SceneBuilder = std::function<bool(Scene&)>;

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();
  void Register(const std::string& name, SceneBuilder builder);
  bool Has(const std::string& name) const { return builders_.count(name) != 0; }
  // The registered names, sorted.
  std::vector<std::string> names() const;
  // A scene file that could not be read, so its scene's name is unknown: an unknown name's error
  // lists these files.
  void NoteBrokenFile(const std::string& file, const std::string& why);
  // Deferred to the next frame. An unknown name logs "no scene named NAME" (with the broken
  // files, if any) and changes nothing.
  void LoadScene(const std::string& name);
  // Loads at once (start-up and tests).
  bool LoadSceneNow(const std::string& name);
  void ApplyPending();
  Scene* active() const { return active_.get(); }
  // An empty scene that becomes active at once (tests that build in code).
  Scene* CreateEmpty(const std::string& name = "Test");
  // Templates (prefabs): never updated, never woken.
  Scene& templates() { return *templates_; }
  void UnloadAll();
  const std::string& pending() const { return pending_; }

  // Runs when a loaded scene has become active, before its objects wake (an event trace, the
  // headless runner's per-level seed). Empty in play.
  std::function<void(Scene&)> on_loaded;

 private:
  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> templates_;
  std::string pending_;
  std::string broken_files_;
  void ReportUnknown(const std::string& name) const;
};

Scene* ActiveScene();
void LoadScene(const std::string& name);

// Copies a template (prefab or live object) with every component, into the active scene. The
// copy's Awake/OnEnable run inside the call. Position and rotation are world values.
GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
// Keeps the template's local pose under the parent (or as world pose without one).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
// Copies a subtree into `scene` (dormant or not); the building block of the two above.
GameObject* CloneTree(const GameObject* original, Scene& scene, Transform* parent, bool wake);

void Destroy(GameObject* object);
void Destroy(Component* component);
inline void Destroy(Transform* t) { Destroy(t->game_object()); }

GameObject* FindWithTag(std::string_view tag);
template <class T>
T* FindObjectOfType(bool include_inactive = false) {
  Scene* s = ActiveScene();
  return s ? s->FindObjectOfType<T>(include_inactive) : nullptr;
}
// A new object in the active scene, awake at once.
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

}  // namespace eng
