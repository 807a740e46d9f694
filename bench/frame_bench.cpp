// One headless frame of an empty scene: the fixed cost of the frame loop.
#include <benchmark/benchmark.h>

#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"

static void BM_EmptySceneFrame(benchmark::State& state) {
  eng::World world;
  world.scenes().CreateEmpty("Empty");
  for (auto _ : state) world.Frame(1.f / 60);
}
BENCHMARK(BM_EmptySceneFrame);

// A scene of 1,000 objects with one component each that does nothing in Update.
static void BM_ThousandIdleComponentsFrame(benchmark::State& state) {
  struct Idle : eng::Component {
    int n = 0;
    void Update() override { ++n; }
  };
  eng::World world;
  eng::Scene* scene = world.scenes().CreateEmpty("Idle");
  for (int i = 0; i < 1000; ++i) scene->CreateObject("o")->AddComponent<Idle>();
  for (auto _ : state) world.Frame(1.f / 60);
}
BENCHMARK(BM_ThousandIdleComponentsFrame);
