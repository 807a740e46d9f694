// Ramp: makes crowd figures that reach it on the ground jump once, landing back on the ground.
#pragma once

#include "engine/scene/component.h"
#include "engine/tween/ease.h"

class Ramp : public eng::Component {
 public:
  static constexpr float kMinPower = 5.f;
  static constexpr float kMaxPower = 8.f;
  static constexpr float kJumpSeconds = 2.f;

  eng::Easing ease;  // of the ground path; the arc keeps linear time

  void OnTriggerEnter(eng::Collider* other) override;
};
