// The game's costly views against the platform's baseline, on the headless context (Mesa
// llvmpipe; run with LP_NUM_THREADS=2 for the reference figures): 300 lit instanced cubes drawn
// through our renderer, then the busiest fight, the start screen and the blender of "Game Map" and
// the café, each at 1080x1920 and 540x960. Only the drawing is timed (Render and glFinish); the
// game frame between two drawings is not. x_baseline is a view's time per frame over the baseline's
// at the same size (the baseline is measured first, or on demand when a filter left it out); cpu_ms
// is the CPU time of every thread per frame, the rasteriser's included.
//
//   LP_NUM_THREADS=2 taskset -c 11,12 build/release/beachblend-bench
//       --benchmark_filter=BM_Render --benchmark_min_time=0.1
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/screen.h"
#include "engine/gpu/gl/gl_api.h"
#include "engine/gpu/scene_renderer.h"
#include "engine/platform/headless_gl.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/CafeVisit.h"
#include "game/core/SavedProgress.h"
#include "support/fresh_game.h"
#include "support/game_views.h"
#include "tests/engine/gpu/gpu_test_util.h"

namespace eng {
namespace {

constexpr int kFrames = 60;
constexpr float kDt = 1.f / 60.f;

HeadlessGl* Context(int width, int height, std::string* error) {
  static std::unique_ptr<HeadlessGl> gl;
  if (!gl) gl = HeadlessGl::Create(width, height, error);
  if (!gl || !gl->Resize(width, height)) return nullptr;
  gl->Bind();
  return gl.get();
}

// CPU time of the whole process (llvmpipe's rasteriser threads included): the work a frame
// takes, steadier than its wall time on a shared machine.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void Report(benchmark::State& state, const SceneRenderer& renderer, double seconds_per_frame,
            double baseline, double cpu_seconds_per_frame) {
  RenderStats s = renderer.stats();
  state.counters["ms_median"] = seconds_per_frame * 1e3;
  state.counters["cpu_ms"] = cpu_seconds_per_frame * 1e3;
  state.counters["fps"] = 1.0 / seconds_per_frame;
  if (baseline > 0.0) state.counters["x_baseline"] = seconds_per_frame / baseline;
  state.counters["draw_calls"] = s.draw_calls;
  state.counters["triangles"] = double(s.triangles);
  state.counters["instances"] = s.instances;
}

// Draws the active scene once untimed (the uploads), then once per iteration after `step`,
// timing only Render and glFinish. False after reporting why when no renderer can be made.
bool TimeDrawing(benchmark::State& state, SceneRenderer& renderer,
                 const std::function<Scene*()>& scene, int width, int height,
                 const std::function<void()>& step, double* median, double* cpu_per_frame) {
  std::string error;
  if (!renderer.Init(&error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  renderer.Render(*scene(), width, height);
  gl::Finish();
  std::vector<double> times;
  double cpu = 0.0;
  for (auto _ : state) {
    if (step) step();
    auto t0 = std::chrono::steady_clock::now();
    double c0 = ProcessCpuSeconds();
    renderer.Render(*scene(), width, height);
    gl::Finish();
    cpu += ProcessCpuSeconds() - c0;
    times.push_back(Seconds(t0));
    state.SetIterationTime(times.back());
  }
  *median = Median(times);
  *cpu_per_frame = times.empty() ? 0.0 : cpu / double(times.size());
  return true;
}

// 300 cubes in a 15 x 20 grid on a plain background, lit by the sun, one shared material: one
// instanced draw.
struct BaselineScene {
  World world;
  Scene* scene = world.scenes().CreateEmpty("Baseline");
  BaselineScene() {
    auto box = test::BoxMesh();
    auto toon = std::make_shared<Material>();
    toon->set_color(Color(0.95f, 0.55f, 0.3f, 1.f));
    for (int i = 0; i < 300; ++i) {
      GameObject* go = scene->CreateObject("Cube");
      go->transform()->set_position(
          Vec3((float(i % 15) - 7.f) * 0.9f, 0.f, 4.f + float(i / 15) * 0.9f));
      go->transform()->set_rotation(math::Euler(0.f, float(i) * 17.f, 0.f));
      go->transform()->set_local_scale(Vec3(0.5f));
      go->AddComponent<MeshFilter>()->mesh = box;
      go->AddComponent<MeshRenderer>()->shared_materials = {toon};
    }
    GameObject* sun = scene->CreateObject("Sun");
    sun->transform()->set_rotation(math::Euler(50, 160, 0));
    sun->AddComponent<Light>();
    GameObject* cam = scene->CreateObject("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position(Vec3(0, 9, -4));
    cam->transform()->set_rotation(math::Euler(40, 0, 0));
    cam->AddComponent<Camera>()->background_color = Color(0.55f, 0.8f, 0.95f, 1.f);
  }
};

// Median seconds per frame of `frames` drawings of the baseline.
double MeasureBaseline(int width, int height, int frames) {
  BaselineScene b;
  SceneRenderer renderer;
  if (!renderer.Init(nullptr)) return 0.0;
  renderer.Render(*b.scene, width, height);
  gl::Finish();
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    renderer.Render(*b.scene, width, height);
    gl::Finish();
    times.push_back(Seconds(t0));
  }
  return Median(times);
}

std::map<std::pair<int, int>, double>& Baselines() {
  static std::map<std::pair<int, int>, double> by_size;
  return by_size;
}

double BaselineSeconds(int width, int height) {
  auto& b = Baselines()[{width, height}];
  if (b <= 0.0) b = MeasureBaseline(width, height, kFrames);
  return b;
}

void BM_RenderBaseline(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  std::string error;
  if (!Context(width, height, &error)) {
    state.SkipWithError(("no headless GL context: " + error).c_str());
    return;
  }
  Screen::SetSize(width, height);
  BaselineScene b;
  SceneRenderer renderer;
  double median = 0.0, cpu = 0.0;
  if (!TimeDrawing(
          state, renderer, [&] { return b.scene; }, width, height, nullptr, &median, &cpu))
    return;
  Baselines()[{width, height}] = median;
  Report(state, renderer, median, median, cpu);
  RenderSettings::Reset();
  Screen::SetSize(1080, 1920);
}

// Plays a fresh "Game Map" on to a view with `reach`, which gives the step that keeps the view
// going (or nothing after writing why), then times drawing it against the baseline.
using Reach = std::function<std::function<void()>(World& world, std::string* why)>;

void RenderPlayed(benchmark::State& state, const Reach& reach) {
  const int width = int(state.range(0)), height = int(state.range(1));
  std::string error;
  // Text is drawn only with a font (the game loads it at start-up).
  static const bool font = LoadDefaultFont(&error);
  if (!font) {
    state.SkipWithError(("no font: " + error).c_str());
    return;
  }
  if (!Context(width, height, &error)) {
    state.SkipWithError(("no headless GL context: " + error).c_str());
    return;
  }
  const double baseline = BaselineSeconds(width, height);
  Screen::SetSize(width, height);
  {
    FreshGame game(3, /*drawn=*/true);
    if (!game.Load()) {
      state.SkipWithError("Game Map did not load");
      return;
    }
    World& world = game.world();
    std::string why;
    const std::function<void()> step = reach(world, &why);
    if (!step) {
      state.SkipWithError(why.c_str());
      return;
    }
    SceneRenderer renderer;
    double median = 0.0, cpu = 0.0;
    if (!TimeDrawing(
            state, renderer, [&] { return world.scenes().active(); }, width, height, step, &median,
            &cpu))
      return;
    Report(state, renderer, median, baseline, cpu);
  }
  RenderSettings::Reset();
  Screen::SetSize(1080, 1920);
}

void RenderView(benchmark::State& state, GameView view) {
  auto bot = std::make_shared<Autoplay>();
  RenderPlayed(state, [&state, bot, view](World& world, std::string* why) {
    GameViewFound found = PlayToView(world, *bot, view);
    state.counters["figures"] = found.figures;
    if (!found.reached) {
      *why = found.why;
      return std::function<void()>();
    }
    return std::function<void()>([&world, bot, view] { StepView(world, *bot, view); });
  });
}

// The café from a fresh store with 16 cups on the shelves: the bot walks the barista between
// the counter and the tables.
void BM_RenderCafe(benchmark::State& state) {
  // The barista is on its way to the counter by then, and the queue has begun to move.
  constexpr int kSettleFrames = 150;
  auto bot = std::make_shared<CafeVisit>();
  RenderPlayed(state, [bot](World& world, std::string* why) {
    SavedProgress::WriteIntList(SavedProgress::kRaftakiler, {8, 8, 0, 0});
    if (!world.scenes().Has("Beach") || !world.scenes().LoadSceneNow("Beach")) {
      *why = "no \"Beach\" scene";
      return std::function<void()>();
    }
    const auto step = [&world, bot] {
      bot->Step(world);
      world.Frame(kDt);
    };
    for (int i = 0; i < kSettleFrames; ++i) step();
    return std::function<void()>(step);
  });
}

void BM_RenderBusiestFight(benchmark::State& state) { RenderView(state, GameView::kBusiestFight); }
void BM_RenderStartScreen(benchmark::State& state) { RenderView(state, GameView::kStartScreen); }
void BM_RenderBlender(benchmark::State& state) { RenderView(state, GameView::kBlender); }

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h"})->Args({1080, 1920})->Args({540, 960})->Iterations(kFrames);
  b->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RenderBaseline)->Apply(Sizes);
BENCHMARK(BM_RenderBusiestFight)->Apply(Sizes);
BENCHMARK(BM_RenderStartScreen)->Apply(Sizes);
BENCHMARK(BM_RenderBlender)->Apply(Sizes);
BENCHMARK(BM_RenderCafe)->Apply(Sizes);

}  // namespace
}  // namespace eng
