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
// own (assets, curves).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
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

template <class T, class Enable = void>
struct FieldTraits;

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& out, const Json& j, ReadContext&) {
    if (!j.is_number()) FieldFail(std::string("expected a number, got ") + JsonTypeName(j));
    if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) FieldFail("expected an integer, got a fraction");
    }
    out = j.get<T>();
  }
  static void Copy(T& dst, const T& src, const CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<bool> {
  static void Read(bool& out, const Json& j, ReadContext&) {
    if (!j.is_boolean()) FieldFail(std::string("expected true or false, got ") + JsonTypeName(j));
    out = j.get<bool>();
  }
  static void Copy(bool& dst, const bool& src, const CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<std::string> {
  static void Read(std::string& out, const Json& j, ReadContext&) {
    if (!j.is_string()) FieldFail(std::string("expected a string, got ") + JsonTypeName(j));
    out = j.get<std::string>();
  }
  static void Copy(std::string& dst, const std::string& src, const CloneContext&) { dst = src; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(T& out, const Json& j, ReadContext&) {
    if (!j.is_number_integer())
      FieldFail(std::string("expected an integer, got ") + JsonTypeName(j));
    out = T(j.get<int>());
  }
  static void Copy(T& dst, const T& src, const CloneContext&) { dst = src; }
};

// Enums written by name in scene data. names[i] is the name of E(i), so the enum's values must
// run 0..N-1 in the order of the table. An integer in range is taken as the value itself.
template <class E, size_t N>
void ReadEnumByName(E& out, const Json& j, const std::string_view (&names)[N]) {
  static_assert(std::is_enum_v<E>);
  if (j.is_number_integer()) {
    // Read by signedness so neither a negative nor a huge unsigned value wraps into range.
    const bool in_range = j.is_number_unsigned()
                              ? j.get<uint64_t>() < N
                              : j.get<int64_t>() >= 0 && j.get<int64_t>() < int64_t(N);
    if (!in_range)
      FieldFail("value " + j.dump() + " is out of range (0 to " + std::to_string(N - 1) + ")");
    out = E(j.get<int64_t>());
    return;
  }
  if (!j.is_string()) FieldFail(std::string("expected a name, got ") + JsonTypeName(j));
  const std::string& s = j.get_ref<const std::string&>();
  for (size_t i = 0; i < N; ++i)
    if (names[i] == s) {
      out = E(i);
      return;
    }
  // Long tables are cut short so one bad value does not flood the log.
  constexpr size_t kListed = 12;
  std::string known;
  for (size_t i = 0; i < N && i < kListed; ++i) known += (i ? ", " : "") + std::string(names[i]);
  if (N > kListed) known += ", ... " + std::to_string(N - kListed) + " more";
  FieldFail("unknown value \"" + s + "\" (one of " + known + ")");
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

namespace detail {
void ReadFloats(const Json& j, float* out, int n, const char* what);
}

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
    if (!j.is_array()) FieldFail(std::string("expected a list, got ") + JsonTypeName(j));
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldTraits<T>::Read(out[i], j[i], ctx);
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
    if (!j.is_array() || j.size() != N)
      FieldFail("expected a list of " + std::to_string(N) + " entries");
    for (size_t i = 0; i < N; ++i) FieldTraits<T>::Read(out[i], j[i], ctx);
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
    if (j.is_null()) return;
    if (j.is_object() && j.contains("prefab") && j["prefab"].is_string()) {
      std::string path = j["prefab"].get<std::string>();
      GameObject* go = ctx.LoadPrefab(path);
      if (!go) FieldFail("no prefab named " + path);
      T* target = Pick(go);
      if (!target) FieldFail("prefab " + path + " lacks the referenced component");
      out = Handle<T>(target);
      return;
    }
    if (!j.is_string())
      FieldFail(std::string("expected an object path, {\"prefab\": path} or null, got ") +
                JsonTypeName(j));
    std::string path = j.get<std::string>();
    Handle<T>* slot = &out;
    ReadContext* c = &ctx;
    ctx.Defer([slot, path, c] {
      GameObject* go = c->ResolvePath(path);
      if (!go) FieldFail("no object at path " + path);
      T* target = Pick(go);
      if (!target) FieldFail("object " + path + " lacks the referenced component");
      *slot = Handle<T>(target);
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
    info_.methods.push_back(
        {name, [fn](Component& c, const Json& j) { (static_cast<T&>(c).*fn)(j.get<Arg>()); }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> RegisterType(const char* name) {
  TypeInfo& info = TypeRegistry::Add(name, typeid(T), [] { return std::make_unique<T>(); });
  return TypeBuilder<T>(info);
}

}  // namespace eng
