/*
 * Carries out what a component does beyond its own fields: switching its enabled state with the
 * hooks that follow, and handing timed calls and sequences to the current context's invoker and
 * sequencer under its own pointer. The flags behind those hooks are shared with GameObject, which
 * sends the same hooks when activity changes.
 */
#include "engine/scene/component.h"

#include <typeinfo>

#include "engine/core/boundary.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"
#include "engine/time/invoker.h"
#include "engine/time/sequence.h"
#include "engine/time/time.h"

namespace eng {

Component::~Component() = default;

std::string Component::HookLabel(const char* hook) const {
  std::string where = TypeName() + "." + hook;
  if (game_object_) where += " on '" + game_object_->Path() + "'";
  return where;
}

Transform* Component::transform() const {
  return game_object_ ? game_object_->transform() : nullptr;
}

// typeid on the dereferenced object gives the most-derived type, so one base method serves every
// component.
std::string Component::TypeName() const {
  if (const TypeInfo* info = TypeRegistry::Find(typeid(*this))) return info->name;
  return typeid(*this).name();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SceneChanges::NoteRelations();
  // On an inactive object, or before Awake, only the flag changes; GameObject::Activate reads it
  // later and sends OnEnable then.
  GameObject* go = game_object_;
  if (!go || !go->active_in_hierarchy() || !awoken_) return;
  Scene* scene = go->scene();
  if (enabled) {
    // Set before the hook runs, so an OnEnable that disables its own component still gets the
    // matching OnDisable.
    enable_sent_ = true;
    if (!started_) scene->QueueStart(this);
    CallHook(this, "OnEnable", [&] { OnEnable(); });
  } else if (enable_sent_) {
    enable_sent_ = false;
    CallHook(this, "OnDisable", [&] { OnDisable(); });
  }
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
  Context& w = Ctx();
  // The due time is absolute: at clock time 10, a delay of 0.5 falls due at 10.5.
  w.invoker->Add(this, name, w.clock->time + double(delay), std::move(fn));
}
void Component::CancelInvoke(const std::string& name) { Ctx().invoker->Cancel(this, name); }
void Component::CancelInvoke() { Ctx().invoker->CancelAll(this); }
bool Component::IsInvoking(const std::string& name) const {
  return Ctx().invoker->IsPending(this, name);
}
bool Component::IsInvoking() const { return Ctx().invoker->IsPending(this); }

uint64_t Component::StartCoroutine(const std::string& name, Routine routine) {
  // A component without an object is refused too; the routine is dropped and 0 returned.
  if (!game_object_ || !game_object_->active_in_hierarchy()) {
    Log::Warning("sequence " + name + " not started: '" +
                 (game_object_ ? game_object_->name() : std::string("?")) + "' is inactive");
    return 0;
  }
  return Ctx().sequencer->Start(this, game_object_, name, std::move(routine));
}
void Component::StopCoroutine(const std::string& name) { Ctx().sequencer->Stop(this, name); }
void Component::StopCoroutine(uint64_t sequence_id) { Ctx().sequencer->Stop(sequence_id); }
void Component::StopAllCoroutines() { Ctx().sequencer->StopAll(this); }

}  // namespace eng
