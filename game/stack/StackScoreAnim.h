// StackScoreAnim: a board by the stack road that tips over once when the chain (a cup or the
// runner's hand) passes it.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

class StackScoreAnim : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider* other) override;

  static constexpr float kTipSeconds = 0.2f;
  static inline const eng::Vec3 kTipped{60.f, 0.f, 0.f};
};
