// Alignment as fractions of a rectangle, for placing text and layout children.
#include "engine/core/alignment.h"

namespace eng {

float HorizontalFraction(Alignment a) {
  switch (int(a) % 3) {
    case 0:
      return 0.f;
    case 1:
      return 0.5f;
    default:
      return 1.f;
  }
}

float VerticalFraction(Alignment a) {
  switch (int(a) / 3) {
    case 0:
      return 1.f;
    case 1:
      return 0.5f;
    default:
      return 0.f;
  }
}

}  // namespace eng
