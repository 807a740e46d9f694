// Easing: maps a tween's time fraction t in [0, 1] to its progress. Named standard curves (the
// Penner set plus a Flash family) and keyframe curves from scene data.
//
// Every named ease gives exactly 0 at t <= 0 and exactly 1 at t >= 1; in between Back and Elastic
// leave [0, 1] (OutBack overshoots the end and settles back).
//
// Parameters (`amplitude`, `period`), with their defaults when a tween names only the ease:
//  - Back: amplitude is the overshoot, default 1.70158 (about 10% past the end for OutBack).
//  - Elastic: amplitude >= 1 (default 1), period default 0.3 (0.45 for InOutElastic).
//  - Flash: amplitude is the number of strokes between start and end, rounded up to an odd whole
//    number so the ease always finishes on the end value; default 3 (there, back, there again).
//    Within each stroke Flash is linear, InFlash accelerates, OutFlash decelerates, InOutFlash
//    does both. Period is not used.
//
// Scene data names an ease by its name without the k ("OutBack", "InFlash", "Linear"), or gives
// keyframes instead (see Easing).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/curve.h"
#include "engine/scene/type_registry.h"

namespace eng {

enum class Ease : uint8_t {
  kLinear,
  kInSine,
  kOutSine,
  kInOutSine,
  kInQuad,
  kOutQuad,
  kInOutQuad,
  kInCubic,
  kOutCubic,
  kInOutCubic,
  kInQuart,
  kOutQuart,
  kInOutQuart,
  kInQuint,
  kOutQuint,
  kInOutQuint,
  kInExpo,
  kOutExpo,
  kInOutExpo,
  kInCirc,
  kOutCirc,
  kInOutCirc,
  kInElastic,
  kOutElastic,
  kInOutElastic,
  kInBack,
  kOutBack,
  kInOutBack,
  kInBounce,
  kOutBounce,
  kInOutBounce,
  kFlash,
  kInFlash,
  kOutFlash,
  kInOutFlash,
};

constexpr int kEaseCount = int(Ease::kInOutFlash) + 1;
// The ease of a tween that names none.
constexpr Ease kDefaultEase = Ease::kOutQuad;

// Progress at time fraction t with the ease's default parameters.
float EaseValue(Ease ease, float t);
// Progress with explicit parameters (see the banner for what each family does with them).
float EaseValue(Ease ease, float t, float amplitude, float period);
// A keyframe curve used as an ease: its time axis is stretched so that its last key falls on the
// end of the tween (t = 1). A curve whose keys all sit at time <= 0 is read at t itself.
float EaseValue(const AnimationCurve& curve, float t);

// "OutBack" for Ease::kOutBack.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

// An ease as scene data gives it: a named curve, or keyframes that replace it when present.
struct Easing {
  Ease ease = kDefaultEase;
  AnimationCurve curve;
  bool uses_curve() const { return !curve.empty(); }
  float Evaluate(float t) const { return uses_curve() ? EaseValue(curve, t) : EaseValue(ease, t); }
};

// "OutBack".
template <>
struct FieldTraits<Ease> {
  static void Read(Ease& out, const Json& j, ReadContext&);
  static void Copy(Ease& dst, const Ease& src, const CloneContext&) { dst = src; }
};

// "OutBack", or a curve: {"keys": [[time, value, in_tangent, out_tangent], ...]} or a bare list
// of keys.
template <>
struct FieldTraits<Easing> {
  static void Read(Easing& out, const Json& j, ReadContext& ctx);
  static void Copy(Easing& dst, const Easing& src, const CloneContext&) { dst = src; }
};

}  // namespace eng
