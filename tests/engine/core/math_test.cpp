// Maths conventions the game relies on: euler order and read-back, clamped lerp, move and rotate
// towards, look rotation, position equality.
#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace eng {
namespace {

using namespace math;

// Uses EXPECT rather than ASSERT, so one failing component doesn't hide the other two. The default
// tolerance absorbs trigonometric round-off.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerReadsBackWhatWasWrittenWithinNinetyDegreesOnX) {
  const Vec3 cases[] = {{0, 0, 0},      {30, 0, 0},   {0, 45, 0},      {0, 0, 60},
                        {-30, 200, 10}, {89, 10, 20}, {-89, 350, 300}, {10, -90, 180}};
  for (const Vec3& e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    Vec3 back = EulerAngles(Euler(e));
    auto wrap = [](float d) { return Repeat(d, 360.f); };
    // Different angle triples can describe one rotation, so the whole rotations are compared and
    // only x is checked on its own.
    Quat a = Euler(e), b = Euler(back);
    EXPECT_LT(Angle(a, b), 0.05f);
    // Wrapping puts both sides in one range: an x written as -30 becomes 330, which is also how it
    // must read back.
    EXPECT_NEAR(wrap(back.x), wrap(e.x), 0.05f);
    for (float c : {back.x, back.y, back.z}) {
      EXPECT_GE(c, 0.f);
      EXPECT_LT(c, 360.f);
    }
  }
}

TEST(Math, EulerAppliesZThenXThenY) {
  // z first turns +x to +y; x then tips +y to +z; y then turns +z to +x.
  Vec3 v = Euler(90, 90, 90) * Vec3(1, 0, 0);
  ExpectNear(v, Vec3(1, 0, 0));
  ExpectNear(Euler(0, 90, 0) * Vec3(0, 0, 1), Vec3(1, 0, 0));  // left-handed, y up: +z → +x
  ExpectNear(Euler(90, 0, 0) * Vec3(0, 0, 1), Vec3(0, -1, 0));
}

TEST(Math, LerpClampsAndMoveTowardsNeverOvershoots) {
  // Unclamped, a fraction of 1.5 would give 5 and a fraction of -1 would give 0.
  EXPECT_FLOAT_EQ(Lerp(2.f, 4.f, 1.5f), 4.f);
  EXPECT_FLOAT_EQ(Lerp(2.f, 4.f, -1.f), 2.f);
  ExpectNear(Lerp(Vec3(0), Vec3(10, 0, 0), 0.25f), Vec3(2.5f, 0, 0));
  ExpectNear(MoveTowards(Vec3(0), Vec3(1, 0, 0), 5.f), Vec3(1, 0, 0));
  ExpectNear(MoveTowards(Vec3(0), Vec3(10, 0, 0), 3.f), Vec3(3, 0, 0));
  // A plain fmod would keep the sign and give -1.
  EXPECT_FLOAT_EQ(Repeat(-1.f, 30.f), 29.f);
  EXPECT_FLOAT_EQ(Clamp01(7.f), 1.f);
}

TEST(Math, RotateTowardsTurnsByAtMostTheGivenAngle) {
  // The vector overload takes its limit in radians: half of the right angle between the inputs
  // lands on the diagonal.
  Vec3 r = RotateTowards(Vec3(0, 0, 1), Vec3(1, 0, 0), kPi / 4, 0.f);
  ExpectNear(r, glm::normalize(Vec3(1, 0, 1)));
  ExpectNear(RotateTowards(Vec3(0, 0, 1), Vec3(1, 0, 0), 10.f, 0.f), Vec3(1, 0, 0));
  // Opposite vectors define no unique turning plane, so any result perpendicular to the start
  // passes.
  Vec3 opposite = RotateTowards(Vec3(0, 0, 1), Vec3(0, 0, -1), kPi / 2, 0.f);
  EXPECT_NEAR(glm::dot(opposite, Vec3(0, 0, 1)), 0.f, 1e-4f);
  // The quaternion overload takes degrees, unlike the vector one. Quat lists w first, so this
  // start is the identity.
  Quat q = RotateTowards(Quat(1, 0, 0, 0), Euler(0, 90, 0), 30.f);
  EXPECT_NEAR(Angle(Quat(1, 0, 0, 0), q), 30.f, 0.05f);
}

TEST(Math, LookRotationFacesForwardWithUpKept) {
  Quat q = LookRotation(Vec3(1, 0, 1), Vec3(0, 1, 0));
  ExpectNear(Forward(q), glm::normalize(Vec3(1, 0, 1)));
  ExpectNear(Up(q), Vec3(0, 1, 0));
  ExpectNear(Forward(LookRotation(Vec3(0, 1, 0))), Vec3(0, 1, 0));  // straight up still works
}

TEST(Math, PositionsAreEqualBelowSquaredDistanceOfOneTenBillionth) {
  // The offsets square to about 2.5e-11 and 4e-10, either side of the 1e-10 limit. Both exceed the
  // float spacing near 4.2, about 5e-7, so neither is rounded away.
  EXPECT_TRUE(Approximately(Vec3(0, 0, 4.2f), Vec3(0, 0, 4.2f + 5e-6f)));
  EXPECT_FALSE(Approximately(Vec3(0, 0, 4.2f), Vec3(0, 0, 4.2f + 2e-5f)));
  EXPECT_TRUE(Approximately(Color(1, 0, 0, 1), Color(1, 0, 0, 1)));
  EXPECT_FALSE(Approximately(Color(1, 0, 0, 1), Color(1, 0, 0, 0.99f)));
}

}  // namespace
}  // namespace eng
