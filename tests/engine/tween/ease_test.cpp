// Easing curves: ends, shapes, keyframe curves and names in scene data.
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/world/world.h"

namespace eng {
namespace {

// Checks easing first as numbers and then as scene data. The numeric tests walk the eases by
// index, which relies on enum values running from 0 to kEaseCount - 1, and compare EaseValue at
// the ends, between related eases and at chosen points. The data tests register a component with
// an Ease and an Easing field, load it from small JSON scenes, and check that names and key lists
// are accepted and that bad input gives one error.
Ease EaseAt(int i) { return Ease(i); }

TEST(Easing, EveryEaseStartsAtZeroEndsAtOneAndIsContinuousThere) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = EaseAt(i);
    SCOPED_TRACE(std::string(EaseName(e)));
    EXPECT_EQ(EaseValue(e, 0.f), 0.f);
    EXPECT_EQ(EaseValue(e, 1.f), 1.f);
    // Times outside 0 to 1 give the exact end values, even for eases that overshoot in between.
    EXPECT_EQ(EaseValue(e, -0.5f), 0.f);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.f);
    // Just inside the ends the value must still be close to them, which catches a jump between an
    // end handled apart and the formula next to it.
    EXPECT_NEAR(EaseValue(e, 1e-6f), 0.f, 0.01f);
    EXPECT_NEAR(EaseValue(e, 1.f - 1e-6f), 1.f, 0.01f);
  }
}

// Out is In played backwards, and InOut is In then Out at double speed: a wrong sign, offset or
// constant in one of the three breaks one of these.
TEST(Easing, OutMirrorsInAndInOutJoinsThem) {
  struct Family {
    Ease in, out, in_out;
    bool in_out_composes;  // Back and Elastic use their own InOut parameters
  };
  const Family families[] = {
      {Ease::kInSine, Ease::kOutSine, Ease::kInOutSine, true},
      {Ease::kInQuad, Ease::kOutQuad, Ease::kInOutQuad, true},
      {Ease::kInCubic, Ease::kOutCubic, Ease::kInOutCubic, true},
      {Ease::kInQuart, Ease::kOutQuart, Ease::kInOutQuart, true},
      {Ease::kInQuint, Ease::kOutQuint, Ease::kInOutQuint, true},
      {Ease::kInExpo, Ease::kOutExpo, Ease::kInOutExpo, true},
      {Ease::kInCirc, Ease::kOutCirc, Ease::kInOutCirc, true},
      {Ease::kInBounce, Ease::kOutBounce, Ease::kInOutBounce, true},
      {Ease::kInBack, Ease::kOutBack, Ease::kInOutBack, false},
      {Ease::kInElastic, Ease::kOutElastic, Ease::kInOutElastic, false},
      {Ease::kInFlash, Ease::kOutFlash, Ease::kInOutFlash, false},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(std::string(EaseName(f.in)));
    for (int k = 1; k < 40; ++k) {
      float t = float(k) / 40.f;
      // For OutQuad at t = 0.25 the mirror is 1 - 0.75 * 0.75 = 0.4375.
      EXPECT_NEAR(EaseValue(f.out, t), 1.f - EaseValue(f.in, 1.f - t), 1e-4f) << "t=" << t;
      if (!f.in_out_composes) continue;
      // Each half squeezes one full ease into half the time and half the height. InOutCubic at
      // 0.25 is half of InCubic at 0.5, so 0.0625; InOutQuad at 0.75 is 0.5 + 0.5 * 0.75 = 0.875.
      float joined = t < 0.5f ? 0.5f * EaseValue(f.in, 2.f * t)
                              : 0.5f + 0.5f * EaseValue(f.out, 2.f * t - 1.f);
      EXPECT_NEAR(EaseValue(f.in_out, t), joined, 1e-4f) << "t=" << t;
    }
  }
}

