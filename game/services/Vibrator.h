// Vibrator: short vibrations of the phone, static. The vibrator service is obtained once, on
// first use; requests pass through the engine's vibration service, which keeps a caller asking
// every frame from flooding the device.
#pragma once

#include <cstdint>

class Vibrator {
 public:
  Vibrator() = delete;
  static void Vibrate(int64_t milliseconds);
  // Sees every request (an event trace); null in play.
  static inline void (*observer)(int64_t milliseconds) = nullptr;
};
