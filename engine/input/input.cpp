#include "engine/input/input.h"

namespace eng {
void InputState::BeginFrame(double) {}
}  // namespace eng
