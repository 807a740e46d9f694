// Component: the base of every behaviour placed on a game object, with its lifecycle hooks.
//
// Lifecycle contract:
//  - Awake runs when the component first becomes part of an active hierarchy (at once when added
//    to or instantiated under an active object; at first activation for an inactive one).
//  - OnEnable runs on every activation while enabled; OnDisable on every deactivation, on
//    disable, and before destruction or scene unload.
//  - Start runs once, before the first Update, at the start phase of the next frame (components
//    switched on during the start phase get their Start later in the same phase).
//  - OnDestroy runs when the deferred destroy takes effect (end of frame) or the scene unloads.
//  - OnApplicationQuit runs only on a real quit.
// Every hook is called through the callback boundary: an exception stops that hook only.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/boundary.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
class Routine;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* game_object() const { return game_object_; }
  Transform* transform() const;
  // The component's registered type name, or its C++ type name when unregistered.
  std::string TypeName() const;
  std::string HookLabel(const char* hook) const override;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Active in hierarchy, enabled and awake: the state in which hooks run.
  bool is_active_and_enabled() const { return enable_sent_; }
  bool started() const { return started_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  // Runs once after the fields were read from scene data, before Awake.
  virtual void OnValidate() {}

  // Timed calls by name. Several pending calls of one name all run, in due order. A call made
  // during the timed-call pass waits for the next pass, however short its delay. Calls survive
  // deactivation and disable and die with the component.
  void Invoke(const std::string& name, float delay, std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

  // Sequences (coroutines). Starting runs the routine at once up to its first wait. Starting on
  // an inactive object does nothing but log a warning. Stop by name stops every running instance
  // of that name on this component. Deactivating or destroying the object stops them all.
  uint64_t StartCoroutine(const std::string& name, Routine routine);
  void StopCoroutine(const std::string& name);
  void StopCoroutine(uint64_t sequence_id);
  void StopAllCoroutines();

  // The per-frame hooks a type overrides (HooksOf): a scene runs each hook only for the
  // components that have one.
  enum Hooks : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kAllHooks = 7 };
  template <class T>
  static constexpr uint8_t HooksOf();

 private:
  friend class GameObject;
  friend class Scene;
  friend struct ComponentAccess;
  template <class T>
  friend std::unique_ptr<Component> MakeComponent();
  static constexpr uint32_t kNoSlot = ~0u;
  GameObject* game_object_ = nullptr;
  // Indexes in its scene's lists (all components; those with Update, FixedUpdate, LateUpdate).
  uint32_t behaviour_slot_ = kNoSlot;
  uint32_t hook_slot_[3] = {kNoSlot, kNoSlot, kNoSlot};
  uint8_t hooks_ = kAllHooks;  // unknown types are asked for everything
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_sent_ = false;  // OnEnable delivered and OnDisable not yet
  bool start_queued_ = false;
};

namespace detail {
// True when T takes the hook from Component itself. A hook T declares, or one it cannot be seen
// to leave alone (an inaccessible override), counts as its own.
template <class T, class = void>
struct InheritsUpdate : std::false_type {};
template <class T>
struct InheritsUpdate<T,
                      std::enable_if_t<std::is_same_v<decltype(&T::Update), void (Component::*)()>>>
    : std::true_type {};
template <class T, class = void>
struct InheritsFixedUpdate : std::false_type {};
template <class T>
struct InheritsFixedUpdate<
    T, std::enable_if_t<std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>>>
    : std::true_type {};
template <class T, class = void>
struct InheritsLateUpdate : std::false_type {};
template <class T>
struct InheritsLateUpdate<
    T, std::enable_if_t<std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>>>
    : std::true_type {};
}  // namespace detail

template <class T>
constexpr uint8_t Component::HooksOf() {
  return uint8_t((detail::InheritsUpdate<T>::value ? 0 : kUpdate) |
                 (detail::InheritsFixedUpdate<T>::value ? 0 : kFixedUpdate) |
                 (detail::InheritsLateUpdate<T>::value ? 0 : kLateUpdate));
}

// A new component of type T that knows which hooks it has.
template <class T>
std::unique_ptr<Component> MakeComponent() {
  auto c = std::make_unique<T>();
  c->hooks_ = Component::HooksOf<T>();
  return c;
}

}  // namespace eng
