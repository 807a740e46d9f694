// The callback boundary: every call from the engine into game code (lifecycle hooks, trigger
// events, timed calls, sequence resumes, tween callbacks, animation events, UI and advert
// callbacks) goes through Guarded, or through CallHook (engine/scene/component.h) when a component
// is called, or through the sequence's own fault handler. A fault inside stops that one step (a
// sequence: the whole sequence, awaiting routines included) and becomes one logged error that
// carries the fault's text, e.g. the slot named by an empty hub slot; the frame goes on.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {

void LogFault(std::string_view where, std::string_view what);

template <class F>
bool Guarded(std::string_view where, F&& f) noexcept {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    LogFault(where, e.what());
  } catch (...) {
    LogFault(where, "unknown fault");
  }
  return false;
}

// Reports a fault that escaped a hook as one error naming the owner (Object::HookLabel) and the
// hook.
void ReportHookFault(const Object* owner, const char* hook, const char* what) noexcept;

// Calls a hook of `owner` through the boundary; the label is only built on failure.
template <class F>
void CallHook(const Object* owner, const char* hook, F&& f) noexcept {
  try {
    f();
  } catch (const std::exception& e) {
    ReportHookFault(owner, hook, e.what());
  } catch (...) {
    ReportHookFault(owner, hook, "unknown fault");
  }
}

}  // namespace eng
