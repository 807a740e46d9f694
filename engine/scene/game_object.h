// GameObject: a named, tagged node of a scene with a Transform and a list of components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/transform.h"

namespace eng {

class Scene;

namespace detail {
// dynamic_cast from Component to T, with the answer remembered per dynamic type: the component
// queries walk thousands of components and most casts fail. `type` is c's most-derived type, as
// its object keeps it, so a failing cast need not read the component at all. An object holds its
// Component once, so a type that is a T is cast by static_cast; a T that has Component as a
// virtual base, or is not a Component, is cast the slow way.
template <class T>
T* ComponentCast(Component* c, const std::type_info* type) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else if constexpr (!requires { static_cast<T*>(c); }) {
    return dynamic_cast<T*>(c);
  } else {
    struct Answer {
      const std::type_info* type = nullptr;
      bool is_t = false;
    };
    // Room for the few dozen component types of a scene, spread by the address's middle bits.
    static thread_local Answer answers[64];
    Answer& a =
        answers[(uint64_t(reinterpret_cast<uintptr_t>(type)) * 0x9E3779B97F4A7C15ull) >> 58];
    if (a.type != type) {
      a.type = type;
      a.is_t = dynamic_cast<T*>(c) != nullptr;
    }
    return a.is_t ? static_cast<T*>(c) : nullptr;
  }
}

// A component known to be a T, as a T.
template <class T>
T* KnownCast(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else if constexpr (!requires { static_cast<T*>(c); }) {
    return dynamic_cast<T*>(c);
  } else {
    return static_cast<T*>(c);
  }
}

// Objects with the same component types in the same order share a number (InternTypes); which
// of their components are a T is then worked out once per T and number: bit i for component i,
// with bit 7 saying the answer is known.
template <class T, class ComponentAt>
uint8_t WhichAreA(uint32_t types, size_t count, const std::type_info* const* kinds,
                  ComponentAt component_at) {
  static thread_local std::vector<uint8_t> answers;
  if (types >= answers.size()) answers.resize(size_t(types) + 64, 0);
  uint8_t& answer = answers[types];
  if (!answer) {
    uint8_t mask = 0;
    for (size_t i = 0; i < count; ++i)
      if (ComponentCast<T>(component_at(i), kinds[i])) mask |= uint8_t(1u << i);
    answer = uint8_t(0x80 | mask);
  }
  return uint8_t(answer & 0x7f);
}
}  // namespace detail

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    SceneChanges::Note();
  }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  // Slash-separated names from the root ("Level/Road/Gate").
  std::string Path() const;

  // Adds a component; on an object that is awake and active it gets Awake and OnEnable at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    owned->hooks_ = Component::HooksOf<T>();
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    if (types_ != kUnsharedTypes) {
      for (uint8_t mask = Matching<T>(); mask; mask &= uint8_t(mask - 1)) {
        Component* c = components_[size_t(__builtin_ctz(mask))].get();
        if (!c->destroy_pending()) return detail::KnownCast<T>(c);
      }
      return nullptr;
    }
    for (size_t i = 0; i < components_.size(); ++i)
      if (T* t = Cast<T>(i); t && !components_[i]->destroy_pending()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents(out);
    return out;
  }
  // Starts at this object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
      if (T* c = t->game_object()->GetComponent<T>()) return c;
    return nullptr;
  }
  // Starts at this object, then its descendants depth first. Inactive objects are skipped
  // unless include_inactive (this object itself is always searched).
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (T* c = GetComponent<T>()) return c;
    for (Transform* child : transform_->children()) {
      GameObject* go = child->game_object();
      if (!include_inactive && !go->active_in_hierarchy()) continue;
      if (T* c = go->GetComponentInChildren<T>(include_inactive)) return c;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, include_inactive);
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Component `index` as a T, or null (destroy pending or not).
  template <class T>
  T* ComponentAs(size_t index) const {
    return Cast<T>(index);
  }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  GameObject(Scene* scene, std::string name);
  void Attach(std::unique_ptr<Component> component);
  // Re-derives active_in_hierarchy for this subtree and sends the hooks that follow from it.
  void RefreshActive();
  void Activate();
  void Deactivate();
  // Component i as a T, or null.
  template <class T>
  T* Cast(size_t i) const {
    Component* c = components_[i].get();
    return detail::ComponentCast<T>(c, i < kKeptTypes ? component_types_[i] : &typeid(*c));
  }
  // Which of the first components are a T (bit i for component i), for an object whose types
  // are shared.
  template <class T>
  uint8_t Matching() const {
    return detail::WhichAreA<T>(types_, components_.size(), component_types_,
                                [this](size_t i) { return components_[i].get(); });
  }
  template <class T>
  void AppendComponents(std::vector<T*>& out) const {
    if (types_ != kUnsharedTypes) {
      for (uint8_t mask = Matching<T>(); mask; mask &= uint8_t(mask - 1)) {
        Component* c = components_[size_t(__builtin_ctz(mask))].get();
        if (!c->destroy_pending()) out.push_back(detail::KnownCast<T>(c));
      }
      return;
    }
    for (size_t i = 0; i < components_.size(); ++i)
      if (T* t = Cast<T>(i); t && !components_[i]->destroy_pending()) out.push_back(t);
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
    AppendComponents(out);
    for (Transform* child : transform_->children()) {
      GameObject* go = child->game_object();
      if (include_inactive || go->active_in_hierarchy())
        go->CollectInChildren(out, include_inactive);
    }
  }

  void KeepTypes(size_t from);

  // Ordered for the queries that walk a scene: activity, transform, components and their types
  // first, on the lines a walk reads.
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool dying_ = false;   // its destroy is being carried out
  bool dormant_ = true;  // being built (or a template): no lifecycle until woken
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  // The most-derived types of the first components, so that a query can pass a component
  // without reading it.
  static constexpr size_t kKeptTypes = 7;
  const std::type_info* component_types_[kKeptTypes] = {};
  // The number its types share (see detail::WhichAreA), or none when it has more components
  // than are kept.
  static constexpr uint32_t kUnsharedTypes = ~0u;
  uint32_t types_ = kUnsharedTypes;
  Scene* scene_;
  size_t scene_slot_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
};

}  // namespace eng
