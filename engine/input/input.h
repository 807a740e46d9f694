// Input: placeholder; filled in by the input module.
#pragma once

namespace eng {

class InputState {
 public:
  void BeginFrame(double now);
};

}  // namespace eng
