// Device vibration: coalescing and the platform call.
#include "engine/services/vibration.h"

#include <limits>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
// Browsers without the vibration API (desktop Safari, most desktops) or that refuse it (no user
// gesture yet, a frame without permission) simply do not buzz.
EM_JS(void, beachblend_vibrate, (double ms), {
  try {
    if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function')
      navigator.vibrate(ms);
  } catch (e) {}
});
// clang-format on
#endif

namespace eng {

int64_t Vibration::requested_count_ = 0;
std::vector<int64_t> Vibration::sent_;
double Vibration::last_sent_at_ = -std::numeric_limits<double>::infinity();
double Vibration::last_end_ = -std::numeric_limits<double>::infinity();

void Vibration::Request(int64_t milliseconds, double now) {
  ++requested_count_;
  if (milliseconds <= 0) return;
  const double end = now + double(milliseconds) / 1000.0;
  // Inside the gap only a request that lasts clearly longer than what was sent goes through, so
  // a 100 ms hit right after a 1 ms buzz is still felt.
  if (now < last_sent_at_ + kMinGapSeconds && end < last_end_ + kMinGapSeconds) return;
  last_sent_at_ = now;
  last_end_ = end;
  sent_.push_back(milliseconds);
  PlatformVibrate(milliseconds);
}

void Vibration::Reset() {
  requested_count_ = 0;
  sent_.clear();
  last_sent_at_ = -std::numeric_limits<double>::infinity();
  last_end_ = -std::numeric_limits<double>::infinity();
}

void Vibration::PlatformVibrate(int64_t milliseconds) {
#ifdef __EMSCRIPTEN__
  beachblend_vibrate(double(milliseconds));
#else
  (void)milliseconds;  // desktop has no vibrator; the request is only recorded in sent_
#endif
}

}  // namespace eng
