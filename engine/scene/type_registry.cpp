#include "engine/scene/type_registry.h"

#include <map>

namespace eng {
namespace {
struct Tables {
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> by_name;
  std::unordered_map<std::type_index, TypeInfo*> by_type;
};
Tables& T() {
  static Tables t;
  return t;
}
}  // namespace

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

namespace detail {
void ReadFloats(const Json& j, float* out, int n, const char* what) {
  if (!j.is_array() || int(j.size()) != n)
    FieldFail(std::string("expected ") + what + ", got " + JsonTypeName(j));
  for (int i = 0; i < n; ++i) {
    if (!j[size_t(i)].is_number()) FieldFail(std::string("expected ") + what);
    out[i] = j[size_t(i)].get<float>();
  }
}
}  // namespace detail

void FieldTraits<AnimationCurve>::Read(AnimationCurve& out, const Json& j, ReadContext&) {
  const Json* keys = &j;
  if (j.is_object() && j.contains("keys")) keys = &j["keys"];
  if (!keys->is_array()) FieldFail("expected a curve: {\"keys\": [[t, v, in, out], ...]}");
  std::vector<Keyframe> out_keys;
  for (const Json& k : *keys) {
    if (!k.is_array() || k.size() < 2 || k.size() > 4)
      FieldFail("a curve key is [time, value] or [time, value, in_tangent, out_tangent]");
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < k.size(); ++i) {
      if (!k[i].is_number()) FieldFail("a curve key holds numbers only");
      v[i] = k[i].get<float>();
    }
    out_keys.push_back({v[0], v[1], v[2], v[3]});
  }
  out = AnimationCurve(std::move(out_keys));
}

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
  TypeInfo* raw = info.get();
  t.by_name.emplace(std::move(name), std::move(info));
  t.by_type[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& t = T();
  auto it = t.by_name.find(name);
  return it == t.by_name.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& t = T();
  auto it = t.by_type.find(type);
  return it == t.by_type.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeRegistry::Clone(const Component& src, const CloneContext& ctx) {
  const TypeInfo* info = Find(std::type_index(typeid(src)));
  if (!info) throw std::runtime_error("type " + src.TypeName() + " is not registered");
  auto copy = info->create();
  for (const FieldInfo& f : info->fields) f.copy(*copy, src, ctx);
  return copy;
}

}  // namespace eng
