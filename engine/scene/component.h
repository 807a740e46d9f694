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

#include <exception>
#include <functional>
#include <string>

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

 private:
  friend class GameObject;
  friend class Scene;
  friend struct ComponentAccess;
  static constexpr uint32_t kNoBehaviourSlot = ~0u;
  GameObject* game_object_ = nullptr;
  uint32_t behaviour_slot_ = kNoBehaviourSlot;  // index in its scene's update list
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_sent_ = false;  // OnEnable delivered and OnDisable not yet
  bool start_queued_ = false;
};

}  // namespace eng
