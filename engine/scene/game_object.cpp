/*
 * Keeps each object's components and derives whether it is active from its own flags, its scene
 * and its parent. RefreshActive acts only when that answer changes; Activate and Deactivate then
 * send hooks to the object's components before calling RefreshActive on the children, so a change
 * travels down the tree. Attach brings a late component to the same state, and KeepTypes keeps the
 * type data that component queries rely on.
 */
#include "engine/scene/game_object.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/context.h"
#include "engine/scene/scene.h"
#include "engine/time/sequence.h"

namespace eng {

// The transform goes in directly rather than through Attach, so it is component 0 and gets no
// hooks.
GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->game_object_ = this;
  components_.push_back(std::move(t));
  KeepTypes(0);
}

namespace {
// Every sequence of component types seen, by number.
struct TypeList {
  const std::type_info* types[7];
  size_t count;
  bool operator==(const TypeList& o) const {
    if (count != o.count) return false;
    for (size_t i = 0; i < count; ++i)
      if (types[i] != o.types[i]) return false;
    return true;
  }
};
struct TypeListHash {
  size_t operator()(const TypeList& l) const {
    uint64_t h = l.count;
    for (size_t i = 0; i < l.count; ++i)
      h = (h ^ uint64_t(reinterpret_cast<uintptr_t>(l.types[i]))) * 0x100000001B3ull;
    return size_t(h);
  }
};

// Gives a new list the next number, from 0, and a known list its old one, since emplace leaves an
// existing entry alone. The count must not exceed 7, the room in the key.
uint32_t InternTypes(const std::type_info* const* types, size_t count) {
  static std::unordered_map<TypeList, uint32_t, TypeListHash> numbers;
  TypeList key{};
  std::copy(types, types + count, key.types);
  key.count = count;
  auto [it, fresh] = numbers.emplace(key, uint32_t(numbers.size()));
  return it->second;
}
}  // namespace

// Refreshes types from index `from` on, then the shared number. A seventh component (index 6)
// still gets a number; with an eighth the loop stores nothing and the object becomes
// kUnsharedTypes, so queries check components one by one.
void GameObject::KeepTypes(size_t from) {
  static_assert(kKeptTypes == 7, "TypeList and the answers' masks hold seven");
  for (size_t i = from; i < components_.size() && i < kKeptTypes; ++i) {
    const Component& c = *components_[i];
    component_types_[i] = &typeid(c);
  }
  types_ = components_.size() <= kKeptTypes ? InternTypes(component_types_, components_.size())
                                            : kUnsharedTypes;
}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
  std::string path = name_;
  for (Transform* t = transform_->parent(); t; t = t->parent())
    path = t->game_object()->name() + "/" + path;
  return path;
}

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->game_object_ = this;
  components_.push_back(std::move(component));
  KeepTypes(components_.size() - 1);
  SceneChanges::Note();
  if (scene_->live()) scene_->RegisterBehaviour(c);
  if (!active_in_hierarchy_) return;
  c->awoken_ = true;
  CallHook(c, "Awake", [&] { c->Awake(); });
  // Awake may have deactivated the object or disabled or destroyed the component. If it toggled
  // enabled off and on, set_enabled has already sent OnEnable, and enable_sent_ prevents a second.
  if (active_in_hierarchy_ && c->enabled_ && !c->enable_sent_ && !c->destroy_pending()) {
    c->enable_sent_ = true;
    scene_->QueueStart(c);
    CallHook(c, "OnEnable", [&] { c->OnEnable(); });
  }
}

void GameObject::RefreshActive() {
  Transform* p = transform_->parent();
  bool want = active_self_ && !dormant_ && !scene_->unloading_ && !dying_ &&
              (!p || p->game_object()->active_in_hierarchy_);
  if (want == active_in_hierarchy_) return;
  // Stored before any hook runs, because hooks and the children's own RefreshActive read it.
  active_in_hierarchy_ = want;
  SceneChanges::Note();
  if (want)
    Activate();
  else
    Deactivate();
}

void GameObject::Activate() {
  // The size is read again each turn, as a hook may add components. Attach has already woken
  // those, so their flags make this loop pass over them.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c == transform_ || c->destroy_pending()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      CallHook(c, "Awake", [&] { c->Awake(); });
    }
    if (!active_in_hierarchy_) return;  // a hook switched us off again
    if (c->enabled_ && !c->enable_sent_) {
      c->enable_sent_ = true;
      scene_->QueueStart(c);
      CallHook(c, "OnEnable", [&] { c->OnEnable(); });
    }
    if (!active_in_hierarchy_) return;
  }
  // By index: hooks may add or re-parent children while we walk.
  for (size_t i = 0; i < transform_->children_.size(); ++i)
    transform_->children_[i]->game_object()->RefreshActive();
}

void GameObject::Deactivate() {
  // Sequences stop before OnDisable, and StartCoroutine refuses new ones here because the object
  // already counts as inactive.
  if (Context* w = CurrentContext()) w->sequencer->StopAllOn(this);
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->enable_sent_) {
      c->enable_sent_ = false;
      CallHook(c, "OnDisable", [&] { c->OnDisable(); });
    }
  }
  for (size_t i = 0; i < transform_->children_.size(); ++i)
    transform_->children_[i]->game_object()->RefreshActive();
}

}  // namespace eng
