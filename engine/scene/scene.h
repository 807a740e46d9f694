// Scene: owns its game objects and runs their per-frame hooks in creation (scene-file) order.
// A dormant scene (prefab storage) holds templates that never receive hooks.
//
// What callbacks may do while the scene walks its lists: create, activate, deactivate, re-parent
// and destroy objects. Destroy is deferred to FlushDestroyed at the end of the frame; until then
// the object stays in its parent's children and its handles stay valid. Components created
// during Update get Start next frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/layer_matrix.h"
#include "engine/scene/scene_changes.h"

namespace eng {

class Scene {
 public:
  explicit Scene(std::string name, bool live = true);
  ~Scene();  // unloads: OnDisable and OnDestroy for everything still there (if live)
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool live() const { return live_; }

  // A new object. Built under construction (dormant) when `dormant`; Wake() it once its tree is
  // complete. Otherwise it is awake at once (active unless its parent is inactive).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr, bool dormant = false);
  // Ends construction of a subtree: runs Awake/OnEnable in tree order (parents first).
  void Wake(GameObject* root);

  void Destroy(GameObject* object);
  void Destroy(Component* component);

  // Which layers meet in physics; scene data sets it, every layer meets every layer otherwise.
  const LayerMatrix& layer_matrix() const { return layer_matrix_; }
  void set_layer_matrix(const LayerMatrix& matrix) {
    layer_matrix_ = matrix;
    SceneChanges::Note();
  }

  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t object_count() const { return objects_.size(); }

  // Queries skip objects whose destroy is pending.
  GameObject* FindWithTag(std::string_view tag) const;  // first active object with that tag
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view path) const;  // "Root/Child", active or not
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const {
    for (GameObject* root : roots_)
      if (include_inactive || root->active_in_hierarchy())
        if (T* c = root->GetComponentInChildren<T>(include_inactive)) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool include_inactive = false) const {
    std::vector<T*> out;
    for (GameObject* root : roots_)
      if (include_inactive || root->active_in_hierarchy())
        for (T* c : root->GetComponentsInChildren<T>(include_inactive)) out.push_back(c);
    return out;
  }

  // Frame phases, called by the world.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroyed();
  void SendApplicationQuit();
  template <class F>
  void ForEachComponent(F&& f) const {
    for (size_t i = 0; i < behaviours_.size(); ++i)
      if (Component* c = behaviours_[i]) f(c);
  }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;
  void AddRoot(GameObject* go);
  void RemoveRoot(GameObject* go);
  void RegisterBehaviour(Component* c);
  void UnregisterBehaviour(Component* c);
  template <class F>
  void RunHook(int list, const char* hook, F&& call);
  void QueueStart(Component* c);
  void DestroyNow(GameObject* go);
  void DestroyNow(Component* c);
  void Unload();

  std::string name_;
  bool live_;
  bool unloading_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  // Creation order; null where removed. Each component knows its index (behaviour_slot_), so a
  // destroy takes it out without a search; compaction renumbers them.
  std::vector<Component*> behaviours_;
  size_t behaviours_removed_ = 0;
  // The same, for the components with an Update, FixedUpdate, LateUpdate of their own: most
  // components (renderers, colliders) have none, and a frame walks only these.
  std::vector<Component*> hook_lists_[3];
  size_t hook_removed_[3] = {0, 0, 0};
  LayerMatrix layer_matrix_;
  std::vector<Handle<Component>> pending_start_;
  std::vector<Object*> destroy_queue_;
};

}  // namespace eng
