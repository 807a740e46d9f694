// Trigger detection on the fixed crowd-through-a-road scene: 200 static trigger boxes and 300
// kinematic capsules, built through the engine and moved every step by transform writes. Times
// PhysicsWorld::Step alone (and with delivery) after one warm-up lap, over ten laps of 2,100
// steps, and reports events and pairs per step to compare with the scene's reference counts
// (12.090 enters and exits, 117.76 pairs per step).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"

namespace eng {
namespace {

// Boxes stand every 2 units from z = 1 to z = 399, and a lap of 2,100 steps of 0.2 carries the
// crowd's centre from z = -10 to 409.8. The crowd reaches about 6 units around its centre, so it
// is clear of the road at both ends and the jump back to the start crosses no box.
constexpr int kBoxes = 200;
constexpr int kCapsules = 300;
constexpr int kLap = 2100;
constexpr int kLaps = 10;
constexpr float kStep = 0.02f;

class TriggerRoad {
 public:
  TriggerRoad() {
    Scene* scene = world_.scenes().CreateEmpty("Road");
    const Vec3 halves[3] = {Vec3(3, 1.5f, 0.5f), Vec3(1, 1, 1), Vec3(2, 1.25f, 0.75f)};
    for (int i = 0; i < kBoxes; ++i) {
      const Vec3 half = halves[i % 3];
      // The fractional part of i times the golden ratio spreads x over -4 to 4 without a random
      // generator: i = 1 gives 0.618, so x is about 0.94.
      double golden = 0.6180339887498949 * i;
      float x = float(-4.0 + 8.0 * (golden - std::floor(golden)));
      GameObject* go = scene->CreateObject("Box");
      go->transform()->set_position(Vec3(x, half.y, float(2 * i + 1)));
      auto* box = go->AddComponent<BoxCollider>();
      box->set_size(half * 2.f);
      box->set_is_trigger(true);
    }
    for (int k = 0; k < kCapsules; ++k) {
      // The square root keeps the density even over a disc of radius 6: k = 0 lies about 0.24 from
      // the centre and k = 299 about 5.99. The 0.7 below is half the capsule height, which puts
      // the feet at y = 0.
      double r = 6.0 * std::sqrt((k + 0.5) / kCapsules);
      double theta = 2.399963229728653 * k;
      offsets_.push_back(Vec3(float(r * std::cos(theta)), 0.7f, float(r * std::sin(theta))));
      GameObject* go = scene->CreateObject("Figure");
      auto* capsule = go->AddComponent<CapsuleCollider>();
      capsule->set_radius(0.3f);
      capsule->set_height(1.4f);
      capsule->set_direction(1);
      go->AddComponent<Rigidbody>()->set_is_kinematic(true);
      figures_.push_back(go->transform());
    }
  }

  PhysicsWorld& physics() { return world_.physics(); }

  // The crowd's pose at step n.
  void Place(int n) {
    // Worked out from n rather than added up, so every lap repeats exactly the same poses with no
    // drift.
    float z = float(-10.0 + 0.2 * (n % kLap));
    for (int k = 0; k < kCapsules; ++k)
      figures_[size_t(k)]->set_position(offsets_[size_t(k)] + Vec3(0, 0, z));
  }

 private:
  World world_;
  // Entry k here belongs to entry k of figures_, whose transforms are owned by world_.
  std::vector<Vec3> offsets_;
  std::vector<Transform*> figures_;
};

// The warm-up leaves n at kLap, which is the first pose again, so the timed steps carry on without
// a break. It delivers events or not just as the timed loop does.
void RunTriggerRoad(benchmark::State& state, bool deliver) {
  TriggerRoad road;
  PhysicsWorld& physics = road.physics();
  int n = 0;
  for (; n < kLap; ++n) {
    road.Place(n);
    physics.Step(kStep);
    if (deliver) physics.DeliverEvents();
  }
  std::vector<double> seconds;
  seconds.reserve(kLap * kLaps);
  double enters = 0, exits = 0, pairs = 0, shapes = 0;
  for (auto _ : state) {
    // Moving the figures stays outside the clock; only the step and, if asked for, the delivery
    // are measured.
    road.Place(n++);
    auto start = std::chrono::steady_clock::now();
    physics.Step(kStep);
    if (deliver) physics.DeliverEvents();
    auto end = std::chrono::steady_clock::now();
    double s = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
    const PhysicsStepStats& stats = physics.last_step_stats();
    enters += stats.enters;
    exits += stats.exits;
    pairs += stats.pairs;
    shapes += stats.shapes_updated;
  }
  const double steps = double(seconds.size());
  // Only partly sorts, and reorders the samples, which is fine once their order no longer matters.
  // With 21,000 samples the median is taken at index 10,500, the upper of the two middle ones.
  std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
  state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
  state.counters["enters_per_step"] = enters / steps;
  state.counters["exits_per_step"] = exits / steps;
  state.counters["pairs_per_step"] = pairs / steps;
  state.counters["shapes_made_per_step"] = shapes / steps;
}

void BM_TriggerRoadStep(benchmark::State& state) { RunTriggerRoad(state, false); }
void BM_TriggerRoadStepAndDeliver(benchmark::State& state) { RunTriggerRoad(state, true); }

// Manual time makes the library use the seconds passed to SetIterationTime. The fixed count covers
// whole laps, so the per-step averages weigh each pose equally; a partial lap would skew them
// against the reference counts.
BENCHMARK(BM_TriggerRoadStep)
    ->UseManualTime()
    ->Iterations(kLap* kLaps)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerRoadStepAndDeliver)
    ->UseManualTime()
    ->Iterations(kLap* kLaps)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng
