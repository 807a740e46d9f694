// Whole levels of "Game Map" played headless by the bot, both chapters and the result screen up
// to the next press: how many times faster than real time a level runs.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "support/fresh_game.h"

namespace {

constexpr float kDt = 1.f / 60.f;

void BM_WholeLevelAutoplay(benchmark::State& state) {
  double game_seconds = 0.0;
  int finished = 0, runs = 0;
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
    bot.set_whole_level(true);
    AutoplayRun run = PlayLevel(game->world(), bot, 600.0, kDt);
    game_seconds += run.seconds;
    finished += run.outcome == Autoplay::Outcome::kFinished;
    ++runs;
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  // Game seconds per timed second: how many times faster than real time.
  state.counters["x_realtime"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
  state.counters["game_s_per_level"] = game_seconds / runs;
  state.counters["finished"] = double(finished) / runs;
}
BENCHMARK(BM_WholeLevelAutoplay)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
