// Device vibration: coalescing and the platform call.
#include "engine/services/vibration.h"

#include <limits>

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

void Vibration::PlatformVibrate(int64_t /*milliseconds*/) {
  // Desktop has no vibrator; the request is recorded in sent_. The browser build calls the page's
  // navigator.vibrate here (not wired yet).
}

}  // namespace eng