TEST(Easing, ShapesOfTheEasesTheGameUses) {
  EXPECT_FLOAT_EQ(EaseValue(Ease::kOutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::kInCubic, 0.5f), 0.125f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::kLinear, 0.3f), 0.3f);

  // OutBack overshoots by about 10% with its default overshoot, then settles on 1.
  float peak = 0.f, peak_t = 0.f;
  // Samples the curve in steps of 0.001. The strict comparison keeps the earliest time at which
  // the highest value is met.
  for (int k = 0; k <= 1000; ++k) {
    float t = float(k) / 1000.f;
    if (EaseValue(Ease::kOutBack, t) > peak) {
      peak = EaseValue(Ease::kOutBack, t);
      peak_t = t;
    }
  }
  EXPECT_NEAR(peak, 1.0998f, 1e-3f);
  EXPECT_GT(peak_t, 0.5f);
  EXPECT_LT(peak_t, 1.f);

  // InFlash, default three strokes: there by 1/3, back by 2/3, there again at the end.
  EXPECT_NEAR(EaseValue(Ease::kInFlash, 1.f / 3.f - 1e-5f), 1.f, 1e-3f);
  EXPECT_NEAR(EaseValue(Ease::kInFlash, 2.f / 3.f - 1e-5f), 0.f, 1e-3f);
  // A sixth is the middle of the first stroke, where a straight stroke would stand at 0.5, so an
  // accelerating one must be lower.
  EXPECT_LT(EaseValue(Ease::kInFlash, 1.f / 6.f), 1.f / 6.f * 3.f);  // accelerating stroke
  EXPECT_EQ(EaseValue(Ease::kInFlash, 1.f), 1.f);
  // An even stroke count is rounded up, so the flash still ends on the end value.
  EXPECT_NEAR(EaseValue(Ease::kFlash, 0.999f, 2.f, 0.f), 1.f, 0.01f);
  // With three strokes, 0.5 is the middle of the falling second stroke, hence 0.5. With two
  // strokes it would be the peak, at 1.
  EXPECT_NEAR(EaseValue(Ease::kFlash, 0.5f, 2.f, 0.f), 0.5f, 1e-4f);
}

TEST(Easing, KeyframeCurveIsStretchedOverTheTween) {
  AnimationCurve two_seconds = AnimationCurve::Linear(0.f, 0.f, 2.f, 1.f);
  // Halfway through the tween is second 1 of the two-second curve, where the line stands at 0.5.
  EXPECT_FLOAT_EQ(EaseValue(two_seconds, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(EaseValue(two_seconds, 1.f), 1.f);
  AnimationCurve overshoot({{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.2f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}});
  // The middle key lies above 1 and must come through unclamped.
  EXPECT_FLOAT_EQ(EaseValue(overshoot, 0.5f), 1.2f);
}

class EasedThing : public Component {
 public:
  Ease ease = Ease::kLinear;
  Easing easing;
};

struct EaseData : ::testing::Test {
  // Runs once before the first test of this suite, so the type is known to the scene loader before
  // Load needs it.
  static void SetUpTestSuite() {
    RegisterType<EasedThing>("EasedThing")
        .Field("ease", &EasedThing::ease)
        .Field("easing", &EasedThing::easing);
  }
  World world;
  // Both strings are pasted into the JSON as they are, so a name must bring its own quotes, and a
  // test can also pass a number, a bool or an array. Returns null when the scene does not load.
  EasedThing* Load(Scene& scene, const std::string& ease, const std::string& easing) {
    std::string json = R"({"objects": [{"name": "A", "components": [{"type": "EasedThing", )"
                       R"("ease": )" +
                       ease + R"(, "easing": )" + easing + "}]}]}";
    if (!LoadSceneJson(json, "eases.json", scene)) return nullptr;
    return scene.Find("A")->GetComponent<EasedThing>();
  }
};

TEST_F(EaseData, EveryNameRoundTrips) {
  for (int i = 0; i < kEaseCount; ++i) {
    std::optional<Ease> parsed = ParseEase(EaseName(EaseAt(i)));
    ASSERT_TRUE(parsed.has_value()) << EaseName(EaseAt(i));
    EXPECT_EQ(*parsed, EaseAt(i));
  }
  // Names are matched with their case.
  EXPECT_FALSE(ParseEase("outback").has_value());
}

TEST_F(EaseData, SceneDataNamesAnEaseOrGivesKeys) {
  // One scene per load, so Find("A") cannot meet the object of the other load.
  Scene a{"A"}, b{"B"};
  EasedThing* named = Load(a, R"("InFlash")", R"("OutBack")");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->ease, Ease::kInFlash);
  EXPECT_FALSE(named->easing.uses_curve());
  EXPECT_EQ(named->easing.ease, Ease::kOutBack);

  EasedThing* keyed = Load(b, R"("Linear")", R"({"keys": [[0, 0], [2, 1]]})");
  ASSERT_NE(keyed, nullptr);
  EXPECT_TRUE(keyed->easing.uses_curve());
  EXPECT_FLOAT_EQ(keyed->easing.Evaluate(0.5f), 0.5f);
}

TEST_F(EaseData, BadEaseIsOneErrorNamingIt) {
  struct Case {
    const char* ease;
    const char* easing;
    const char* expected;
  };
  const Case cases[] = {
      {R"("OutBak")", R"("Linear")", "OutBak"},
      {"3", R"("Linear")", "ease name"},
      {R"("Linear")", "true", "ease name or a curve"},
      {R"("Linear")", "[]", "at least one key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Scene scene{"Bad"};
    LogCapture logs;
    EXPECT_EQ(Load(scene, c.ease, c.easing), nullptr);
    // The two counts together say that there is exactly one error and that it holds the expected
    // text.
    EXPECT_EQ(logs.Count(LogLevel::kError), 1);
    EXPECT_EQ(logs.Count(LogLevel::kError, c.expected), 1);
  }
}

}  // namespace
}  // namespace eng
