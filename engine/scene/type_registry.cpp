// The reflection tables, and the JSON readers behind the FieldTraits in type_registry.h.
#include "engine/scene/type_registry.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

namespace eng {
namespace {
// by_name owns each TypeInfo on the heap and by_type points at the same objects, so a TypeInfo
// keeps its address as the maps grow. Nothing here erases an entry, which is why the lookups can
// hand out plain pointers.
struct Tables {
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> by_name;
  std::unordered_map<std::type_index, TypeInfo*> by_type;
  uint64_t generation = 1;  // moves on with every registration
};
// Built on first use, so registration that runs during static initialisation finds the tables
// ready whatever the order of the source files. Access takes no lock: registration must not
// overlap lookups on other threads.
Tables& T() {
  static Tables t;
  return t;
}
}  // namespace

// The phrases carry their article because callers append them straight after "got ".
const char* JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "true/false";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::number_float:
      return "a fraction";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    default:
      return "something else";
  }
}

JsonValue::JsonValue(const Json& value) : value_(std::make_shared<const Json>(value)) {}
const Json& JsonValue::get() const {
  // Static, so the reference returned for an empty value outlives the call.
  static const Json kNull;
  return value_ ? *value_ : kNull;
}

void FieldTraits<bool>::Read(bool& out, const Json& j, ReadContext&) {
  if (!j.is_boolean()) FieldFail(std::string("expected true or false, got ") + JsonTypeName(j));
  out = j.get<bool>();
}

void FieldTraits<std::string>::Read(std::string& out, const Json& j, ReadContext&) {
  if (!j.is_string()) FieldFail(std::string("expected a string, got ") + JsonTypeName(j));
  out = j.get<std::string>();
}

namespace detail {

// Checks kind, then range, and converts last, so a failed read leaves `out` as it was. For an
// unsigned char, 300 fails against the maximum of 255 and -1 fails against the minimum of 0.
template <class T>
void ReadNumber(T& out, const Json& j) {
  if (!j.is_number()) FieldFail(std::string("expected a number, got ") + JsonTypeName(j));
  if constexpr (std::is_integral_v<T>) {
    // A number written with a decimal point counts as a fraction even when it is whole, so 3.0 is
    // refused for an integer field.
    if (!j.is_number_integer()) FieldFail("expected an integer, got a fraction");
    // Read by signedness so that neither a negative nor a huge value wraps into range.
    const bool fits = j.is_number_unsigned()
                          ? j.get<uint64_t>() <= uint64_t(std::numeric_limits<T>::max())
                          : j.get<int64_t>() >= int64_t(std::numeric_limits<T>::min()) &&
                                (std::is_unsigned_v<T> ||
                                 j.get<int64_t>() <= int64_t(std::numeric_limits<T>::max()));
    if (!fits) FieldFail("value " + j.dump() + " does not fit");
  } else {
    // Compared as double before narrowing: 1e39 is finite here but beyond the largest float, so a
    // float field refuses it.
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<T>::max()))
      FieldFail("value " + j.dump() + " is not a finite number");
  }
  out = j.get<T>();
}
// The template body is seen only in this file, so a type needs a line here or its fields fail to
// link.
template void ReadNumber(char&, const Json&);
template void ReadNumber(signed char&, const Json&);
template void ReadNumber(unsigned char&, const Json&);
template void ReadNumber(short&, const Json&);
template void ReadNumber(unsigned short&, const Json&);
template void ReadNumber(int&, const Json&);
template void ReadNumber(unsigned&, const Json&);
template void ReadNumber(long&, const Json&);
template void ReadNumber(unsigned long&, const Json&);
template void ReadNumber(long long&, const Json&);
template void ReadNumber(unsigned long long&, const Json&);
template void ReadNumber(float&, const Json&);
template void ReadNumber(double&, const Json&);
template void ReadNumber(long double&, const Json&);

// Serves enums without a name table: only the JSON kind is checked, since the enumerators are not
// known here.
int ReadEnumValue(const Json& j) {
  if (!j.is_number_integer()) FieldFail(std::string("expected an integer, got ") + JsonTypeName(j));
  return j.get<int>();
}

