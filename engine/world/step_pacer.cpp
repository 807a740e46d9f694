#include "engine/world/step_pacer.h"

#include <cmath>

namespace eng {

int StepPacer::Advance(double elapsed, int speed) {
  if (!(elapsed > 0.0)) return 0;  // also NaN
  // A display at a multiple of the step jitters around it; snapping keeps one step per vsync
  // instead of an occasional 0-then-2 stutter.
  constexpr double kSnap = 0.002;
  const double whole = std::round(elapsed / kStep);
  if (whole >= 1.0 && std::fabs(elapsed - whole * kStep) < kSnap) elapsed = whole * kStep;
  if (speed < 1) speed = 1;
  owed_ = std::fmin(owed_ + elapsed * speed, kMaxSteps * speed * kStep);
  // Slack for rounding: four 1/60 steps must fit in 1/15 s.
  const int steps = int((owed_ + 1e-9) / kStep);
  owed_ = std::fmax(owed_ - steps * kStep, 0.0);
  return steps;
}

}  // namespace eng
