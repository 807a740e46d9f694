// Reflection table per component type: how to make one, its fields by their names in scene data
// (read from JSON, copied on Instantiate with references inside the copied tree remapped), and the
// methods that scene data may bind to (button events).
//
//   RegisterType<Spinner>("Spinner").Field(ENG_MEMBER(speed)).Method("Go", &Spinner::Go);
//
// ENG_MEMBER names a field after its member, less a trailing underscore (is_trigger_ is
// "is_trigger"); .Field("name", &Spinner::member) is for a name that differs from the member.
//
// What is registered: scene data, that is what a scene or prefab author sets (settings, looks,
// records) and the object and asset references the scene wires up. Run-time state (counters,
// flags, caches, lists a component fills and references it looks up itself) is not: Instantiate
// copies the registered fields only, so a copy starts its run-time state from the declared
// defaults, as a new object does.
//
// A field type is supported when FieldTraits<T> has Read and Copy; engine modules add their
// own (assets, curves). Only the JSON forward declaration is seen here: the readers that look
// inside a value are defined in .cpp files (type_registry.cpp and each module's own), so that
// registering types does not compile the JSON library.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/alignment.h"
#include "engine/core/curve.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"

namespace eng {

using Json = nlohmann::json;

// A JSON value held where only the forward declaration is seen (a method argument bound in scene
// data). It is never changed once read, so copies share it. Empty reads as null.
class JsonValue {
 public:
  JsonValue() = default;
  JsonValue(const Json& value);  // implicit, so that a Json assigns to it
  const Json& get() const;

 private:
  std::shared_ptr<const Json> value_;
};

// A field that scene data got wrong. The loader adds the file and the object path.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Asset;

// What a field reader can ask of the loader.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // Runs after the whole tree exists (object references).
  virtual void Defer(std::function<void()> fn) = 0;
  // "Root/Child" within the scene or prefab being read; null when absent.
  virtual GameObject* ResolvePath(std::string_view path) = 0;
  // A prefab by resource path; null when absent.
  virtual GameObject* LoadPrefab(std::string_view path) = 0;
  virtual std::shared_ptr<Asset> LoadAsset(std::string_view path) = 0;
};

// Maps objects of a cloned tree to their copies.
struct CloneContext {
  std::unordered_map<const Object*, Object*> map;
  template <class T>
  T* Remap(T* p) const {
    if (!p) return p;
    auto it = map.find(p);
    return it == map.end() ? p : static_cast<T*>(it->second);
  }
};

[[noreturn]] inline void FieldFail(const std::string& what) { throw FieldError(what); }
const char* JsonTypeName(const Json& j);

// The readers behind the templates below (type_registry.cpp); each fails with a FieldError.
namespace detail {
// Instantiated for every standard arithmetic type but bool.
template <class T>
void ReadNumber(T& out, const Json& j);
int ReadEnumValue(const Json& j);
size_t ReadEnumIndex(const Json& j, const std::string_view* names, size_t n);
void ReadFloats(const Json& j, float* out, int n, const char* what);
// A list's length; `ListOf` also demands exactly n entries.
size_t ListSize(const Json& j);
void ListOf(const Json& j, size_t n);
const Json& Entry(const Json& list, size_t i);
// j[key] of an object; null when j is no object or lacks the key.
const Json* Member(const Json& j, const char* key);
// An object reference; `bind` takes the object (now for a prefab, once the tree exists for a
// path) and says whether it carries what the field refers to.
void ReadObjectRef(const Json& j, ReadContext& ctx, std::function<bool(GameObject*)> bind);
}  // namespace detail

template <class T, class Enable = void>
struct FieldTraits;

