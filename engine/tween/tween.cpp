#include "engine/tween/tween.h"

namespace eng {
void TweenRunner::Update(float) {}
}  // namespace eng
