// The callback boundary: every call from the engine into game code (lifecycle hooks, trigger
// events, timed calls, sequence resumes, tween callbacks, animation events, UI and advert
// callbacks) goes through Guarded, through CallHook when an object's hook is called, or through
// the sequence's own fault handler. A fault inside stops that one step (a sequence: the whole
// sequence, awaiting routines included) and becomes one logged error that carries the fault's
// text, e.g. the slot named by an empty hub slot; the frame goes on.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {

// Logs the exception being handled as one error naming `where`. Call it inside a catch block.
void LogCurrentFault(std::string_view where) noexcept;
// The same, named after the owner (Object::HookLabel) and the hook; the label is only built here.
void ReportHookFault(const Object* owner, const char* hook) noexcept;

template <class F>
bool Guarded(std::string_view where, F&& f) noexcept {
  try {
    f();
    return true;
  } catch (...) {
    LogCurrentFault(where);
  }
  return false;
}

// Calls a hook of `owner` through the boundary.
template <class F>
void CallHook(const Object* owner, const char* hook, F&& f) noexcept {
  try {
    f();
  } catch (...) {
    ReportHookFault(owner, hook);
  }
}

}  // namespace eng
