// Easing formulas and ease names for scene data.
#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/math.h"

namespace eng {
namespace {

// With this value InBack dips to about -0.1, near t = 0.42.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticAmplitude = 1.f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;
constexpr float kFlashStrokes = 3.f;
constexpr float kTwoPi = 2.f * math::kPi;

// Must follow the order of the Ease values: EaseName and ParseEase convert between index and Ease
// by a plain cast.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",     "OutQuad",
    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",    "OutQuart",
    "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",     "OutExpo",
    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",  "OutElastic",
    "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",   "OutBounce",
    "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};

float InPow(float t, int n) {
  float r = t;
  for (int i = 1; i < n; ++i) r *= t;
  return r;
}
// The In curve turned half round: OutPow(0.5, 3) is 1 - 0.125 = 0.875.
float OutPow(float t, int n) { return 1.f - InPow(1.f - t, n); }
// Each half is a power curve at half size, meeting at 0.5. With n = 2, t = 0.25 gives 0.125 and t
// = 0.75 gives 0.875.
float InOutPow(float t, int n) {
  return t < 0.5f ? 0.5f * InPow(2.f * t, n) : 1.f - 0.5f * InPow(2.f - 2.f * t, n);
}

// Four parabolas that join at the value 1, at t = 1/d, 2/d and 2.5/d (about 0.36, 0.73 and 0.91).
// Since k equals d * d, the first reaches exactly 1 at 1/d; the later ones dip to 0.75, 0.9375 and
// 0.984375 in the middle of their spans.
float OutBounce(float t) {
  constexpr float k = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return k * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}

// Penner's elastic; an amplitude below 1 would not reach the end, so it is raised to 1.
float Elastic(Ease ease, float t, float amplitude, float period) {
  // The phase shift s makes wave(0) equal -1, so OutElastic starts at -1 + 1 = 0, InElastic ends
  // at 1 and the two InOut halves meet at 0.5. For a = 2 the sine there is -0.5, times 2 again -1.
  float a = amplitude, p = period;
  float s;
  if (a < 1.f) {
    a = 1.f;
    s = p / 4.f;
  } else {
    s = p / kTwoPi * std::asin(1.f / a);
  }
  auto wave = [&](float u) { return a * std::sin((u - s) * kTwoPi / p); };
  switch (ease) {
    case Ease::kInElastic:
      return -std::exp2(10.f * (t - 1.f)) * wave(t - 1.f);
    case Ease::kOutElastic:
      return std::exp2(-10.f * t) * wave(t) + 1.f;
    default: {
      float u = 2.f * t - 1.f;
      if (u < 0.f) return -0.5f * std::exp2(10.f * u) * wave(u);
      return 0.5f * std::exp2(-10.f * u) * wave(u) + 1.f;
    }
  }
}

// Here s sets how far the curve overshoots; at 0 InBack is plain t cubed.
float Back(Ease ease, float t, float s) {
  switch (ease) {
    case Ease::kInBack:
      return t * t * ((s + 1.f) * t - s);
    case Ease::kOutBack: {
      float u = t - 1.f;
      return u * u * ((s + 1.f) * u + s) + 1.f;
    }
    default: {
      // Each half is drawn at half height, so a larger s is needed for a like overshoot: 1.70158
      // becomes about 2.595, which again dips to about -0.1.
      float s2 = s * 1.525f;
      float u = 2.f * t;
      if (u < 1.f) return 0.5f * u * u * ((s2 + 1.f) * u - s2);
      u -= 2.f;
      return 0.5f * (u * u * ((s2 + 1.f) * u + s2) + 2.f);
    }
  }
}

// Strokes alternate start -> end -> start ...; an odd count makes the last one land on the end.
float Flash(Ease ease, float t, float strokes) {
  // Rounds up to a whole odd count: 2.2 gives 3, 4 gives 5, and NaN or anything up to 1 gives 1.
  // The cap keeps the conversion to int in range.
  int n = strokes > 1.f ? int(std::ceil(std::fmin(strokes, 999.f))) : 1;
  if (n % 2 == 0) ++n;
  float x = t * float(n);
  int k = int(x);
  // Rounding can lift x to n when t is just below 1; the last stroke then ends at u = 1.
  if (k >= n) k = n - 1;
  float u = x - float(k);
  float shaped;
  switch (ease) {
    case Ease::kInFlash:
      shaped = u * u;
      break;
    case Ease::kOutFlash:
      shaped = 1.f - (1.f - u) * (1.f - u);
      break;
    case Ease::kInOutFlash:
      shaped = InOutPow(u, 2);
      break;
    default:
      shaped = u;
      break;
  }
  // Odd strokes run backwards. With 3 linear strokes, t = 0.4 gives x = 1.2, so k = 1, u = 0.2 and
  // the result is 0.8.
  return k % 2 == 0 ? shaped : 1.f - shaped;
}

// The one amplitude parameter has three uses: wave height for elastic, stroke count for flash,
// overshoot for back. Other eases ignore it.
float DefaultAmplitude(Ease ease) {
  switch (ease) {
    case Ease::kInElastic:
    case Ease::kOutElastic:
    case Ease::kInOutElastic:
      return kElasticAmplitude;
    case Ease::kFlash:
    case Ease::kInFlash:
    case Ease::kOutFlash:
    case Ease::kInOutFlash:
      return kFlashStrokes;
    default:
      return kBackOvershoot;
  }
}

float DefaultPeriod(Ease ease) {
  return ease == Ease::kInOutElastic ? kElasticInOutPeriod : kElasticPeriod;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  return EaseValue(ease, t, DefaultAmplitude(ease), DefaultPeriod(ease));
}

float EaseValue(Ease ease, float t, float amplitude, float period) {
  if (!(t > 0.f)) return 0.f;  // NaN counts as the start
  // Both ends are returned exactly, since some formulas miss them: InExpo would give about 0.001
  // at t = 0.
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case Ease::kLinear:
      return t;
    case Ease::kInSine:
      return 1.f - std::cos(t * math::kPi * 0.5f);
    case Ease::kOutSine:
      return std::sin(t * math::kPi * 0.5f);
    case Ease::kInOutSine:
      return 0.5f * (1.f - std::cos(math::kPi * t));
    case Ease::kInQuad:
      return t * t;
    case Ease::kOutQuad:
      return t * (2.f - t);
    case Ease::kInOutQuad:
      return InOutPow(t, 2);
    case Ease::kInCubic:
      return InPow(t, 3);
    case Ease::kOutCubic:
      return OutPow(t, 3);
    case Ease::kInOutCubic:
      return InOutPow(t, 3);
    case Ease::kInQuart:
      return InPow(t, 4);
    case Ease::kOutQuart:
      return OutPow(t, 4);
    case Ease::kInOutQuart:
      return InOutPow(t, 4);
    case Ease::kInQuint:
      return InPow(t, 5);
    case Ease::kOutQuint:
      return OutPow(t, 5);
    case Ease::kInOutQuint:
      return InOutPow(t, 5);
    case Ease::kInExpo:
      return std::exp2(10.f * t - 10.f);
    case Ease::kOutExpo:
      return 1.f - std::exp2(-10.f * t);
    case Ease::kInOutExpo:
      return t < 0.5f ? 0.5f * std::exp2(20.f * t - 10.f) : 1.f - 0.5f * std::exp2(10.f - 20.f * t);
    case Ease::kInCirc:
      return 1.f - std::sqrt(1.f - t * t);
    case Ease::kOutCirc:
      return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::kInOutCirc: {
      float u = 2.f * t;
      if (u < 1.f) return 0.5f * (1.f - std::sqrt(1.f - u * u));
      u = 2.f - u;
      return 0.5f * (1.f + std::sqrt(1.f - u * u));
    }
    case Ease::kInElastic:
    case Ease::kOutElastic:
    case Ease::kInOutElastic:
      // A period of zero would divide by zero in the wave, so anything not above zero takes the
      // default.
      return Elastic(ease, t, amplitude, period > 0.f ? period : DefaultPeriod(ease));
    case Ease::kInBack:
    case Ease::kOutBack:
    case Ease::kInOutBack:
      return Back(ease, t, amplitude);
    case Ease::kInBounce:
      return 1.f - OutBounce(1.f - t);
    case Ease::kOutBounce:
      return OutBounce(t);
    case Ease::kInOutBounce:
      // The first half is the mirrored bounce at half height, the second the plain bounce raised
      // by 0.5.
      return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t))
                      : 0.5f * (1.f + OutBounce(2.f * t - 1.f));
    case Ease::kFlash:
    case Ease::kInFlash:
    case Ease::kOutFlash:
    case Ease::kInOutFlash:
      return Flash(ease, t, amplitude);
  }
  // Reached only by a value outside the listed eases, which then acts as linear.
  return t;
}

