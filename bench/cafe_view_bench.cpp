// The café view drawn on the headless context (Mesa llvmpipe; run with LP_NUM_THREADS=2 for the
// reference figures) at 1080x1920: "Beach" from a fresh store with 16 cups on the shelves, the bot
// walking the barista between the counter and the tables. Only the drawing is timed (Render and
// glFinish); the game frame between two drawings is not. cpu_ms is the CPU time of every thread per
// frame, the rasteriser's included.
//
//   LP_NUM_THREADS=2 taskset -c 12,13 build/release/beachblend-bench
//       --benchmark_filter=BM_CafeView
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/gpu/gl/gl_api.h"
#include "engine/gpu/scene_renderer.h"
#include "engine/platform/headless_gl.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/autoplay/CafeVisit.h"
#include "game/core/SavedProgress.h"
#include "support/fresh_game.h"

namespace eng {
namespace {

constexpr float kDt = 1.f / 60.f;
// The barista is on its way to the counter by then, and the queue has begun to move.
constexpr int kSettleFrames = 150;

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void BM_CafeView(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  std::string error;
  static const bool font = LoadDefaultFont(&error);
  if (!font) {
    state.SkipWithError(("no font: " + error).c_str());
    return;
  }
  static std::unique_ptr<HeadlessGl> gl;
  if (!gl) gl = HeadlessGl::Create(width, height, &error);
  if (!gl || !gl->Resize(width, height)) {
    state.SkipWithError(("no headless GL context: " + error).c_str());
    return;
  }
  gl->Bind();
  Screen::SetSize(width, height);
  {
    FreshGame game(3, /*drawn=*/true);
    World& world = game.world();
    // Cups on the shelves, so that the barista has somewhere to walk.
    SavedProgress::WriteIntList(SavedProgress::kRaftakiler, {8, 8, 0, 0});
    if (!world.scenes().Has("Beach") || !world.scenes().LoadSceneNow("Beach")) {
      state.SkipWithError("no \"Beach\" scene");
      return;
    }
    CafeVisit bot;
    for (int i = 0; i < kSettleFrames; ++i) {
      bot.Step(world);
      world.Frame(kDt);
    }
    SceneRenderer renderer;
    if (!renderer.Init(&error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    renderer.Render(*world.scenes().active(), width, height);
    gl::Finish();
    std::vector<double> times;
    double cpu = 0.0;
    for (auto _ : state) {
      bot.Step(world);
      world.Frame(kDt);
      auto t0 = std::chrono::steady_clock::now();
      double c0 = ProcessCpuSeconds();
      renderer.Render(*world.scenes().active(), width, height);
      gl::Finish();
      cpu += ProcessCpuSeconds() - c0;
      times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      state.SetIterationTime(times.back());
    }
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0.0 : times[times.size() / 2];
    RenderStats s = renderer.stats();
    state.counters["ms_median"] = median * 1e3;
    state.counters["fps"] = median > 0.0 ? 1.0 / median : 0.0;
    state.counters["cpu_ms"] = times.empty() ? 0.0 : cpu / double(times.size()) * 1e3;
    state.counters["draw_calls"] = s.draw_calls;
    state.counters["triangles"] = double(s.triangles);
  }
  RenderSettings::Reset();
  Screen::SetSize(1080, 1920);
}

BENCHMARK(BM_CafeView)
    ->ArgNames({"w", "h"})
    ->Args({1080, 1920})
    ->Iterations(120)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng
