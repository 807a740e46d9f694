// Time: the frame clock the game reads. Per frame: delta_time and time (at the frame's start);
// frame_count grows by one every frame, headless runs included.
#pragma once

#include <cstdint>

namespace eng {

struct Clock {
  float delta_time = 0.f;
  float fixed_delta_time = 0.02f;
  double time = 0.0;
  int64_t frame_count = 0;
  int target_frame_rate = -1;
  // Longest frame time that fixed steps catch up on; beyond it simulation time is dropped.
  float maximum_delta_time = 1.f / 3.f;
  double fixed_accumulator = 0.0;
  bool in_fixed_step = false;
};

class Time {
 public:
  // Inside FixedUpdate this is the fixed step, as per-step code expects.
  static float delta_time();
  static float fixed_delta_time();
  static void set_fixed_delta_time(float dt);
  static double time();
  static int64_t frame_count();
  static int target_frame_rate();
  static void set_target_frame_rate(int fps);
};

}  // namespace eng
