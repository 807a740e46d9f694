// Whole first chapters of "Game Map" played by the bot: how many times faster than real time a
// headless chapter runs, and the frame rate of the drawn game during its busiest fight (Mesa
// llvmpipe; run with LP_NUM_THREADS=2 for the reference figures).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/screen.h"
#include "engine/gpu/gl/gl_api.h"
#include "engine/gpu/scene_renderer.h"
#include "engine/platform/headless_gl.h"
#include "engine/render/light.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "game/fruit/PlayerController.h"
#include "support/fresh_game.h"

namespace {

constexpr float kDt = 1.f / 60.f;

void BM_FirstChapterAutoplay(benchmark::State& state) {
  double game_seconds = 0.0;
  int handed = 0, runs = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<FreshGame>(seed++);
    if (!game->Load()) {
      state.SkipWithError("Game Map did not load");
      return;
    }
    state.ResumeTiming();
    Autoplay bot;
    AutoplayRun run = PlayLevel(game->world(), bot, 240.0, kDt);
    game_seconds += run.seconds;
    handed += run.outcome == Autoplay::Outcome::kHandedOver;
    ++runs;
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  // Game seconds per timed second: how many times faster than real time.
  state.counters["x_realtime"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
  state.counters["game_s_per_run"] = game_seconds / runs;
  state.counters["handed_over"] = double(handed) / runs;
}
BENCHMARK(BM_FirstChapterAutoplay)->Unit(benchmark::kMillisecond)->Iterations(10);

// Plays until the fight with the most figures on the road, then draws frames of it while the
// fight goes on (each frame: one game frame plus its drawing, waited for).
void BM_BusiestFightDrawn(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  std::string error;
  auto gl = eng::HeadlessGl::Create(width, height, &error);
  if (!gl) {
    state.SkipWithError(("no headless GL context: " + error).c_str());
    return;
  }
  gl->Bind();
  eng::Screen::SetSize(width, height);
  FreshGame game(3, /*drawn=*/true);
  if (!game.Load()) {
    state.SkipWithError("Game Map did not load");
    return;
  }
  eng::World* world = &game.world();
  eng::SceneRenderer renderer;
  if (!renderer.Init(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Autoplay bot;
  int frames = 0, fighters = 0;
  while (!bot.finished() && frames < 240 * 60) {
    bot.Step(*world);
    world->Frame(kDt);
    ++frames;
    auto* runner = world->scenes().active()->FindObjectOfType<PlayerController>();
    if (runner && runner->attack && int(runner->Fruits.size()) > 40) {
      fighters = int(runner->Fruits.size()) - 1;
      break;
    }
  }
  if (!fighters) {
    state.SkipWithError("the bot met no fight with a crowd");
    return;
  }
  renderer.Render(*world->scenes().active(), width, height);
  eng::gl::Finish();
  for (auto _ : state) {
    bot.Step(*world);
    world->Frame(kDt);
    renderer.Render(*world->scenes().active(), width, height);
    eng::gl::Finish();
  }
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["figures_at_start"] = fighters;
  state.counters["draw_calls"] = renderer.stats().draw_calls;
  eng::RenderSettings::Reset();
  eng::Screen::SetSize(1080, 1920);
}
BENCHMARK(BM_BusiestFightDrawn)
    ->ArgNames({"w", "h"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120)
    ->UseRealTime();

}  // namespace
