// Internal to engine/render: the enabled components of one kind. Components join in OnEnable and
// leave in OnDisable (which the engine also sends before destruction and scene unload), so
// dormant templates and inactive objects are never listed and no pointer outlives its component.
#pragma once

#include <algorithm>
#include <vector>

namespace eng::render_internal {

// Keeps the order of enabling (cameras and lights: "the first one" means the earliest enabled).
template <class T>
class OrderedLiveList {
 public:
  void Add(T* c) { items_.push_back(c); }
  void Remove(T* c) {
    auto it = std::find(items_.begin(), items_.end(), c);
    if (it != items_.end()) items_.erase(it);
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

// O(1) removal for kinds that come in hundreds (renderers); order is not kept. T holds an
// `int live_slot` that only this list touches.
template <class T>
class UnorderedLiveList {
 public:
  void Add(T* c) {
    if (c->live_slot >= 0) return;
    c->live_slot = int(items_.size());
    items_.push_back(c);
  }
  void Remove(T* c) {
    int slot = c->live_slot;
    if (slot < 0) return;
    T* last = items_.back();
    items_[size_t(slot)] = last;
    last->live_slot = slot;
    items_.pop_back();
    c->live_slot = -1;
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

}  // namespace eng::render_internal
