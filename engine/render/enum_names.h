// Internal to engine/render: enums in scene data written by name ("middle_center", "destroy").
#pragma once

#include <string>

#include "engine/scene/type_registry.h"

namespace eng::render_internal {

// Turns a JSON string into an enum value by searching a table of names; an unknown name fails with
// a message listing the accepted ones.
template <class E>
struct EnumName {
  const char* name;
  E value;
};

template <class E, size_t N>
E ReadEnumName(const Json& j, const EnumName<E> (&table)[N], const char* what) {
  if (!j.is_string()) FieldFail(std::string("expected ") + what + " name, got " + JsonTypeName(j));
  std::string s = j.get<std::string>();
  std::string names;
  for (const auto& e : table) {
    if (s == e.name) return e.value;
    // Collected on the way for the failure message; the first name takes no comma.
    names += names.empty() ? e.name : std::string(", ") + e.name;
  }
  FieldFail("unknown " + std::string(what) + " " + s + " (" + names + ")");
}

}  // namespace eng::render_internal
