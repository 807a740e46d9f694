// Storage: the cost of a durable write (a write and its commit) and of the reads the game does when
// a menu or the café starts, on a SQLite store under $TMPDIR (bench/temp_sqlite_store.h).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/temp_sqlite_store.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/core/SavedProgress.h"

namespace {

void BM_SqliteSetInt(benchmark::State& state) {
  TempSqliteStore store;
  int money = 0;
  for (auto _ : state) {
    eng::Prefs::SetInt("Money", money += 10);
    eng::Prefs::Commit();  // writes become durable at the step's commit
  }
}
BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetInt(benchmark::State& state) {
  TempSqliteStore store;
  eng::Prefs::SetInt("Money", 350);
  for (auto _ : state) benchmark::DoNotOptimize(eng::Prefs::GetInt("Money"));
}
BENCHMARK(BM_SqliteGetInt)->Unit(benchmark::kMicrosecond);

void BM_SqliteReadIntList(benchmark::State& state) {
  TempSqliteStore store;
  SavedProgress::WriteIntList(SavedProgress::kCupHangisi, {1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  for (auto _ : state) {
    benchmark::DoNotOptimize(SavedProgress::ReadIntList(SavedProgress::kCupHangisi));
  }
}
BENCHMARK(BM_SqliteReadIntList)->Unit(benchmark::kMicrosecond);

void BM_SqliteOpenExisting(benchmark::State& state) {
  TempSqliteStore store;
  for (const char* key : {"Money", "Level", "PlayCount", "RafSave", "Raflar", "OyunOynadi"}) {
    eng::Prefs::SetInt(key, 1);
  }
  for (auto _ : state) eng::SqlitePrefs reopened(store.dir / "prefs.db");
}
BENCHMARK(BM_SqliteOpenExisting)->Unit(benchmark::kMicrosecond);

}  // namespace
