// Vibrator: forwards to the engine's vibration service with the frame clock.
#include "game/services/Vibrator.h"

#include "engine/services/vibration.h"
#include "engine/time/time.h"
#include "game/services/GameSettings.h"

void Vibrator::Vibrate(int64_t milliseconds) {
  if (!GameSettings::Vibration()) return;
  if (observer) observer(milliseconds);
  eng::Vibration::Request(milliseconds, eng::Time::time());
}
