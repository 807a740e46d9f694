// Typed slots of the hub: each holds handlers (a component plus one of its member functions).
// Assign replaces every handler, Append adds after the others, Remove takes out the latest
// registration of the same component and method. Raising walks a copy of the list, so a handler
// may remove itself or register another while it runs; handlers of destroyed components are
// skipped. Raising or asking a slot that holds nothing throws EmptySlot, which the engine's
// callback boundary turns into one logged error naming the slot.
#pragma once

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"

class EmptySlot : public std::runtime_error {
 public:
  explicit EmptySlot(const char* slot)
      : std::runtime_error(std::string("empty hub slot ") + slot), slot_(slot) {}
  const char* slot() const { return slot_; }

 private:
  const char* slot_;
};

namespace hub_detail {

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
    for (const auto& h : this->Snapshot())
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
