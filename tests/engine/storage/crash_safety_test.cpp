// Crash safety of the store in a real run: the headless runner plays a first run and a whole level
// on a fresh store and is killed (SIGKILL) at a random moment; the store it leaves must pass
// integrity_check and hold exactly what it held after some whole game step: the state before the
// run, or after all the writes of one of the run's steps, never part of a step. The steps' writes
// come from the event trace of an uncut run with the same seed (runs are reproducible).
//
// 50 kills by default (fewer under the sanitizers, whose runs are slower);
// BEACHBLEND_CRASH_KILLS=N asks for N (the README gives the long run), and BEACHBLEND_CRASH_SIM
// names another runner to kill (./test kills the optimised one from the sanitizer build's test).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Store = std::map<std::string, std::string>;  // key -> value as text

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultKills = 10;
#else
constexpr int kDefaultKills = 50;
#endif

const char* SimPath() {
  const char* given = std::getenv("BEACHBLEND_CRASH_SIM");
  return given && *given ? given : BEACHBLEND_SIM_PATH;
}

// Starts the runner on `dir`/prefs.db; returns its pid.
pid_t StartRun(const fs::path& dir, bool trace) {
  const char* sim = SimPath();
  const std::string prefs = (dir / "prefs.db").string();
  const std::string trace_file = (dir / "trace.jsonl").string();
  pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    if (trace)
      execl(sim, sim, "--autoplay", "--levels", "1", "--seed", "5", "--prefs", prefs.c_str(),
            "--trace", trace_file.c_str(), nullptr);
    else
      execl(sim, sim, "--autoplay", "--levels", "1", "--seed", "5", "--prefs", prefs.c_str(),
            nullptr);
    _exit(127);
  }
  return pid;
}

// What the file holds, after integrity_check said "ok" (else `integrity` says what it said).
Store ReadStore(const fs::path& file, std::string* integrity) {
  Store out;
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    *integrity = "cannot open";
    sqlite3_close(db);
    return out;
  }
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
  *integrity = sqlite3_step(stmt) == SQLITE_ROW
                   ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                   : sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  // A store killed before it made its table holds nothing yet.
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW)
      out[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
          reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

// The store after each step of the traced run that wrote something, starting with the empty one.
std::vector<Store> StepStates(const fs::path& trace) {
  std::vector<Store> states{{}};
  Store now;
  int64_t frame = -1;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
    if (!e.is_object() || e.value("ev", "") != "pref") continue;
    const int64_t f = e["f"].get<int64_t>();
    if (f != frame && frame >= 0) states.push_back(now);
    frame = f;
    const nlohmann::json& v = e["value"];
    now[e["key"].get<std::string>()] = v.is_string() ? v.get<std::string>() : v.dump();
  }
  if (frame >= 0) states.push_back(now);
  return states;
}

std::string Show(const Store& s) {
  std::string out = "{";
  for (const auto& [k, v] : s) out += " " + k + "=" + v;
  return out + " }";
}

TEST(CrashSafety, AKilledRunLeavesAWholeStoreAtAStepBoundary) {
  const fs::path dir = fs::temp_directory_path() / ("beachblend-crash-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  // The uncut run: its steps' writes and how long it takes.
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(StartRun(dir, true), &status, 0);
  const double run_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the uncut run failed";
  const std::vector<Store> states = StepStates(dir / "trace.jsonl");
  ASSERT_GE(states.size(), 4u);  // the first run, the finish, the result screen, ...
  std::string integrity;
  ASSERT_EQ(ReadStore(dir / "prefs.db", &integrity), states.back());

  const char* asked = std::getenv("BEACHBLEND_CRASH_KILLS");
  const int kills = asked ? std::atoi(asked) : kDefaultKills;
  std::mt19937 rng(20261225);
  // Half the kills anywhere in the run, half in its last fifth, where the level's finish, the
  // result screen and the payment write in quick succession.
  std::uniform_real_distribution<double> anywhere(0.0, run_seconds * 1.1);
  std::uniform_real_distribution<double> finishing(run_seconds * 0.8, run_seconds * 1.05);
  int corrupt = 0, between_steps = 0, finished = 0;
  std::vector<int> landed(states.size(), 0);
  for (int k = 0; k < kills; ++k) {
    const fs::path run = dir / std::to_string(k);
    fs::create_directories(run);
    const pid_t pid = StartRun(run, false);
    const double moment = k % 2 ? finishing(rng) : anywhere(rng);
    std::this_thread::sleep_for(std::chrono::duration<double>(moment));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) ++finished;
    const Store store = ReadStore(run / "prefs.db", &integrity);
    if (integrity != "ok" && integrity != "cannot open") {
      ++corrupt;
      ADD_FAILURE() << "kill " << k << ": integrity_check says " << integrity;
    }
    bool whole = false;
    for (size_t s = 0; s < states.size() && !whole; ++s)
      if (store == states[s]) {
        whole = true;
        ++landed[s];
      }
    if (!whole) {
      ++between_steps;
      ADD_FAILURE() << "kill " << k << ": a step was half applied: " << Show(store);
    }
    fs::remove_all(run);
  }
  std::string where;
  for (size_t s = 0; s < landed.size(); ++s) where += " " + std::to_string(landed[s]);
  std::printf(
      "crash safety: %d kills, %d corrupt stores, %d half-applied steps, %d runs ended "
      "first; stores per step state:%s\n",
      kills, corrupt, between_steps, finished, where.c_str());
  fs::remove_all(dir);
}

}  // namespace
