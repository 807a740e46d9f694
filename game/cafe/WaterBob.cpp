// WaterBob: a sine bob around the start position.
#include "game/cafe/WaterBob.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

void WaterBob::Awake() {
  initialPosition = transform()->position();
  offset = 1.f - 2.f * eng::Random::Value();
}

void WaterBob::Update() {
  // period multiplies the time, so a larger value bobs faster; at 1 a cycle takes about 6.28 s.
  // offset shifts the start by up to a second.
  const float phase = (float(eng::Time::time()) + offset) * period;
  transform()->set_position(initialPosition - eng::Vec3(0.f, 1.f, 0.f) * std::sin(phase) * height);
}
