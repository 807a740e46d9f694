// UI events: what a button does when it is pressed, released or clicked.
//
// A UiEvent holds bindings from scene data and C++ listeners. A binding names an object by its
// path in the scene or prefab being read, a registered component type on it and a method
// registered for that type with TypeBuilder::Method, plus an optional argument:
//
//   "on_click": [{"target": "Canvas/Shop", "component": "ShopMenu", "method": "Buy", "arg": 3}]
//
// The target is resolved when the data is read (a missing object, component or method is a field
// error then). Invoke runs the bindings in order, then the listeners in order; each goes through
// the callback boundary, so a fault stops that one call. Bindings still run when their target is
// inactive; a binding whose target was destroyed is skipped with a warning. Listeners may add or
// remove listeners while the event runs (the change applies from the next Invoke). A copy made by
// Instantiate keeps the bindings (targets inside the copied tree point into the copy) but not the
// C++ listeners.
//
// PointerHandler: a component that also derives from it gets the pointer events of its object
// (see UiSystem), e.g. a long-press listener beside a Button.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/type_registry.h"

namespace eng {

struct UiBinding {
  std::string target;  // the path as written in scene data
  Handle<GameObject> target_object;
  std::string component;
  std::string method;
  JsonValue arg;  // null when the method takes none
};

class UiEvent {
 public:
  std::vector<UiBinding> bindings;

  // Returns an id for RemoveListener.
  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  bool empty() const { return bindings.empty() && listeners_.empty(); }

  // `where` names the event in error lines ("on_click of Canvas/Play").
  void Invoke(std::string_view where) const;

 private:
  struct Listener {
    int id;
    std::function<void()> fn;
  };
  std::vector<Listener> listeners_;
  int next_id_ = 1;
};

template <>
struct FieldTraits<UiEvent> {
  static void Read(UiEvent& out, const Json& j, ReadContext& ctx);
  static void Copy(UiEvent& dst, const UiEvent& src, const CloneContext& ctx);
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerClick() {}
};

}  // namespace eng
