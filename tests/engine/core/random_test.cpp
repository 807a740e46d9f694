// The seeded random source: ranges, reachability of the bounds, repeatability.
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace eng {
namespace {

TEST(Random, IntRangeExcludesItsUpperBoundAndReachesTheLower) {
  Random::Seed(3);
  bool seen[2] = {false, false};
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 2);
    // These must be ASSERTs: v indexes seen below, and a value outside 0 and 1 would write past
    // the array.
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 2);
    seen[v] = true;
    int e = Random::Range(5, 13);
    ASSERT_GE(e, 5);
    ASSERT_LT(e, 13);
  }
  EXPECT_TRUE(seen[0] && seen[1]);
  // An empty range gives back its lower bound.
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(-3, -2), -3);
}

TEST(Random, FloatRangeAndValueStayInsideBothBounds) {
  Random::Seed(9);
  for (int i = 0; i < 5000; ++i) {
    float f = Random::Range(2.f, 6.f);
    ASSERT_GE(f, 2.f);
    // Unlike the integer overload, the float one may return its upper bound.
    ASSERT_LE(f, 6.f);
    float v = Random::Value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    // The slack covers rounding in the length.
    ASSERT_LE(glm::length(Random::InsideUnitSphere()), 1.f + 1e-6f);
  }
}

TEST(Random, SameSeedGivesTheSameSequence) {
  Random::Seed(42);
  int a[5];
  for (int& v : a) v = Random::Range(0, 1000000);
  // Seeding again must restart the sequence from its beginning, so the draws are compared in their
  // original order.
  Random::Seed(42);
  for (int v : a) EXPECT_EQ(Random::Range(0, 1000000), v);
}

}  // namespace
}  // namespace eng
