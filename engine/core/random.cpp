/*
 * One global 64-bit state drives every number here: each draw advances it once, and the ranges are
 * mapped from those 32-bit draws. The same seed and the same sequence of calls therefore repeat
 * the same results.
 */
#include "engine/core/random.h"

#include <glm/geometric.hpp>

namespace eng {
namespace {
// PCG32 (O'Neill): small, fast, good enough statistically for a game.
uint64_t g_state = 0x853c49e6748fea9bULL;
const uint64_t kIncrement = 0xda3e39cb94b95bdbULL;
}  // namespace

void Random::Seed(uint64_t seed) {
  g_state = 0;
  NextU32();
  g_state += seed;
  NextU32();
}

uint64_t Random::State() { return g_state; }
void Random::SetState(uint64_t state) { g_state = state; }

uint32_t Random::NextU32() {
  uint64_t old = g_state;
  g_state = old * 6364136223846793005ULL + kIncrement;
  uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = uint32_t(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  // Scales the draw by span and keeps the high 32 bits: with span 10, a draw of 2^31 gives 5 and
  // the largest draw gives 9.
  return int(int64_t(min) + int64_t((uint64_t(NextU32()) * span) >> 32));
}

float Random::Value() { return float(double(NextU32()) / 4294967295.0); }

float Random::Range(float min, float max) {
  float v = min + (max - min) * Value();
  return v;
}

glm::vec3 Random::InsideUnitSphere() {
  // Points are drawn in the enclosing cube until one falls inside the sphere, which keeps them
  // uniform but uses a varying number of draws.
  for (;;) {
    glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

}  // namespace eng
