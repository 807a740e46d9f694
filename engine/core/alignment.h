// Alignment: where content sits inside a rectangle (UI text, layout children, world-space text).
// The values run row by row from the upper left, so the column is value % 3 and the row value / 3;
// scene data names them "upper_left" ... "lower_right" in that order.
#pragma once

#include <cstdint>

namespace eng {

enum class Alignment : uint8_t {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight
};

// 0 left, 0.5 centre, 1 right.
float HorizontalFraction(Alignment a);
// 0 bottom, 0.5 middle, 1 top.
float VerticalFraction(Alignment a);

}  // namespace eng
