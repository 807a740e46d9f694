// Alignment as fractions of a rectangle: columns left to right, rows top to bottom.
#include "engine/core/alignment.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Alignment, FractionsFollowColumnAndRow) {
  struct Case {
    Alignment a;
    float h;
    float v;
  };
  const Case cases[] = {
      {Alignment::kUpperLeft, 0.f, 1.f},      {Alignment::kUpperCenter, 0.5f, 1.f},
      {Alignment::kUpperRight, 1.f, 1.f},     {Alignment::kMiddleLeft, 0.f, 0.5f},
      {Alignment::kMiddleCenter, 0.5f, 0.5f}, {Alignment::kMiddleRight, 1.f, 0.5f},
      {Alignment::kLowerLeft, 0.f, 0.f},      {Alignment::kLowerCenter, 0.5f, 0.f},
      {Alignment::kLowerRight, 1.f, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.a));
    EXPECT_EQ(HorizontalFraction(c.a), c.h);
    EXPECT_EQ(VerticalFraction(c.a), c.v);
  }
}

}  // namespace
}  // namespace eng
