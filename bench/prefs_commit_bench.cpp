// The busiest step's stored writes: the shop's first opening writes seven keys in one step (its
// marker, three choices and three ownership lists). Each write its own durable transaction (how
// the store used to work) against all seven in the one commit at the end of the step, on a SQLite
// store under $TMPDIR (bench/temp_sqlite_store.h).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/temp_sqlite_store.h"
#include "engine/storage/prefs.h"
#include "game/core/SavedProgress.h"

namespace {

// The shop's first-run step, with `commit_each` after every write when asked.
void ShopFirstRun(int n, bool commit_each) {
  auto write_int = [&](const char* key, int v) {
    SavedProgress::WriteInt(key, v);
    if (commit_each) eng::Prefs::Commit();
  };
  auto write_list = [&](const char* key, std::vector<int> list) {
    SavedProgress::WriteIntList(key, list);
    if (commit_each) eng::Prefs::Commit();
  };
  write_int(SavedProgress::kSaveOlusturma, n & 1);
  write_int(SavedProgress::kSonSecilenCup, -1);
  write_int(SavedProgress::kSonSecilenRecipes, 0);
  write_int(SavedProgress::kSonSecilenEmojis, 0);
  write_list(SavedProgress::kCupHangisi, std::vector<int>(11, n & 1));
  write_list(SavedProgress::kRecipesHangisi, {1, 0, n & 1});
  write_list(SavedProgress::kEmojisHangisi, {1, 0, 0, 0, 0, n & 1});
  eng::Prefs::Commit();
}

void BM_BusiestStepEachWriteItsOwnTransaction(benchmark::State& state) {
  TempSqliteStore store;
  int n = 0;
  for (auto _ : state) ShopFirstRun(++n, true);
}
BENCHMARK(BM_BusiestStepEachWriteItsOwnTransaction)->Unit(benchmark::kMicrosecond);

void BM_BusiestStepOneCommit(benchmark::State& state) {
  TempSqliteStore store;
  int n = 0;
  for (auto _ : state) ShopFirstRun(++n, false);
}
BENCHMARK(BM_BusiestStepOneCommit)->Unit(benchmark::kMicrosecond);

}  // namespace
