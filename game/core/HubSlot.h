// Typed slots of the hub: each holds handlers (a component plus one of its member functions).
// Assign replaces every handler, Append adds after the others, Remove takes out the latest
// registration of the same component and method. Raising walks a copy of the list, so a handler
// may remove itself or register another while it runs; handlers of destroyed components are
// skipped. Raising or asking a slot that holds nothing throws EmptySlot, which the engine's
// callback boundary turns into one logged error naming the slot.
//
// An event trace (the headless runner's --trace) may watch every event raise through
// hub_detail::raise_observer; it is null in play, where a raise pays one test for it.
#pragma once

#include <concepts>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class GameObject;
}

class EmptySlot : public std::runtime_error {
 public:
  explicit EmptySlot(const char* slot)
      : std::runtime_error(std::string("empty hub slot ") + slot), slot_(slot) {}
  const char* slot() const { return slot_; }

 private:
  const char* slot_;
};

namespace hub_detail {

// Sees each event raise that reaches its handlers: the slot's name and its arguments as the text
// of a JSON array (numbers, bools, strings; scene objects as their name; records as objects).
using RaiseObserver = void (*)(const char* slot, const std::string& args_json);
inline RaiseObserver raise_observer = nullptr;

// JSON text of one argument. Records carried by the hub add their own overload next to their
// definition (found by argument-dependent lookup).
void AppendJsonString(std::string& out, std::string_view text);
void AppendObjectName(std::string& out, const eng::Component* c);
void AppendObjectName(std::string& out, const eng::GameObject* go);
inline void AppendTraceArg(std::string& out, bool v) { out += v ? "true" : "false"; }
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) void AppendTraceArg(std::string& out,
                                                                                  T v) {
  if constexpr (std::is_floating_point_v<T>) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", double(v));
    out += buf;
  } else {
    out += std::to_string(v);
  }
}
template <class T>
requires std::is_enum_v<T>
void AppendTraceArg(std::string& out, T v) { out += std::to_string(static_cast<long long>(v)); }
inline void AppendTraceArg(std::string& out, const std::string& v) { AppendJsonString(out, v); }
inline void AppendTraceArg(std::string& out, const char* v) { AppendJsonString(out, v ? v : ""); }
inline void AppendTraceArg(std::string& out, const eng::GameObject* v) { AppendObjectName(out, v); }
template <class T>
requires std::derived_from<T, eng::Component>
void AppendTraceArg(std::string& out, const T* v) { AppendObjectName(out, v); }
inline void AppendTraceArg(std::string& out, const eng::Vec3& v) {
  out += '[';
  AppendTraceArg(out, v.x);
  out += ',';
  AppendTraceArg(out, v.y);
  out += ',';
  AppendTraceArg(out, v.z);
  out += ']';
}

template <class... Args>
std::string TraceArgs(const Args&... args) {
  std::string out = "[";
  [[maybe_unused]] bool first = true;
  ((out += first ? "" : ",", first = false, AppendTraceArg(out, args)), ...);
  out += ']';
  return out;
}

template <class M>
std::string MethodKey(M method) {
  std::string key(typeid(M).name());
  key.push_back('#');
  char bytes[sizeof(M)];
  std::memcpy(bytes, &method, sizeof(M));
  key.append(bytes, sizeof(M));
  return key;
}

template <class R, class... Args>
struct Handler {
  eng::Handle<eng::Component> owner;
  std::string key;
  std::function<R(Args...)> fn;
};

template <class R, class... Args>
class HandlerList {
 public:
  explicit HandlerList(const char* name) : name_(name) {}
  const char* name() const { return name_; }
  bool empty() const { return handlers_.empty(); }
  size_t size() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

  template <class T, class M>
  void Assign(T* owner, M method) {
    handlers_.clear();
    Append(owner, method);
  }
  template <class T, class M>
  void Append(T* owner, M method) {
    handlers_.push_back(
        {eng::Handle<eng::Component>(owner), MethodKey(method), [owner, method](Args... args) -> R {
           return (owner->*method)(std::forward<Args>(args)...);
         }});
  }
  template <class T, class M>
  void Remove(T* owner, M method) {
    eng::Handle<eng::Component> h(owner);
    std::string key = MethodKey(method);
    for (size_t i = handlers_.size(); i-- > 0;)
      if (handlers_[i].owner == h && handlers_[i].key == key) {
        handlers_.erase(handlers_.begin() + long(i));
        return;
      }
  }

 protected:
  std::vector<Handler<R, Args...>> Snapshot() const {
    if (handlers_.empty()) throw EmptySlot(name_);
    return handlers_;
  }

 private:
  const char* name_;
  std::vector<Handler<R, Args...>> handlers_;
};

}  // namespace hub_detail

template <class Sig>
class Slot;

template <class... Args>
class Slot<void(Args...)> : public hub_detail::HandlerList<void, Args...> {
 public:
  using hub_detail::HandlerList<void, Args...>::HandlerList;
  void operator()(Args... args) const {
    const auto handlers = this->Snapshot();
    if (hub_detail::raise_observer)
      hub_detail::raise_observer(this->name(), hub_detail::TraceArgs(args...));
    for (const auto& h : handlers)
      if (h.owner) h.fn(args...);
  }
};

template <class Sig>
class Query;

template <class R, class... Args>
class Query<R(Args...)> : public hub_detail::HandlerList<R, Args...> {
 public:
  using hub_detail::HandlerList<R, Args...>::HandlerList;
  // The answer of the last live handler.
  R operator()(Args... args) const {
    auto handlers = this->Snapshot();
    bool answered = false;
    R result{};
    for (const auto& h : handlers)
      if (h.owner) {
        result = h.fn(args...);
        answered = true;
      }
    if (!answered) throw EmptySlot(this->name());
    return result;
  }
};
