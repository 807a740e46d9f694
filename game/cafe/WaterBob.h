// WaterBob: a floating object that bobs up and down on the sea, each with its own phase.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

class WaterBob : public eng::Component {
 public:
  float height = 0.1f;
  float period = 1.f;
  eng::Vec3 initialPosition{0.f, 0.f, 0.f};
  float offset = 0.f;

  void Awake() override;
  void Update() override;
};