// Returns an index below n or throws. With the nine Alignment names, "middle_left" and 3 both give
// 3, while 9 is out of range. Names must match exactly, case included.
size_t ReadEnumIndex(const Json& j, const std::string_view* names, size_t n) {
  if (j.is_number_integer()) {
    // Read by signedness so neither a negative nor a huge unsigned value wraps into range.
    const bool in_range = j.is_number_unsigned()
                              ? j.get<uint64_t>() < n
                              : j.get<int64_t>() >= 0 && j.get<int64_t>() < int64_t(n);
    if (!in_range)
      FieldFail("value " + j.dump() + " is out of range (0 to " + std::to_string(n - 1) + ")");
    return size_t(j.get<int64_t>());
  }
  if (!j.is_string()) FieldFail(std::string("expected a name, got ") + JsonTypeName(j));
  const std::string& s = j.get_ref<const std::string&>();
  for (size_t i = 0; i < n; ++i)
    if (names[i] == s) return i;
  // Long tables are cut short so one bad value does not flood the log.
  constexpr size_t kListed = 12;
  std::string known;
  for (size_t i = 0; i < n && i < kListed; ++i) known += (i ? ", " : "") + std::string(names[i]);
  // With 15 names, 12 are listed and the text ends in "... 3 more".
  if (n > kListed) known += ", ... " + std::to_string(n - kListed) + " more";
  FieldFail("unknown value \"" + s + "\" (one of " + known + ")");
}

size_t ListSize(const Json& j) {
  if (!j.is_array()) FieldFail(std::string("expected a list, got ") + JsonTypeName(j));
  return j.size();
}

void ListOf(const Json& j, size_t n) {
  if (!j.is_array() || j.size() != n)
    FieldFail("expected a list of " + std::to_string(n) + " entries");
}

// The result points into `j` and lives no longer than it. A key whose value is null counts as
// present, so its reader still runs and decides what null means.
const Json* Member(const Json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// Lets the header's templates index a list without the full JSON type. There is no bounds check:
// callers first get the length from ListSize or ListOf.
const Json& Entry(const Json& list, size_t i) { return list[i]; }

// A prefab is bound at once, since it does not depend on the tree being read. A path waits,
// because its object may come later in the data.
void ReadObjectRef(const Json& j, ReadContext& ctx, std::function<bool(GameObject*)> bind) {
  // `bind` is not called for null; the Handle reader has already reset its slot, so the reference
  // stays empty.
  if (j.is_null()) return;
  if (j.is_object() && j.contains("prefab") && j["prefab"].is_string()) {
    std::string path = j["prefab"].get<std::string>();
    GameObject* go = ctx.LoadPrefab(path);
    if (!go) FieldFail("no prefab named " + path);
    if (!bind(go)) FieldFail("prefab " + path + " lacks the referenced component");
    return;
  }
  if (!j.is_string())
    FieldFail(std::string("expected an object path, {\"prefab\": path} or null, got ") +
              JsonTypeName(j));
  std::string path = j.get<std::string>();
  ReadContext* c = &ctx;
  // The path is copied, but the context and the handle inside `bind` are held by address, so both
  // must stay in place until this runs. The vector reader resizes before it reads entries, which
  // keeps their addresses fixed. Failures here surface when the deferred call runs, outside
  // ReadMember's catch, so they carry no key name.
  ctx.Defer([bind = std::move(bind), path, c] {
    GameObject* go = c->ResolvePath(path);
    if (!go) FieldFail("no object at path " + path);
    if (!bind(go)) FieldFail("object " + path + " lacks the referenced component");
  });
}

// Runs when the bound method is invoked, not at load. The conversion is the JSON library's own:
// 2.7 becomes 2 for an int, and a string given for a number throws the library's exception, not a
// FieldError.
template <class A>
A MethodArgument(const Json& j) {
  return j.get<A>();
}
template bool MethodArgument(const Json&);
template int MethodArgument(const Json&);
template float MethodArgument(const Json&);
template double MethodArgument(const Json&);
template std::string MethodArgument(const Json&);

// `out` must have room for n consecutive floats. Entries are stored as they pass, so a failure at
// entry 1 leaves entry 0 already replaced.
void ReadFloats(const Json& j, float* out, int n, const char* what) {
  if (!j.is_array() || int(j.size()) != n)
    FieldFail(std::string("expected ") + what + ", got " + JsonTypeName(j));
  for (int i = 0; i < n; ++i) {
    if (!j[size_t(i)].is_number()) FieldFail(std::string("expected ") + what);
    const double v = j[size_t(i)].get<double>();
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
      FieldFail("entry " + std::to_string(i) + ": " + j[size_t(i)].dump() +
                " is not a finite number");
    out[i] = float(v);
  }
}
}  // namespace detail

