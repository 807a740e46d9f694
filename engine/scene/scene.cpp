/*
 * Keeps the objects of one scene, calls their hooks phase by phase and takes them apart again.
 * Components wait in pending_start_ until RunStarts, and the update walks skip those that have not
 * started or hold no OnEnable. Destroy only flags and queues; FlushDestroyed later does the work
 * through DestroyNow. The lists are walked by index and a removal leaves a null, so a hook may add
 * or remove entries mid-walk; compaction waits for FlushDestroyed.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <functional>

#include "engine/core/context.h"
#include "engine/time/invoker.h"
#include "engine/time/sequence.h"

namespace eng {

Scene::Scene(std::string name, bool live) : name_(std::move(name)), live_(live) {}

// Only a live scene runs its teardown hooks. A dormant one just drops its lists and then frees its
// objects.
Scene::~Scene() {
  if (live_) Unload();
  destroy_queue_.clear();
  behaviours_.clear();
  roots_.clear();
  objects_.clear();
}

// The object stores its index in objects_, which DestroyNow uses to take it out without a search.
// Without a parent it becomes a root.
GameObject* Scene::CreateObject(std::string name, Transform* parent, bool dormant) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
  GameObject* go = owned.get();
  go->scene_slot_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
  } else {
    AddRoot(go);
  }
  // A dormant parent makes the child dormant even when the caller passed false, so nothing wakes
  // inside a tree still being built. Wake on the top object then covers it.
  go->dormant_ = dormant || !live_ || (parent && parent->game_object()->dormant_);
  if (!go->dormant_) go->RefreshActive();
  return go;
}

void Scene::Wake(GameObject* root) {
  if (!live_) return;
  // The whole subtree loses its dormant flag before RefreshActive runs, so an early hook does not
  // meet descendants still marked as under construction.
  std::function<void(GameObject*)> clear = [&](GameObject* go) {
    go->dormant_ = false;
    for (Transform* c : go->transform_->children_) clear(c->game_object());
  };
  clear(root);
  root->RefreshActive();
}

void Scene::AddRoot(GameObject* go) { roots_.push_back(go); }
void Scene::RemoveRoot(GameObject* go) {
  // From the back: unloading removes the last root each time.
  auto it = std::find(roots_.rbegin(), roots_.rend(), go);
  // A reverse iterator's base() points one past its element. For roots A, B, C and go = B,
  // it.base() is C, while next(it).base() is B, the one to erase.
  if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

namespace {
// Takes `c` out of `list` by the index it keeps, without a search.
void TakeOut(std::vector<Component*>& list, uint32_t& slot, size_t& removed, Component* c) {
  // ~0u means "not in this list", as for a hook the component does not have, and makes a second
  // removal do nothing.
  if (slot == ~0u) return;
  if (slot < list.size() && list[slot] == c) {
    list[slot] = nullptr;
    ++removed;
  }
  slot = ~0u;
}

// Drops the holes once they are most of the list, renumbering what stays.
template <class SlotOf>
void Compact(std::vector<Component*>& list, size_t& removed, SlotOf slot_of) {
  // Needs at least 65 holes, and more than half the list. 70 holes among 130 entries compact; 70
  // among 200 stay.
  if (removed <= 64 || removed * 2 <= list.size()) return;
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  // remove keeps the order, so hooks still run in registration order. The kept indices must
  // follow, or TakeOut would miss its entry.
  for (size_t i = 0; i < list.size(); ++i) slot_of(list[i]) = uint32_t(i);
  removed = 0;
}
}  // namespace

void Scene::RegisterBehaviour(Component* c) {
  c->behaviour_slot_ = uint32_t(behaviours_.size());
  behaviours_.push_back(c);
  // Bit h of hooks_ selects hook_lists_[h]: a value of 5 has bits 0 and 2 and joins the Update and
  // LateUpdate lists.
  for (int h = 0; h < 3; ++h) {
    if (!(c->hooks_ & (1 << h))) continue;
    c->hook_slot_[h] = uint32_t(hook_lists_[h].size());
    hook_lists_[h].push_back(c);
  }
}

void Scene::UnregisterBehaviour(Component* c) {
  TakeOut(behaviours_, c->behaviour_slot_, behaviours_removed_, c);
  for (int h = 0; h < 3; ++h) TakeOut(hook_lists_[h], c->hook_slot_[h], hook_removed_[h], c);
}

void Scene::QueueStart(Component* c) {
  // A component waits at most once and is not queued again after its Start. The queue holds a
  // handle because the component may be gone before RunStarts.
  if (c->start_queued_ || c->started_) return;
  c->start_queued_ = true;
  pending_start_.push_back(Handle<Component>(c));
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroy_pending_) return;
  // Flagged at once, so tag searches skip the object and its subtree before the flush, and a
  // second Destroy does not queue it twice.
  object->destroy_pending_ = true;
  SceneChanges::Note();
  destroy_queue_.push_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroy_pending_) return;
  // A transform cannot go alone, since the object needs it for its place in the tree. Destroying
  // it destroys the whole object.
  if (component == component->transform()) {
    Destroy(component->game_object());
    return;
  }
  component->destroy_pending_ = true;
  SceneChanges::NoteRelations();
  destroy_queue_.push_back(component);
}

void Scene::DestroyNow(Component* c) {
  SceneChanges::Note();
  GameObject* go = c->game_object_;
  if (c->enable_sent_) {
    // Cleared before the call, so OnDisable is not sent twice for the same enable.
    c->enable_sent_ = false;
    CallHook(c, "OnDisable", [&] { c->OnDisable(); });
  }
  if (c->awoken_) CallHook(c, "OnDestroy", [&] { c->OnDestroy(); });
  if (Context* w = CurrentContext()) {
    // Comes after the hooks, so a sequence or delayed call they start for this component is
    // stopped too.
    w->sequencer->StopAll(c);
    w->invoker->CancelAll(c);
  }
  // Must come before the erase below, which gives up the component that the lists still point to.
  UnregisterBehaviour(c);
  auto& list = go->components_;
  for (auto i = list.begin(); i != list.end(); ++i)
    if (i->get() == c) {
      const size_t at = size_t(i - list.begin());
      list.erase(i);
      go->KeepTypes(at);
      break;
    }
}

// Works in passes: all hooks of the subtree run first, then every component is unlinked, and only
// then are objects freed. A hook can therefore still reach any other object of the subtree.
void Scene::DestroyNow(GameObject* go) {
  // Switch the subtree off first: OnDisable everywhere, sequences stopped.
  SceneChanges::Note();
  go->destroy_pending_ = true;
  go->dying_ = true;
  go->RefreshActive();
  std::vector<GameObject*> subtree;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    subtree.push_back(g);
    for (Transform* c : g->transform_->children_) collect(c->game_object());
  };
  collect(go);
  Context* w = CurrentContext();
  for (GameObject* g : subtree)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->enable_sent_) {  // a hook re-enabled it meanwhile
        c->enable_sent_ = false;
        CallHook(c, "OnDisable", [&] { c->OnDisable(); });
      }
      if (c->awoken_) {
        c->awoken_ = false;
        CallHook(c, "OnDestroy", [&] { c->OnDestroy(); });
      }
    }
  // OnDestroy hooks may have re-parented children out of the subtree; collect again.
  subtree.clear();
  collect(go);
  // Takes the top object out of its parent's children or out of the roots. Unload relies on this,
  // as its loop ends when no roots are left.
  go->transform_->DetachFromParent();
  for (GameObject* g : subtree) {
    for (auto& c : g->components_) {
      if (w) {
        w->sequencer->StopAll(c.get());
        w->invoker->CancelAll(c.get());
      }
      UnregisterBehaviour(c.get());
    }
  }
  for (GameObject* g : subtree) {
    // Fills the gap with the last object: removing slot 1 of 5 moves slot 4 into slot 1 and
    // updates its scene_slot_. So objects_ does not keep creation order. The removed object is
    // freed at the end of the loop body, once the vector is consistent.
    size_t slot = g->scene_slot_;
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
      objects_[slot] = std::move(objects_.back());
      objects_[slot]->scene_slot_ = slot;
    }
    objects_.pop_back();
  }
}

void Scene::FlushDestroyed() {
  // Hooks may call Destroy during the flush. Those requests land in the emptied queue and are
  // handled in the next round, before this returns.
  while (!destroy_queue_.empty()) {
    std::vector<Object*> batch;
    batch.swap(destroy_queue_);
    std::vector<ObjectId> ids;
    ids.reserve(batch.size());
    // Ids are taken before anything in the batch is destroyed. If it holds a parent and its child,
    // the child is freed with the parent and its id no longer resolves.
    for (Object* o : batch) ids.push_back(o->id());
    for (size_t i = 0; i < batch.size(); ++i) {
      Object* o = registry::Resolve(ids[i]);
      if (!o) continue;  // went with an earlier object of the batch
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyNow(c);
    }
  }
  Compact(behaviours_, behaviours_removed_,
          [](Component* c) -> uint32_t& { return c->behaviour_slot_; });
  for (int h = 0; h < 3; ++h)
    Compact(hook_lists_[h], hook_removed_[h],
            [h](Component* c) -> uint32_t& { return c->hook_slot_[h]; });
}

void Scene::Unload() {
  unloading_ = true;
  while (!roots_.empty()) DestroyNow(roots_.back());
  // The queue holds plain pointers to objects that are now gone, so it is dropped without being
  // read.
  destroy_queue_.clear();
  pending_start_.clear();
  behaviours_.clear();
  for (auto& list : hook_lists_) list.clear();
}

void Scene::RunStarts() {
  // By index, because a Start may queue further components; they are started in this same pass.
  for (size_t i = 0; i < pending_start_.size(); ++i) {
    Component* c = pending_start_[i].get();
    if (!c) continue;
    c->start_queued_ = false;
    if (c->started_ || !c->enable_sent_) continue;  // re-queued by its next OnEnable
    // Set before the call, so QueueStart refuses the component if its own Start disables and
    // enables it.
    c->started_ = true;
    CallHook(c, "Start", [&] { c->Start(); });
  }
  pending_start_.clear();
}

template <class F>
void Scene::RunHook(int list, const char* hook, F&& call) {
  // By index: hooks may add components (they join the end) or destroy them (holes stay until the
  // end of the frame).
  const std::vector<Component*>& components = hook_lists_[list];
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i];
    // A component added by a hook during this walk is reached, but skipped until RunStarts has
    // started it.
    if (c && c->started_ && c->enable_sent_) CallHook(c, hook, [&] { call(c); });
  }
}

// hook_lists_ by bit of Component::Hooks.
constexpr int kUpdateList = 0, kFixedUpdateList = 1, kLateUpdateList = 2;

void Scene::RunFixedUpdate() {
  RunHook(kFixedUpdateList, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
}
void Scene::RunUpdate() {
  RunHook(kUpdateList, "Update", [](Component* c) { c->Update(); });
}
void Scene::RunLateUpdate() {
  RunHook(kLateUpdateList, "LateUpdate", [](Component* c) { c->LateUpdate(); });
}

void Scene::SendApplicationQuit() {
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Component* c = behaviours_[i];
    // Asks only for Awake, so disabled components and those not yet started are told too.
    if (c && c->awoken_) CallHook(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
  }
}

namespace {
// Depth first over active objects not being destroyed; `visit` returns true to stop.
template <class F>
bool WalkActive(GameObject* g, F& visit) {
  // An inactive or pending object hides its whole subtree, not just itself.
  if (!g->active_in_hierarchy() || g->destroy_pending()) return false;
  if (visit(g)) return true;
  for (Transform* c : g->transform()->children())
    if (WalkActive(c->game_object(), visit)) return true;
  return false;
}
}  // namespace

GameObject* Scene::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  auto visit = [&](GameObject* g) {
    if (g->tag() != tag) return false;
    found = g;
    return true;
  };
  for (GameObject* r : roots_)
    if (WalkActive(r, visit)) break;
  return found;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto visit = [&](GameObject* g) {
    if (g->tag() == tag) out.push_back(g);
    // False keeps the walk going, so every match is collected.
    return false;
  };
  for (GameObject* r : roots_) WalkActive(r, visit);
  return out;
}

GameObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  // "A/B/C" gives the head "A" and leaves "B/C" to Transform::Find. Without a slash the head is
  // the whole path.
  std::string_view head = path.substr(0, slash);
  for (GameObject* r : roots_) {
    if (r->name() != head || r->destroy_pending()) continue;
    if (slash == std::string_view::npos) return r;
    // If this root lacks the rest of the path, the search goes on to the next root of the same
    // name.
    if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->game_object();
  }
  return nullptr;
}

}  // namespace eng
