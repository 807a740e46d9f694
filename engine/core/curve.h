// Keyframe curves given as data (easing curves of tweens set in scene files). Cubic Hermite
// between keys with per-key in/out tangents; clamped outside the first and last key.
#pragma once

#include <vector>

namespace eng {

struct Keyframe {
  float time = 0.f;
  float value = 0.f;
  float in_tangent = 0.f;
  float out_tangent = 0.f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float t) const;
  bool empty() const { return keys_.empty(); }
  const std::vector<Keyframe>& keys() const { return keys_; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace eng
