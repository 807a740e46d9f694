// Tweens: placeholder runner; filled in by the tween module.
#pragma once

#include <cstddef>

namespace eng {

class TweenRunner {
 public:
  void Update(float dt);
  size_t live_count() const { return 0; }
  void Clear() {}
};

}  // namespace eng
