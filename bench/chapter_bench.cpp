// Levels of "Game Map" played headless by the bot from a fresh game each: how many times faster
// than real time the first chapter runs, and a whole level (both chapters and the result screen
// up to the next press). The drawn busiest fight is measured beside the baseline in
// render_compare_bench.cpp.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "support/fresh_game.h"

namespace {

constexpr float kDt = 1.f / 60.f;

// `done` is the outcome that counts as played through; its share of the runs is reported.
void PlayFreshLevels(benchmark::State& state, bool whole_level, double limit_s,
                     Autoplay::Outcome done, const char* done_name) {
  double game_seconds = 0.0;
  int reached = 0, runs = 0;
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
    bot.set_whole_level(whole_level);
    AutoplayRun run = PlayLevel(game->world(), bot, limit_s, kDt);
    game_seconds += run.seconds;
    reached += run.outcome == done;
    ++runs;
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  // Game seconds per timed second: how many times faster than real time.
  state.counters["x_realtime"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
  state.counters["game_s_per_run"] = game_seconds / runs;
  state.counters[done_name] = double(reached) / runs;
}

void BM_FirstChapterAutoplay(benchmark::State& state) {
  PlayFreshLevels(state, false, 240.0, Autoplay::Outcome::kHandedOver, "handed_over");
}
BENCHMARK(BM_FirstChapterAutoplay)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WholeLevelAutoplay(benchmark::State& state) {
  PlayFreshLevels(state, true, 600.0, Autoplay::Outcome::kFinished, "finished");
}
BENCHMARK(BM_WholeLevelAutoplay)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