float EaseValue(const AnimationCurve& curve, float t) {
  if (curve.empty()) return EaseValue(kDefaultEase, t);
  // Progress is stretched over the curve's own length: with a last key at 2, t = 0.25 is evaluated
  // at 0.5.
  float last = curve.keys().back().time;
  float u = math::Clamp01(t);
  return curve.Evaluate(last > 0.f ? u * last : u);
}

std::string_view EaseName(Ease ease) {
  size_t i = size_t(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("?");
}

// The match is exact and case-sensitive, so "outback" is not found.
std::optional<Ease> ParseEase(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return Ease(i);
  return std::nullopt;
}

void FieldTraits<Ease>::Read(Ease& out, const Json& j, ReadContext&) {
  if (!j.is_string())
    FieldFail(std::string("expected an ease name such as \"OutBack\", got ") + JsonTypeName(j));
  std::string name = j.get<std::string>();
  std::optional<Ease> ease = ParseEase(name);
  // Relies on FieldFail not returning, as ease holds no value for an unknown name.
  if (!ease) FieldFail("unknown ease \"" + name + "\"");
  out = *ease;
}

void FieldTraits<Easing>::Read(Easing& out, const Json& j, ReadContext& ctx) {
  if (j.is_string()) {
    FieldTraits<Ease>::Read(out.ease, j, ctx);
    // Drops a curve left from an earlier value, so that the named ease stands alone.
    out.curve = AnimationCurve();
    return;
  }
  if (!j.is_array() && !j.is_object())
    FieldFail(std::string("expected an ease name or a curve, got ") + JsonTypeName(j));
  FieldTraits<AnimationCurve>::Read(out.curve, j, ctx);
  // Without this check an empty curve would quietly play as the default ease in EaseValue.
  if (out.curve.empty()) FieldFail("an easing curve needs at least one key");
}

}  // namespace eng
