// The Prefs facade: one backend for the whole process behind a lock, and the commit schedule.
#include "engine/storage/prefs.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/memory_prefs.h"

namespace eng {
namespace {

// Every Prefs call takes this one lock and forwards to the backend held by Backend(). Commit also
// keeps a retry schedule in g_commit, timed by g_now, so a store that refuses writes is not tried
// on each step. SetBackend swaps the store, clears that schedule and raises g_generation. The
// mutex is not recursive, so code that runs under it, such as a backend, the clock function or the
// log calls in Commit, must not call Prefs.
std::mutex g_mutex;

// Built on first use so that a Prefs call from a static initialiser still finds a store.
std::unique_ptr<PrefsBackend>& Backend() {
  static std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefs>();
  return backend;
}

// The steady clock never goes backwards, so a change of the system time cannot stretch or skip the
// retry delay.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double (*g_now)() = SteadySeconds;

// Guarded by g_mutex.
struct CommitState {
  double failing_since = NAN;  // NaN while commits succeed
  // Only read while failing_since holds a time, so 0 is a harmless start.
  double next_try = 0;
  // Limits a run of failures to one error, and tells the next success to log the recovery.
  bool reported = false;
};
CommitState g_commit;
uint64_t g_generation = 0;

// The limit counts bytes, so the cut can fall inside a UTF-8 sequence. A text of 100 bytes becomes
// its first 80 and "... (100 bytes)".
std::string Cut(std::string_view text, size_t limit = 80) {
  if (text.size() <= limit) return std::string(text);
  return std::string(text.substr(0, limit)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

std::string StoredPref::Describe() const {
  switch (kind) {
    case Kind::kInt:
      return "integer " + std::to_string(integer);
    case Kind::kReal: {
      nlohmann::json j = real;  // shortest text that reads back the same
      // JSON has no form for NaN or infinity and would print null, hence std::to_string for those.
      return "decimal " + (std::isfinite(real) ? j.dump() : std::to_string(real));
    }
    case Kind::kText:
      // Dumping as JSON adds the quotes and escapes control characters. The replace handler is
      // needed because dump otherwise throws on invalid UTF-8, which Cut itself can produce.
      return "text " + nlohmann::json(Cut(bytes))
                           .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    case Kind::kBlob:
      return "blob of " + std::to_string(bytes.size()) + " bytes";
  }
  return "unknown";
}

StoredPref StoredPref::Of(PrefValue value) {
  if (const int* i = std::get_if<int>(&value)) return {Kind::kInt, *i, 0, {}};
  return {Kind::kText, 0, 0, std::get<std::string>(std::move(value))};
}

// Relies on each getter answering nullopt for the other kind.
std::optional<StoredPref> PrefsBackend::GetStored(std::string_view key) {
  if (auto i = GetInt(key)) return StoredPref::Of(*i);
  if (auto s = GetString(key)) return StoredPref::Of(std::move(*s));
  return std::nullopt;
}

bool PrefsBackend::Commit(std::string*) { return true; }

int Prefs::GetInt(std::string_view key, int default_value) {
  std::lock_guard lock(g_mutex);
  return Backend()->GetInt(key).value_or(default_value);
}

void Prefs::SetInt(std::string_view key, int value) {
  std::lock_guard lock(g_mutex);
  Backend()->SetInt(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view default_value) {
  std::lock_guard lock(g_mutex);
  if (auto v = Backend()->GetString(key)) return std::move(*v);
  return std::string(default_value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(g_mutex);
  Backend()->SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) {
  std::lock_guard lock(g_mutex);
  return Backend()->HasKey(key);
}

std::optional<StoredPref> Prefs::GetStored(std::string_view key) {
  std::lock_guard lock(g_mutex);
  return Backend()->GetStored(key);
}

void Prefs::DeleteAll() {
  std::lock_guard lock(g_mutex);
  Backend()->DeleteAll();
}

std::string Prefs::DumpJson() {
  std::vector<std::pair<std::string, PrefValue>> all;
  {
    // The lock covers only the copy; building the JSON text does not hold up other callers.
    std::lock_guard lock(g_mutex);
    all = Backend()->ListAll();
  }
  nlohmann::json out = nlohmann::json::object();  // std::map underneath: sorted by key
  for (auto& [key, value] : all) {
    if (const int* i = std::get_if<int>(&value)) {
      out[key] = *i;
    } else {
      out[key] = std::get<std::string>(std::move(value));
    }
  }
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Prefs::Commit() {
  std::lock_guard lock(g_mutex);
  PrefsBackend& backend = *Backend();
  if (backend.PendingWrites() == 0) return;
  const double now = g_now();
  // A busy store costs each try a few milliseconds; while it stays busy, try a few times a second.
  if (!std::isnan(g_commit.failing_since) && now < g_commit.next_try) return;
  std::string why;
  if (backend.Commit(&why)) {
    if (g_commit.reported) Log::Info("prefs: progress is being saved again");
    g_commit = CommitState{};
    return;
  }
  // Set by the first failure only, so it marks the start of the run. With a start at 10.0, the
  // error comes with the first failed try at 15.0 or later.
  if (std::isnan(g_commit.failing_since)) g_commit.failing_since = now;
  g_commit.next_try = now + kRetryInterval;
  if (!g_commit.reported && now - g_commit.failing_since >= kGiveUpReportAfter) {
    g_commit.reported = true;
    Log::Error("prefs: progress cannot be saved (" + why + "); " +
               std::to_string(backend.PendingWrites()) +
               " changes are kept and saving is tried again");
  }
}

size_t Prefs::PendingWrites() {
  std::lock_guard lock(g_mutex);
  return Backend()->PendingWrites();
}

uint64_t Prefs::BackendGeneration() {
  std::lock_guard lock(g_mutex);
  return g_generation;
}

void Prefs::SetClock(double (*now)()) {
  std::lock_guard lock(g_mutex);
  g_now = now ? now : SteadySeconds;
}

void Prefs::SetBackend(std::unique_ptr<PrefsBackend> backend) {
  if (!backend) backend = std::make_unique<MemoryPrefs>();
  // Declared outside the locked block so that the old store outlives the lock.
  std::unique_ptr<PrefsBackend> old;
  {
    std::lock_guard lock(g_mutex);
    old = std::exchange(Backend(), std::move(backend));
    // The wait and the reported flag belong to the old store; the new one must get its first try
    // at once.
    g_commit = CommitState{};
    ++g_generation;
  }
  // `old` flushes and closes here, outside the lock: closing a file store may take a while.
}

}  // namespace eng
