// Animator parameters: lookup by exact name, one warning per misuse, triggers until consumed.
#include "engine/anim/animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace eng {
namespace {
// The switch has no default, so "?" is returned just for a value outside the four enumerators.
const char* KindName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::kFloat:
      return "float";
    case AnimatorParameterType::kInt:
      return "int";
    case AnimatorParameterType::kBool:
      return "bool";
    case AnimatorParameterType::kTrigger:
      return "trigger";
  }
  return "?";
}
}  // namespace

// The list is keyed by name alone, not by kind of misuse. After GetFloat("Run") on a bool has
// warned, a later SetInteger("Run") on the same animator is dropped silently.
void Animator::Warn(std::string_view name, const std::string& what) const {
  if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
  warned_.emplace_back(name);
  std::string where = game_object() ? " on '" + game_object()->Path() + "'" : std::string();
  Log::Warning("Animator" + where + ": " + what + "; ignored");
}

// Shared path of all typed setters and getters. The first declaration with a matching name
// decides, so a second one of the same name but another type is not reached. The pointer goes into
// values_ and may dangle once that vector grows, so callers use it at once and do not keep it.
Animator::Value* Animator::Slot(std::string_view name, AnimatorParameterType type,
                                const char* use) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    const AnimatorParameter& p = parameters[i];
    if (p.name != name) continue;
    if (p.type != type) {
      Warn(name,
           std::string(use) + " on " + KindName(p.type) + " parameter '" + std::string(name) + "'");
      return nullptr;
    }
    // Values pair with declarations by index. With 2 values and 4 parameters this appends defaults
    // for indices 2 and 3 and leaves 0 and 1 as they are. Appending declarations is therefore
    // fine, but removing or reordering them would attach values to other names.
    while (values_.size() < parameters.size()) {
      const AnimatorParameter& d = parameters[values_.size()];
      values_.push_back(Value{d.default_float, d.default_int, d.default_bool});
    }
    return &values_[i];
  }
  Warn(name, std::string(use) + ": no " + KindName(type) + " parameter named '" +
                 std::string(name) + "'");
  return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = Slot(name, AnimatorParameterType::kBool, "SetBool")) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
  const Value* v = Slot(name, AnimatorParameterType::kBool, "GetBool");
  return v && v->b;
}

void Animator::SetTrigger(std::string_view name) {
  if (Value* v = Slot(name, AnimatorParameterType::kTrigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = Slot(name, AnimatorParameterType::kTrigger, "ResetTrigger")) v->b = false;
}
// Peeks without clearing, unlike ConsumeTrigger.
bool Animator::IsTriggerSet(std::string_view name) const {
  const Value* v = Slot(name, AnimatorParameterType::kTrigger, "IsTriggerSet");
  return v && v->b;
}
// The old value is saved before clearing, so of several callers asking for one set trigger just
// the first gets true. AnimatorPoser relies on this when it starts trigger states.
bool Animator::ConsumeTrigger(std::string_view name) {
  Value* v = Slot(name, AnimatorParameterType::kTrigger, "ConsumeTrigger");
  if (!v) return false;
  bool was = v->b;
  v->b = false;
  return was;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = Slot(name, AnimatorParameterType::kInt, "SetInteger")) v->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const Value* v = Slot(name, AnimatorParameterType::kInt, "GetInteger");
  return v ? v->i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = Slot(name, AnimatorParameterType::kFloat, "SetFloat")) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Value* v = Slot(name, AnimatorParameterType::kFloat, "GetFloat");
  return v ? v->f : 0.f;
}

// Ignores the type and logs nothing, so callers can test for optional parameters without using up
// the one warning for that name.
bool Animator::HasParameter(std::string_view name) const {
  for (const AnimatorParameter& p : parameters)
    if (p.name == name) return true;
  return false;
}

// Unknown keys are rejected first, so a misspelt "default" is reported instead of silently leaving
// the built-in value.
void FieldTraits<AnimatorParameter>::Read(AnimatorParameter& out, const Json& j, ReadContext&) {
  if (!j.is_object()) FieldFail("a parameter is {\"name\": ..., \"type\": ...}");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "name" && it.key() != "type" && it.key() != "default")
      FieldFail("unknown parameter key " + it.key());
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
    FieldFail("a parameter needs a \"name\"");
  // Starts from a fresh value so nothing from an earlier content of `out` survives for keys the
  // data leaves out.
  out = AnimatorParameter{};
  out.name = j["name"].get<std::string>();
  std::string type =
      j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : std::string();
  if (type == "bool") {
    out.type = AnimatorParameterType::kBool;
  } else if (type == "trigger") {
    out.type = AnimatorParameterType::kTrigger;
  } else if (type == "int") {
    out.type = AnimatorParameterType::kInt;
  } else if (type == "float") {
    out.type = AnimatorParameterType::kFloat;
  } else {
    FieldFail("parameter '" + out.name + "' needs a \"type\": bool, trigger, int or float");
  }
  if (!j.contains("default")) return;
  const Json& d = j["default"];
  // The default is checked against the type parsed above. An int rejects 1.0, because the JSON
  // library keeps it as a floating-point number, while a float accepts plain 1. A trigger with
  // default true starts out set.
  switch (out.type) {
    case AnimatorParameterType::kBool:
    case AnimatorParameterType::kTrigger:
      if (!d.is_boolean()) FieldFail("default of '" + out.name + "' must be true or false");
      out.default_bool = d.get<bool>();
      break;
    case AnimatorParameterType::kInt:
      if (!d.is_number_integer()) FieldFail("default of '" + out.name + "' must be an integer");
      out.default_int = d.get<int>();
      break;
    case AnimatorParameterType::kFloat:
      if (!d.is_number()) FieldFail("default of '" + out.name + "' must be a number");
      out.default_float = d.get<float>();
      break;
  }
}

}  // namespace eng
