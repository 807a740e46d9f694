// Start-up cost of the procedural art: everything registered from nothing (textures only sized:
// they are painted when first drawn), the parts on their own, painting every texture, and a
// repeated registration (which keeps what is already there).
#include <benchmark/benchmark.h>

#include "engine/resources/asset.h"
#include "game/art/art.h"
#include "game/art/figure_models.h"
#include "game/art/fruit_models.h"
#include "game/art/prop_models.h"
#include "game/art/textures.h"

// Each benchmark works on the one shared asset registry, so its figure depends on what the
// registry holds when an iteration starts. Those that measure building from nothing call Clear
// inside the timed loop, so the cost of emptying the registry counts in their time as well.
// BM_RegisterArtAgain instead leaves the registry full between iterations.
static void BM_RegisterArtFromNothing(benchmark::State& state) {
  for (auto _ : state) {
    eng::AssetRegistry::Clear();
    RegisterArt();
  }
}
BENCHMARK(BM_RegisterArtFromNothing)->Unit(benchmark::kMillisecond);

static void BM_RegisterArtAgain(benchmark::State& state) {
  // This untimed call fills the registry first, so that even the first iteration is a repeat,
  // whichever benchmark ran before.
  RegisterArt();
  for (auto _ : state) RegisterArt();
}
BENCHMARK(BM_RegisterArtAgain)->Unit(benchmark::kMillisecond);

static void BM_ArtTextures(benchmark::State& state) {  // sized, not painted
  for (auto _ : state) {
    eng::AssetRegistry::Clear();
    art::RegisterTextures();
  }
}
BENCHMARK(BM_ArtTextures)->Unit(benchmark::kMillisecond);

static void BM_PaintArtTextures(benchmark::State& state) {
  for (auto _ : state) {
    eng::AssetRegistry::Clear();
    art::RegisterTextures();
    // Asking for the pixels is what makes a texture paint itself, and DoNotOptimize keeps the call
    // from being dropped. The Clear above gives each iteration unpainted textures again. Find's
    // result is dereferenced directly, so a path listed here must be one that RegisterTextures
    // adds.
    for (int i = 0; i < art::kCupDesignCount; ++i)
      benchmark::DoNotOptimize(
          eng::AssetRegistry::Find<eng::Texture>("Bardaklar/CupTextures/" + std::to_string(i))
              ->pixels());
    for (const char* path :
         {"Art/Icons/Star", "Art/Icons/Heart", "Art/Icons/Coin", "Art/Icons/Drop", "Art/Icons/Leaf",
          "Art/Icons/Plus", "Art/Icons/Check", "Art/Icons/Cup", "Art/Textures/Stripes",
          "Art/Textures/Hazard", "Art/Textures/Dots", "Art/Textures/Checks", "Art/Textures/Sky",
          "Art/Textures/Glow"})
      benchmark::DoNotOptimize(eng::AssetRegistry::Find<eng::Texture>(path)->pixels());
  }
}
BENCHMARK(BM_PaintArtTextures)->Unit(benchmark::kMillisecond);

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
