// Start-up cost of the procedural art: everything painted and built from nothing, the parts
// on their own, and a repeated registration (which keeps what is already there).
#include <benchmark/benchmark.h>

#include "engine/resources/asset.h"
#include "game/art/art.h"
#include "game/art/figure_models.h"
#include "game/art/fruit_models.h"
#include "game/art/prop_models.h"
#include "game/art/textures.h"

static void BM_RegisterArtFromNothing(benchmark::State& state) {
  for (auto _ : state) {
    eng::AssetRegistry::Clear();
    RegisterArt();
  }
}
BENCHMARK(BM_RegisterArtFromNothing)->Unit(benchmark::kMillisecond);

static void BM_RegisterArtAgain(benchmark::State& state) {
  RegisterArt();
  for (auto _ : state) RegisterArt();
}
BENCHMARK(BM_RegisterArtAgain)->Unit(benchmark::kMillisecond);

static void BM_ArtTextures(benchmark::State& state) {
  for (auto _ : state) {
    eng::AssetRegistry::Clear();
    art::RegisterTextures();
  }
}
BENCHMARK(BM_ArtTextures)->Unit(benchmark::kMillisecond);

static void BM_ArtFruitAndFigureMeshes(benchmark::State& state) {
  for (auto _ : state) {
    eng::AssetRegistry::Clear();
    art::RegisterFruitModels();
    art::RegisterFigureModels();
  }
}
BENCHMARK(BM_ArtFruitAndFigureMeshes)->Unit(benchmark::kMillisecond);

static void BM_ArtPropMeshes(benchmark::State& state) {
  for (auto _ : state) {
    eng::AssetRegistry::Clear();
    art::RegisterPropModels();
  }
}
BENCHMARK(BM_ArtPropMeshes)->Unit(benchmark::kMillisecond);
