// UI pointer dispatch: placeholder; filled in by the UI module.
#pragma once

namespace eng {

class Scene;
class InputState;

class UiSystem {
 public:
  void Dispatch(Scene& scene, const InputState& input);
};

}  // namespace eng