void FieldTraits<AnimationCurve>::Read(AnimationCurve& out, const Json& j, ReadContext&) {
  const Json* keys = &j;
  // An object without "keys" stays selected and fails the list check below.
  if (j.is_object() && j.contains("keys")) keys = &j["keys"];
  if (!keys->is_array()) FieldFail("expected a curve: {\"keys\": [[t, v, in, out], ...]}");
  std::vector<Keyframe> out_keys;
  for (const Json& k : *keys) {
    if (!k.is_array() || k.size() < 2 || k.size() > 4)
      FieldFail("a curve key is [time, value] or [time, value, in_tangent, out_tangent]");
    // Omitted tangents stay zero: [0.5, 2] becomes time 0.5, value 2 and two flat tangents.
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < k.size(); ++i) {
      if (!k[i].is_number()) FieldFail("a curve key holds numbers only");
      v[i] = k[i].get<float>();
    }
    out_keys.push_back({v[0], v[1], v[2], v[3]});
  }
  // Assigned only once every key has passed, so a bad key leaves the old curve intact.
  out = AnimationCurve(std::move(out_keys));
}

// The first match in registration order wins. The pointer goes into the vector, so adding or
// clearing fields invalidates it.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}
const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type,
                            std::function<std::unique_ptr<Component>()> create) {
  auto& t = T();
  // Outdates what every thread has remembered in Find(type_info), including null results for types
  // that were not yet registered.
  ++t.generation;
  auto it = t.by_name.find(name);
  if (it != t.by_name.end()) {
    // Registering again (tests re-run registration) starts the table afresh.
    it->second->fields.clear();
    it->second->methods.clear();
    it->second->create = std::move(create);
    return *it->second;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  info->create = std::move(create);
  // Taken before the move below; the object itself stays put when its owner moves into the map.
  TypeInfo* raw = info.get();
  t.by_name.emplace(std::move(name), std::move(info));
  t.by_type[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& t = T();
  // The map's transparent std::less<> compares a string_view directly, with no temporary string.
  auto it = t.by_name.find(name);
  return it == t.by_name.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& t = T();
  auto it = t.by_type.find(type);
  return it == t.by_type.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) {
  struct Remembered {
    const std::type_info* type = nullptr;
    const TypeInfo* info = nullptr;
    uint64_t generation = 0;
  };
  // One small table per thread needs no locking. The multiplication mixes the address bits and the
  // shift keeps the top 6, giving a slot from 0 to 63. Types that share a slot simply replace each
  // other. An empty slot has generation 0, which never matches because the tables start at 1.
  static thread_local Remembered remembered[64];
  const uint64_t generation = T().generation;
  Remembered& r =
      remembered[(uint64_t(reinterpret_cast<uintptr_t>(&type)) * 0x9E3779B97F4A7C15ull) >> 58];
  if (r.type != &type || r.generation != generation)
    r = Remembered{&type, Find(std::type_index(type)), generation};
  return r.info;
}

// typeid gives the object's dynamic type, so a base reference still clones the full component.
// `ctx.map` must already hold the copied objects: a handle whose target is not in it keeps
// pointing at the original.
std::unique_ptr<Component> TypeRegistry::Clone(const Component& src, const CloneContext& ctx) {
  const TypeInfo* info = Find(typeid(src));
  if (!info) throw std::runtime_error("type " + src.TypeName() + " is not registered");
  auto copy = info->create();
  // The copiers cast both sides to the registered type, which holds because `create` comes from
  // the same TypeInfo.
  for (const FieldInfo& f : info->fields) f.copy(*copy, src, ctx);
  return copy;
}

}  // namespace eng
