// Handle<T>: a weak reference to a game object or component that tests false once the object is
// gone (after the end of the frame in which it was destroyed). Hold these across frames, never
// raw pointers.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/object.h"

namespace eng {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : id_(object ? object->id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& other) : id_(other.id()) {}

  T* get() const { return static_cast<T*>(registry::Resolve(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

 private:
  template <class U>
  friend class Handle;
  template <class To, class From>
  friend Handle<To> HandleCast(const Handle<From>&);
  ObjectId id_;
};

// Checked downcast; an empty handle when the object is gone or of another type.
template <class To, class From>
Handle<To> HandleCast(const Handle<From>& h) {
  return Handle<To>(dynamic_cast<To*>(h.get()));
}

}  // namespace eng

template <class T>
struct std::hash<eng::Handle<T>> {
  size_t operator()(const eng::Handle<T>& h) const {
    return std::hash<uint64_t>()((uint64_t(h.id().index) << 32) | h.id().generation);
  }
};