// For records read field by field: reads j[key] into `out` when the key is there (absent keeps
// the default); a bad value fails naming the key.
template <class M>
void ReadMember(M& out, const Json& j, const char* key, ReadContext& ctx) {
  const Json* value = detail::Member(j, key);
  if (!value) return;
  try {
    FieldTraits<M>::Read(out, *value, ctx);
  } catch (const FieldError& e) {
    FieldFail(std::string(key) + ": " + e.what());
  }
}

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& out, const Json& j, ReadContext&) { detail::ReadNumber(out, j); }
  static void Copy(T& dst, const T& src, const CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<bool> {
  static void Read(bool& out, const Json& j, ReadContext&);
  static void Copy(bool& dst, const bool& src, const CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<std::string> {
  static void Read(std::string& out, const Json& j, ReadContext&);
  static void Copy(std::string& dst, const std::string& src, const CloneContext&) { dst = src; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(T& out, const Json& j, ReadContext&) { out = T(detail::ReadEnumValue(j)); }
  static void Copy(T& dst, const T& src, const CloneContext&) { dst = src; }
};

// Enums written by name in scene data. names[i] is the name of E(i), so the enum's values must
// run 0..N-1 in the order of the table. An integer in range is taken as the value itself.
template <class E, size_t N>
void ReadEnumByName(E& out, const Json& j, const std::string_view (&names)[N]) {
  static_assert(std::is_enum_v<E>);
  out = E(detail::ReadEnumIndex(j, names, N));
}

// "upper_left", "upper_center", ... "lower_right".
template <>
struct FieldTraits<Alignment> {
  static constexpr std::string_view kNames[] = {"upper_left",  "upper_center",  "upper_right",
                                                "middle_left", "middle_center", "middle_right",
                                                "lower_left",  "lower_center",  "lower_right"};
  static_assert(std::size(kNames) == size_t(Alignment::kLowerRight) + 1);
  static void Read(Alignment& out, const Json& j, ReadContext&) { ReadEnumByName(out, j, kNames); }
  static void Copy(Alignment& dst, const Alignment& src, const CloneContext&) { dst = src; }
};

template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void Read(V& out, const Json& j, ReadContext&) {
    detail::ReadFloats(j, &out[0], N, N == 4 ? "4 numbers" : (N == 3 ? "3 numbers" : "2 numbers"));
  }
  static void Copy(V& dst, const V& src, const CloneContext&) { dst = src; }
};

// Rotations are written as euler degrees [x, y, z].
template <>
struct FieldTraits<Quat> {
  static void Read(Quat& out, const Json& j, ReadContext&) {
    Vec3 e;
    detail::ReadFloats(j, &e[0], 3, "3 numbers (euler degrees)");
    out = math::Euler(e);
  }
  static void Copy(Quat& dst, const Quat& src, const CloneContext&) { dst = src; }
};

// {"keys": [[time, value, in_tangent, out_tangent], ...]} or a bare array of keys.
template <>
struct FieldTraits<AnimationCurve> {
  static void Read(AnimationCurve& out, const Json& j, ReadContext&);
  static void Copy(AnimationCurve& dst, const AnimationCurve& src, const CloneContext&) {
    dst = src;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Read(std::vector<T>& out, const Json& j, ReadContext& ctx) {
    const size_t n = detail::ListSize(j);
    out.clear();
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
      try {
        FieldTraits<T>::Read(out[i], detail::Entry(j, i), ctx);
      } catch (const FieldError& e) {
        FieldFail("entry " + std::to_string(i) + ": " + e.what());
      }
    }
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneContext& c) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Copy(dst[i], src[i], c);
  }
};

template <class T, size_t N>
struct FieldTraits<std::array<T, N>> {
  static void Read(std::array<T, N>& out, const Json& j, ReadContext& ctx) {
    detail::ListOf(j, N);
    for (size_t i = 0; i < N; ++i) FieldTraits<T>::Read(out[i], detail::Entry(j, i), ctx);
  }
  static void Copy(std::array<T, N>& dst, const std::array<T, N>& src, const CloneContext& c) {
    for (size_t i = 0; i < N; ++i) FieldTraits<T>::Copy(dst[i], src[i], c);
  }
};

// Object references: "Path/In/Scene" (an object of the scene or prefab being read),
// {"prefab": "Resource/Path"} (a template), or null. For a component type the referenced object
// must carry that component.
template <class T>
struct FieldTraits<Handle<T>> {
  static T* Pick(GameObject* go) {
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return go;
    } else if constexpr (std::is_same_v<T, Transform>) {
      return go->transform();
    } else {
      return go->GetComponent<T>();
    }
  }
  static void Read(Handle<T>& out, const Json& j, ReadContext& ctx) {
    out.reset();
    Handle<T>* slot = &out;
    detail::ReadObjectRef(j, ctx, [slot](GameObject* go) {
      T* target = Pick(go);
      if (target) *slot = Handle<T>(target);
      return target != nullptr;
    });
  }
  static void Copy(Handle<T>& dst, const Handle<T>& src, const CloneContext& c) {
    dst = Handle<T>(c.Remap(src.get()));
  }
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, ReadContext&)> read;
  std::function<void(Component&, const Component&, const CloneContext&)> copy;
};

