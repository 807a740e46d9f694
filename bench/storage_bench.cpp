// Storage: the cost of a durable write (a write and its commit) and of the reads the game does when
// a menu or the café starts. The SQLite file lives under $TMPDIR (default /tmp); point TMPDIR at
// the disk you care about.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/storage/sqlite_prefs.h"
#include "game/core/SavedProgress.h"

namespace {
namespace fs = std::filesystem;

struct TempStore {
  TempStore() {
    dir = fs::temp_directory_path() / ("beachblend-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    eng::Prefs::SetBackend(std::make_unique<eng::SqlitePrefs>(dir / "prefs.db"));
  }
  ~TempStore() {
    eng::Prefs::SetBackend(nullptr);
    fs::remove_all(dir);
  }
  fs::path dir;
};

void BM_SqliteSetInt(benchmark::State& state) {
  TempStore store;
  int money = 0;
  for (auto _ : state) {
    eng::Prefs::SetInt("Money", money += 10);
    eng::Prefs::Commit();  // writes become durable at the step's commit
  }
}
BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetInt(benchmark::State& state) {
  TempStore store;
  eng::Prefs::SetInt("Money", 350);
  for (auto _ : state) benchmark::DoNotOptimize(eng::Prefs::GetInt("Money"));
}
BENCHMARK(BM_SqliteGetInt)->Unit(benchmark::kMicrosecond);

void BM_SqliteReadIntList(benchmark::State& state) {
  TempStore store;
  SavedProgress::WriteIntList(SavedProgress::kCupHangisi, {1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  for (auto _ : state) {
    benchmark::DoNotOptimize(SavedProgress::ReadIntList(SavedProgress::kCupHangisi));
  }
}
BENCHMARK(BM_SqliteReadIntList)->Unit(benchmark::kMicrosecond);

void BM_SqliteOpenExisting(benchmark::State& state) {
  TempStore store;
  for (const char* key : {"Money", "Level", "PlayCount", "RafSave", "Raflar", "OyunOynadi"}) {
    eng::Prefs::SetInt(key, 1);
  }
  for (auto _ : state) eng::SqlitePrefs reopened(store.dir / "prefs.db");
}
BENCHMARK(BM_SqliteOpenExisting)->Unit(benchmark::kMicrosecond);

}  // namespace
