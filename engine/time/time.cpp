/*
 * Gives the game static access to the Clock in Ctx(), read afresh on each call, so the context
 * needs a clock first.
 */
#include "engine/time/time.h"

#include "engine/core/context.h"

namespace eng {

float Time::delta_time() {
  const Clock& c = *Ctx().clock;
  return c.in_fixed_step ? c.fixed_delta_time : c.delta_time;
}
float Time::fixed_delta_time() { return Ctx().clock->fixed_delta_time; }
void Time::set_fixed_delta_time(float dt) {
  // Zero, negative and NaN steps are ignored and the old step stays.
  if (dt > 0.f) Ctx().clock->fixed_delta_time = dt;
}
double Time::time() { return Ctx().clock->time; }
int64_t Time::frame_count() { return Ctx().clock->frame_count; }
int Time::target_frame_rate() { return Ctx().clock->target_frame_rate; }
void Time::set_target_frame_rate(int fps) { Ctx().clock->target_frame_rate = fps; }

}  // namespace eng
