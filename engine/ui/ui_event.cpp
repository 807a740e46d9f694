// UI event bindings: reading from scene data, copying and invoking.
#include "engine/ui/ui_event.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/boundary.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace eng {
namespace {

// Matches the exact dynamic type, so a component of a class derived from the bound one is not
// found. The first match in component order wins, and one already pending destruction is skipped.
Component* FindTyped(GameObject* go, const TypeInfo* info) {
  for (const auto& c : go->components()) {
    Component* raw = c.get();  // typeid of a plain pointer: no call inside typeid
    if (!raw->destroy_pending() && std::type_index(typeid(*raw)) == info->type) return raw;
  }
  return nullptr;
}

// Throws through FieldFail when the key is missing or not a string; an empty string passes here.
std::string RequiredString(const Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) FieldFail(std::string("a binding needs \"") + key + "\"");
  if (!it->is_string())
    FieldFail(std::string("binding \"") + key + "\": expected a string, got " + JsonTypeName(*it));
  return it->get<std::string>();
}

}  // namespace

// The id is the only handle for removal. The counter just goes up, so a removed listener's id is
// not handed out again.
int UiEvent::AddListener(std::function<void()> fn) {
  const int id = next_id_++;
  listeners_.push_back({id, std::move(fn)});
  return id;
}

// An unknown or already removed id does nothing.
void UiEvent::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// Runs the scene bindings in list order, then the code listeners in the order they were added. A
// binding that can't be resolved is logged and skipped, so the rest still run.
void UiEvent::Invoke(std::string_view where) const {
  // Copies: a call may change this event (or destroy the button that owns it).
  const std::vector<UiBinding> bindings_now = bindings;
  // A listener removed during this call still runs once more, and one added during it waits for
  // the next Invoke.
  const std::vector<Listener> listeners_now = listeners_;
  for (const UiBinding& b : bindings_now) {
    GameObject* go = b.target_object.get();
    if (!go) {
      Log::Warning(std::string(where) + ": target " + b.target + " no longer exists");
      continue;
    }
    // Looked up by name again on each call, since the component may have gone since loading.
    const TypeInfo* info = TypeRegistry::Find(b.component);
    const MethodInfo* method = info ? info->FindMethod(b.method) : nullptr;
    Component* c = info ? FindTyped(go, info) : nullptr;
    if (!c || !method) {
      Log::Error(std::string(where) + ": " + b.target + " has no " + b.component + "." + b.method);
      continue;
    }
    CallHook(c, b.method.c_str(), [&] { method->invoke(*c, b.arg.get()); });
  }
  for (const Listener& l : listeners_now) Guarded(where, l.fn);
}

// Reads in two steps: names and arguments now, target objects in a deferred step. Code listeners
// are left alone.
void FieldTraits<UiEvent>::Read(UiEvent& out, const Json& j, ReadContext& ctx) {
  out.bindings.clear();
  if (j.is_null()) return;
  if (!j.is_array()) FieldFail(std::string("expected a list of bindings, got ") + JsonTypeName(j));
  // Sized once up front, because the deferred steps keep pointers to the elements.
  out.bindings.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    UiBinding& b = out.bindings[i];
    try {
      if (!e.is_object()) FieldFail(std::string("expected an object, got ") + JsonTypeName(e));
      for (auto it = e.begin(); it != e.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
            it.key() != "arg")
          FieldFail("unknown binding key \"" + it.key() + "\"");
      b.target = RequiredString(e, "target");
      b.component = RequiredString(e, "component");
      b.method = RequiredString(e, "method");
      b.arg = e.contains("arg") ? e["arg"] : Json();
    } catch (const FieldError& err) {
      // Adds the index, so a third entry without a method reports: binding 2: a binding needs
      // "method".
      FieldFail("binding " + std::to_string(i) + ": " + err.what());
    }
    // The vector is complete, so the slot stays put until the deferred step runs.
    ctx.Defer([slot = &b, i, c = &ctx] {
      // Runs after the try block above has ended, so it builds its own index prefix.
      const std::string at = "binding " + std::to_string(i) + ": ";
      GameObject* go = c->ResolvePath(slot->target);
      if (!go) FieldFail(at + "no object at path " + slot->target);
      const TypeInfo* info = TypeRegistry::Find(slot->component);
      if (!info) FieldFail(at + "no component type named " + slot->component);
      if (!info->FindMethod(slot->method))
        FieldFail(at + slot->component + " has no bindable method " + slot->method);
      if (!FindTyped(go, info)) FieldFail(at + slot->target + " has no " + slot->component);
      slot->target_object = go;
    });
  }
}

// Copies bindings only; listeners added in code stay with the source.
void FieldTraits<UiEvent>::Copy(UiEvent& dst, const UiEvent& src, const CloneContext& ctx) {
  dst.bindings = src.bindings;
  for (UiBinding& b : dst.bindings)
    b.target_object = Handle<GameObject>(ctx.Remap(b.target_object.get()));
}

}  // namespace eng
