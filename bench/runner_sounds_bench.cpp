// The runner's synthesised sounds: registering all 28 (deferred: start-up pays only for their
// lengths), rendering all 28 (what a device run pays over the sounds' first plays), and the
// longest one (the running music) alone, the largest pause one first play can cause.
#include <benchmark/benchmark.h>

#include "engine/resources/asset.h"
#include "game/art/runner_sounds.h"

static void BM_RegisterRunnerSounds(benchmark::State& state) {
  for (auto _ : state) {
    eng::AssetRegistry::Clear();
    RegisterRunnerSounds();
  }
}
BENCHMARK(BM_RegisterRunnerSounds)->Unit(benchmark::kMicrosecond);

static void BM_RenderRunnerSounds(benchmark::State& state) {
  for (auto _ : state)
    for (int i = 0; i < art::kRunnerSoundCount; ++i)
      benchmark::DoNotOptimize(art::BuildRunnerSound(i));
}
BENCHMARK(BM_RenderRunnerSounds)->Unit(benchmark::kMillisecond);

static void BM_RunnerMusicLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(art::BuildRunnerSound(11));
}
BENCHMARK(BM_RunnerMusicLoop)->Unit(benchmark::kMillisecond);
