/*
 * Switches between scenes built by registered functions and copies object trees. LoadScene only
 * stores a name; ApplyPending hands it to LoadSceneNow, which builds the new scene, drops the old
 * one and then wakes the new roots. CloneTree copies in three passes (objects, components,
 * fields), so that references inside the copied tree can point at the copies. The free functions
 * mostly work on the current context's active scene and give null when there is none.
 */
#include "engine/scene/scene_manager.h"

#include <functional>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/scene/type_registry.h"

namespace eng {

// The templates scene is not live, so objects created in it stay dormant and Wake does nothing
// there.
SceneManager::SceneManager() : templates_(std::make_unique<Scene>("templates", false)) {}
SceneManager::~SceneManager() { UnloadAll(); }

// Builders and templates stay, so scenes can be loaded again afterwards.
void SceneManager::UnloadAll() {
  active_.reset();
  pending_.clear();
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}

void SceneManager::NoteBrokenFile(const std::string& file, const std::string& why) {
  // Entries are joined with "; ", as in "a (why); b (why)".
  broken_files_ += (broken_files_.empty() ? "" : "; ") + file + " (" + why + ")";
}

void SceneManager::ReportUnknown(const std::string& name) const {
  // A long name is cut for the log: one of 100 characters shows its first 80 and "...".
  std::string shown = name.size() > 80 ? name.substr(0, 80) + "..." : name;
  if (broken_files_.empty())
    Log::Error("no scene named " + shown);
  else
    Log::Error("no scene named " + shown +
               "; these scene files could not be read: " + broken_files_);
}

void SceneManager::LoadScene(const std::string& name) {
  // Checked now, so the error appears at the call and an earlier valid request stays pending. Of
  // several valid requests before ApplyPending, the last wins.
  if (!Has(name)) {
    ReportUnknown(name);
    return;
  }
  pending_ = name;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    ReportUnknown(name);
    return false;
  }
  // Build aside first: a scene that fails to build leaves the current one running.
  auto fresh = std::make_unique<Scene>(name, true);
  if (!it->second(*fresh)) {
    Log::Error("scene " + name + " could not be loaded; staying in the current scene");
    return false;
  }
  // reset() clears the pointer before it deletes the scene, so ActiveScene() is null while the old
  // hooks run, and Instantiate or CreateGameObject called from them returns null.
  active_.reset();  // the old scene's OnDisable/OnDestroy run before the new scene wakes
  active_ = std::move(fresh);
  if (on_loaded) on_loaded(*active_);
  // A copy, because an Awake may create or re-parent roots and change the scene's own list during
  // the loop.
  std::vector<GameObject*> roots = active_->roots();
  for (GameObject* r : roots) active_->Wake(r);
  return true;
}

void SceneManager::ApplyPending() {
  if (pending_.empty()) return;
  std::string name;
  // Emptied before loading, so a LoadScene called from an Awake of the new scene is kept for the
  // next ApplyPending.
  name.swap(pending_);
  LoadSceneNow(name);
}

Scene* SceneManager::CreateEmpty(const std::string& name) {
  // The old scene is unloaded before the new one exists. No builder and no on_loaded run here.
  active_.reset();
  active_ = std::make_unique<Scene>(name, true);
  return active_.get();
}

Scene* ActiveScene() {
  Context* w = CurrentContext();
  return w ? w->scenes->active() : nullptr;
}

std::vector<std::string> SceneManager::names() const {
  std::vector<std::string> out;
  for (const auto& [name, builder] : builders_) out.push_back(name);
  return out;
}

void LoadScene(const std::string& name) { Ctx().scenes->LoadScene(name); }

namespace {

GameObject* CopyStructure(const GameObject* src, Scene& scene, Transform* parent, CloneContext& ctx,
                          std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
  // Dormant, so nothing wakes before its components and fields are in place. Parents are made
  // before their children.
  GameObject* dst = scene.CreateObject(src->name(), parent, /*dormant=*/true);
  dst->set_tag(src->tag());
  dst->set_layer(src->layer());
  dst->SetActive(src->active_self());
  Transform* t = dst->transform();
  t->set_local_position(src->transform()->local_position());
  t->set_local_rotation(src->transform()->local_rotation());
  t->set_local_scale(src->transform()->local_scale());
  // Both the object and its transform are mapped, since a field may refer to either.
  ctx.map[src] = dst;
  ctx.map[src->transform()] = t;
  pairs.push_back({src, dst});
  for (Transform* c : src->transform()->children())
    if (!c->game_object()->destroy_pending()) CopyStructure(c->game_object(), scene, t, ctx, pairs);
  return dst;
}

}  // namespace

GameObject* CloneTree(const GameObject* original, Scene& scene, Transform* parent, bool wake) {
  if (!original) {
    Log::Error("Instantiate: the template is missing");
    return nullptr;
  }
  CloneContext ctx;
  ctx.map.reserve(64);
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  GameObject* root = CopyStructure(original, scene, parent, ctx, pairs);
  // Make every component first, so references between them can be remapped.
  struct Made {
    const Component* src;
    Component* dst;
    const TypeInfo* info;
  };
  std::vector<Made> made;
  for (auto& [src, dst] : pairs) {
    for (const auto& c : src->components()) {
      if (c.get() == src->transform() || c->destroy_pending()) continue;
      const Component* raw_src = c.get();  // typeid of a plain pointer: no call inside typeid
      const TypeInfo* info = TypeRegistry::Find(typeid(*raw_src));
      // The copy goes on without this component; one unregistered type does not fail the whole
      // clone.
      if (!info) {
        Log::Error("Instantiate: component " + c->TypeName() + " on '" + src->Path() +
                   "' cannot be copied (unregistered type)");
        continue;
      }
      std::unique_ptr<Component> copy = info->create();
      Component* raw = copy.get();
      // Set before the component joins its object, so a disabled original gives a copy that is
      // disabled from the start.
      raw->set_enabled(c->enabled());
      dst->AddComponent(std::move(copy));
      ctx.map[c.get()] = raw;
      made.push_back({c.get(), raw, info});
    }
  }
  // Runs once the map is complete. If A refers to B and B comes later in the tree, B's copy is
  // already in ctx.map when A's fields are copied.
  for (const Made& m : made)
    for (const FieldInfo& f : m.info->fields) f.copy(*m.dst, *m.src, ctx);
  if (wake) scene.Wake(root);
  return root;
}

GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
  Scene* scene = ActiveScene();
  if (!scene) return nullptr;
  // Not woken yet: the pose is set first, so Awake and OnEnable already see the requested position
  // and rotation.
  GameObject* go = CloneTree(original, *scene, parent, false);
  if (!go) return nullptr;
  go->transform()->SetPositionAndRotation(position, rotation);
  scene->Wake(go);
  return go;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  Scene* scene = ActiveScene();
  if (!scene) return nullptr;
  return CloneTree(original, *scene, parent, true);
}

void Destroy(GameObject* object) {
  // Goes to the object's own scene, not the active one, so it also works on templates.
  if (object) object->scene()->Destroy(object);
}
void Destroy(Component* component) {
  if (component && component->game_object()) component->game_object()->scene()->Destroy(component);
}

GameObject* FindWithTag(std::string_view tag) {
  Scene* s = ActiveScene();
  return s ? s->FindWithTag(tag) : nullptr;
}

GameObject* CreateGameObject(std::string name, Transform* parent) {
  Scene* s = ActiveScene();
  return s ? s->CreateObject(std::move(name), parent, false) : nullptr;
}

}  // namespace eng
