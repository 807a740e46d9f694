// Device vibration. The browser build hands requests to navigator.vibrate where the browser has
// it; the desktop records them and does nothing else.
//
// Requests are coalesced so a caller asking every frame (1 ms while blending) cannot flood the
// device: a request within kMinGapSeconds of the last one sent is counted but not sent on,
// unless it ends at least that gap later than the vibration already sent.
// Threading: main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

class Vibration {
 public:
  static constexpr double kMinGapSeconds = 0.05;

  // `now` in seconds on any steady clock (the game passes unscaled time).
  static void Request(int64_t milliseconds, double now);

  static int64_t requested_count() { return requested_count_; }
  // Durations sent to the device, in order.
  static const std::vector<int64_t>& sent() { return sent_; }
  static void Reset();

 private:
  static void PlatformVibrate(int64_t milliseconds);
  static int64_t requested_count_;
  static std::vector<int64_t> sent_;
  static double last_sent_at_;
  static double last_end_;
};

}  // namespace eng
