// Start-up cost of the runner's synthesised sounds: all 28 rendered and registered, and the
// longest one (the running music) alone.
#include <benchmark/benchmark.h>

#include "engine/resources/asset.h"
#include "game/art/runner_sounds.h"

static void BM_RegisterRunnerSounds(benchmark::State& state) {
  for (auto _ : state) {
    eng::AssetRegistry::Clear();
    RegisterRunnerSounds();
  }
}
BENCHMARK(BM_RegisterRunnerSounds)->Unit(benchmark::kMillisecond);

static void BM_RunnerMusicLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(art::BuildRunnerSound(11));
}
BENCHMARK(BM_RunnerMusicLoop)->Unit(benchmark::kMillisecond);
