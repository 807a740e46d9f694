#include "engine/time/time.h"

#include "engine/world/world.h"

namespace eng {

float Time::delta_time() {
  const Clock& c = World::Current().clock();
  return c.in_fixed_step ? c.fixed_delta_time : c.delta_time;
}
float Time::fixed_delta_time() { return World::Current().clock().fixed_delta_time; }
void Time::set_fixed_delta_time(float dt) {
  if (dt > 0.f) World::Current().clock().fixed_delta_time = dt;
}
double Time::time() { return World::Current().clock().time; }
int64_t Time::frame_count() { return World::Current().clock().frame_count; }
int Time::target_frame_rate() { return World::Current().clock().target_frame_rate; }
void Time::set_target_frame_rate(int fps) { World::Current().clock().target_frame_rate = fps; }

}  // namespace eng
