// Tween runner cost per frame: many long position tweens (beside a plain loop writing the same
// positions, the floor they are measured against), and the fight's look-at storm (a new 1 s
// look-at per figure per frame, about 60 live per figure).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/world/world.h"

namespace eng {
namespace {

constexpr float kFrame = 1.f / 60.f;

// 50,000 root objects, each with one live position tween; one runner update per iteration.
void BM_PositionTweens(benchmark::State& state) {
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) {
    Transform* t = scene->CreateObject("Cup")->transform();
    t->set_position(Vec3(float(i % 100), 0.f, float(i / 100)));
    // Long enough to stay live for the whole run.
    Tweens::Move(t, Vec3(float(i % 100), 5.f, float(i / 100) + 10.f), 1e6f);
  }
  world.tweens().Update(kFrame);  // first update: starts read
  for (auto _ : state) world.tweens().Update(kFrame);
  state.counters["live"] = double(world.tweens().live_count());
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PositionTweens)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The floor for BM_PositionTweens: the same objects and positions written by a plain loop that
// already holds the transforms and the start and end points, so the two rates compare directly.
void BM_PositionLoop(benchmark::State& state) {
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  const int n = int(state.range(0));
  struct Move {
    Transform* target;
    Vec3 from, to;
  };
  std::vector<Move> moves;
  moves.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    Transform* t = scene->CreateObject("Cup")->transform();
    t->set_position(Vec3(float(i % 100), 0.f, float(i / 100)));
    moves.push_back({t, t->position(), Vec3(float(i % 100), 5.f, float(i / 100) + 10.f)});
  }
  const float duration = 1e6f;
  float elapsed = kFrame;
  for (auto _ : state) {
    elapsed += kFrame;
    const float time = elapsed / duration;
    const float p = time * (2.f - time);  // OutQuad, the tweens' default
    for (const Move& m : moves) m.target->set_position(m.from + (m.to - m.from) * p);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PositionLoop)->Arg(50000)->Unit(benchmark::kMicrosecond);

// 250 figures each start a 1 s look-at toward a moving enemy every frame, then the runner updates.
void BM_LookAtEveryFrame(benchmark::State& state) {
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  const int figures = int(state.range(0));
  std::vector<Transform*> crowd;
  for (int i = 0; i < figures; ++i) {
    Transform* t = scene->CreateObject("Figure")->transform();
    t->set_position(Vec3(float(i % 16), 0.f, float(i / 16)));
    crowd.push_back(t);
  }
  int frame = 0;
  auto step = [&] {
    Vec3 enemy(8.f + 4.f * float(frame % 7), 0.f, 30.f - float(frame % 11));
    for (Transform* t : crowd) Tweens::LookAt(t, enemy, 1.f);
    world.tweens().Update(kFrame);
    ++frame;
  };
  for (int i = 0; i < 120; ++i) step();  // reach the steady state, about 60 per figure
  for (auto _ : state) step();
  state.counters["live"] = double(world.tweens().live_count());
}
BENCHMARK(BM_LookAtEveryFrame)->Arg(250)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng
