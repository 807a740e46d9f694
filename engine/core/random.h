// The one seeded random source of the game. Our own generator and mappings, so a seed gives the
// same run on the desktop and in the browser (standard library distributions differ between them).
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace eng {

class Random {
 public:
  static void Seed(uint64_t seed);
  // [min, max): the upper bound is never returned; max <= min gives min.
  static int Range(int min, int max);
  // [min, max]: both bounds can be returned.
  static float Range(float min, float max);
  // [0, 1], 1 included.
  static float Value();
  static glm::vec3 InsideUnitSphere();
  static uint32_t NextU32();
  // The generator's whole state, so a replay can resume a run's numbers where they stood.
  static uint64_t State();
  static void SetState(uint64_t state);
};

}  // namespace eng