struct MethodInfo {
  std::string name;
  // The argument is the bound value from scene data (null for none).
  std::function<void(Component&, const Json&)> invoke;
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
};

class TypeRegistry {
 public:
  static TypeInfo& Add(std::string name, std::type_index type,
                       std::function<std::unique_ptr<Component>()> create);
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  // The same, remembered by the type_info's address: copying an object tree asks once per
  // component.
  static const TypeInfo* Find(const std::type_info& type);
  // Field-by-field copy of a registered component into a fresh one; unregistered types cannot be
  // copied (an error names the type).
  static std::unique_ptr<Component> Clone(const Component& src, const CloneContext& ctx);
};

namespace detail {
// What ENG_MEMBER makes: the member's spelling and a lambda that gives its pointer for the type
// being registered.
template <class F>
struct NamedMember {
  std::string_view spelling;
  F pointer_for;
};
template <class F>
NamedMember<F> MakeNamedMember(std::string_view spelling, F pointer_for) {
  return {spelling, pointer_for};
}
// The argument of a bound method, as Json's get<A>() gives it (type_registry.cpp).
template <class A>
inline constexpr bool kMethodArgType =
    std::is_same_v<A, bool> || std::is_same_v<A, int> || std::is_same_v<A, float> ||
    std::is_same_v<A, double> || std::is_same_v<A, std::string>;
template <class A>
A MethodArgument(const Json& j);
// Scene-data names drop the trailing underscore of private members: is_trigger_ -> "is_trigger".
inline std::string SceneName(std::string_view spelling) {
  if (!spelling.empty() && spelling.back() == '_') spelling.remove_suffix(1);
  return std::string(spelling);
}
}  // namespace detail

// A field named after its member: .Field(ENG_MEMBER(speed)). The builder supplies the class, so
// the member may also be one of a base class; access is checked where the macro is written.
#define ENG_MEMBER(member)        \
  ::eng::detail::MakeNamedMember( \
      #member, [](auto* self) { return &std::remove_pointer_t<decltype(self)>::member; })

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  template <class F>
  TypeBuilder& Field(detail::NamedMember<F> member) {
    return Field(detail::SceneName(member.spelling), member.pointer_for(static_cast<T*>(nullptr)));
  }
  // The explicit form, for a scene-data name that is not the member's.
  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*base_member) {
    static_assert(std::is_base_of_v<C, T>, "a member of the registered type or of a base");
    M T::*member = base_member;
    info_.fields.push_back(
        FieldInfo{std::move(name),
                  [member](Component& c, const Json& j, ReadContext& ctx) {
                    FieldTraits<M>::Read(static_cast<T&>(c).*member, j, ctx);
                  },
                  [member](Component& dst, const Component& src, const CloneContext& ctx) {
                    FieldTraits<M>::Copy(static_cast<T&>(dst).*member,
                                         static_cast<const T&>(src).*member, ctx);
                  }});
    return *this;
  }
  TypeBuilder& Method(const char* name, void (T::*fn)()) {
    info_.methods.push_back(
        {name, [fn](Component& c, const Json&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class A>
  TypeBuilder& Method(const char* name, void (T::*fn)(A)) {
    using Arg = std::decay_t<A>;
    static_assert(detail::kMethodArgType<Arg>,
                  "a method bound in scene data takes bool, int, float, double or std::string");
    info_.methods.push_back({name, [fn](Component& c, const Json& j) {
                               (static_cast<T&>(c).*fn)(detail::MethodArgument<Arg>(j));
                             }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> RegisterType(const char* name) {
  TypeInfo& info = TypeRegistry::Add(name, typeid(T), [] { return MakeComponent<T>(); });
  return TypeBuilder<T>(info);
}

}  // namespace eng
