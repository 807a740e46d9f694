// Prefs: the process-wide key-value store of integers and strings that holds everything the game
// remembers between runs. Which backend keeps the data (SQLite on the desktop, localStorage in the
// browser, memory in tests) is chosen once at start-up with SetBackend; game code only ever sees
// the static calls below.
//
// Writes are grouped: every write is visible to reads at once, but the backend makes the writes
// of one game step durable together when the world calls Commit at the end of the step, so a
// kill leaves all of them or none. A store that is busy (another process holds its lock) or
// refuses writes keeps them pending and is tried again; a commit never waits more than a few
// milliseconds. After kGiveUpReportAfter seconds of failed tries one error says progress cannot
// be saved (the writes stay pending and are still tried). Replacing the backend flushes it.
//
// A key holds one kind at a time: the last write decides it, and reading the other kind gives the
// caller's default. Calls are serialised by a lock, so a helper thread may use the store too.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

using PrefValue = std::variant<int, std::string>;

// A stored value as the store really holds it, for reads that check what they get: files written
// by older builds or other tools may hold kinds this code never writes.
struct StoredPref {
  enum class Kind { kInt, kText, kReal, kBlob };
  Kind kind = Kind::kInt;
  int64_t integer = 0;  // kInt, possibly beyond 32 bits
  double real = 0;      // kReal
  std::string bytes;    // kText and kBlob
  // For messages: "integer 4294967296", "decimal 1.5", "text \"abc\"", "blob of 3 bytes"; long
  // text is cut to 80 characters.
  std::string Describe() const;
  // A value of one of the two kinds this code writes.
  static StoredPref Of(PrefValue value);
};

// A place where prefs live. Reads answer nullopt when the key is absent or holds the other kind.
// Backends report their own failures through the log and never throw: the game must go on even
// when its progress cannot be kept. Through Prefs, calls arrive one at a time.
class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;
  virtual std::optional<int> GetInt(std::string_view key) = 0;
  virtual std::optional<std::string> GetString(std::string_view key) = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every stored key with its value, in any order.
  virtual std::vector<std::pair<std::string, PrefValue>> ListAll() = 0;
  // The value with its real kind; the default knows only the two kinds above.
  virtual std::optional<StoredPref> GetStored(std::string_view key);
  // Makes every write since the last commit durable together. False (with the reason) when the
  // store could not take them now; they are then kept and go with the next commit. Backends that
  // write at once have nothing to do.
  virtual bool Commit(std::string* why);
  // Writes not yet durable.
  virtual size_t PendingWrites() const { return 0; }
};

class Prefs {
 public:
  Prefs() = delete;

  static int GetInt(std::string_view key, int default_value = 0);
  static void SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key, std::string_view default_value = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  // For tests and tools; the game itself never deletes a key.
  static void DeleteAll();
  // One compact JSON object of every stored key, sorted by key: ints as numbers, strings as
  // strings (bytes that are not UTF-8 are replaced, never thrown over).
  static std::string DumpJson();

  // The value with the kind it is really stored as (nullopt when absent).
  static std::optional<StoredPref> GetStored(std::string_view key);

  // The end of a game step: this step's writes become durable together. Failures are retried at
  // later commits (at most every kRetryInterval seconds) and reported as described above.
  static void Commit();
  static size_t PendingWrites();
  // Changes whenever SetBackend installs a store, so a reader can tell one store from the next.
  static uint64_t BackendGeneration();
  static constexpr double kRetryInterval = 0.25;
  static constexpr double kGiveUpReportAfter = 5.0;
  // The seconds Commit measures retries with; null restores the steady clock (tests step it).
  static void SetClock(double (*now)());

  // Replaces the backend, flushing the old one; null installs a fresh memory store. The start-up
  // default is memory.
  static void SetBackend(std::unique_ptr<PrefsBackend> backend);
};

}  // namespace eng
