// Whole first chapters of "Game Map" played by the bot: how many times faster than real time a
// headless chapter runs. The drawn busiest fight is measured beside the baseline in
// render_compare_bench.cpp.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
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

}  // namespace
