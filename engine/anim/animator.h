// Animator: the parameters an animation state machine reads (bools, triggers, ints, floats),
// declared in scene data, plus the name of its controller. The clips and state machine that
// move transforms and bones come later and read the parameters through this interface.
//
// Contracts:
//  - Names match exactly, byte for byte (UTF-8: "Sümük" is not "Sumuk").
//  - Using a name that is not declared, or with another kind than declared, logs one warning
//    per animator and name (not every frame) and is otherwise ignored; reads then give 0/false.
//  - A trigger stays set until the state machine consumes it (ConsumeTrigger) or it is reset.
//  - Values live from the animator's creation: setting parameters right after Instantiate, on
//    an inactive object, or before the first frame sticks; nothing resets them at Awake or Start.
//  - Instantiate copies the declarations (defaults), not the current values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace eng {

enum class AnimatorParameterType { kFloat, kInt, kBool, kTrigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::kBool;
  float default_float = 0.f;
  int default_int = 0;
  bool default_bool = false;
};

class Animator : public Component {
 public:
  std::string controller;
  // Declared before use; more may be added later, values of existing ones stay.
  std::vector<AnimatorParameter> parameters;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  // True when the trigger was set; clears it either way.
  bool ConsumeTrigger(std::string_view name);
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  bool HasParameter(std::string_view name) const;

 private:
  struct Value {
    float f = 0.f;
    int i = 0;
    bool b = false;
  };
  // The value of a declared parameter of that kind; null (after the one warning) otherwise.
  Value* Slot(std::string_view name, AnimatorParameterType type, const char* use) const;
  void Warn(std::string_view name, const std::string& what) const;

  mutable std::vector<Value> values_;  // one per declared parameter, grown on first use
  mutable std::vector<std::string> warned_;
};

// Scene data: {"name": "Run", "type": "bool" | "trigger" | "int" | "float", "default": value}.
template <>
struct FieldTraits<AnimatorParameter> {
  static void Read(AnimatorParameter& out, const Json& j, ReadContext& ctx);
  static void Copy(AnimatorParameter& dst, const AnimatorParameter& src, const CloneContext&) {
    dst = src;
  }
};

}  // namespace eng
