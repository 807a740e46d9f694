// SqlitePrefs: the desktop prefs backend, one SQLite file with one row per key.
//
// Durability: WAL journal with synchronous=FULL. Writes wait in memory (reads see them at once)
// until Commit, which writes them all in one transaction, so a crash or power cut keeps either
// every write of a commit or none. A commit waits at most kFrameBusyMs for another process's
// lock and otherwise fails, keeping its writes for the next one; closing the store waits longer
// (kCloseBusyMs) and reports by key any write that still could not be saved. Keys and values only
// ever reach SQLite as bound parameters.
//
// Opening never stops the game. A file that is not a valid store (not SQLite, shorter than its
// header says, a foreign schema or column types, pages that fail integrity_check) is renamed to
// `<file>.corrupt-YYYYMMDD-HHMMSS[-N]` with one warning naming both paths, and a fresh store is
// made in its place. When no file can be used at all (folder not creatable, file locked or
// unreadable, rename refused) one error is logged and the backend keeps the data in memory for this
// run; is_persistent() then answers false.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// $XDG_DATA_HOME/beachblend/prefs.db, else $HOME/.local/share/beachblend/prefs.db, else
// ./beachblend-prefs.db. Empty or relative variables count as unset.
std::filesystem::path DefaultPrefsPath();

class SqlitePrefs : public PrefsBackend {
 public:
  explicit SqlitePrefs(std::filesystem::path path);
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  std::optional<int> GetInt(std::string_view key) override;
  std::optional<std::string> GetString(std::string_view key) override;
  void SetInt(std::string_view key, int value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::pair<std::string, PrefValue>> ListAll() override;
  std::optional<StoredPref> GetStored(std::string_view key) override;
  bool Commit(std::string* why) override;
  size_t PendingWrites() const override { return pending_.size(); }

  static constexpr int kFrameBusyMs = 3;
  static constexpr int kOpenBusyMs = 2000;
  static constexpr int kCloseBusyMs = 2000;

  const std::filesystem::path& path() const { return path_; }
  bool is_persistent() const { return db_ != nullptr; }
  // The connection's journal mode and synchronous level as SQLite reports them ("" and -1 when
  // in memory); for diagnostics and tests.
  std::string journal_mode();
  int synchronous();

 private:
  enum class OpenResult { kOk, kNotAStore, kFailed };
  OpenResult TryOpen(std::string* why);
  bool MoveAside(std::filesystem::path* aside, std::string* why);
  void Close();
  void FallBackToMemory(std::string_view why);
  bool Prepare(sqlite3_stmt** stmt, const char* sql);
  void LogFailure(std::string_view what, std::string_view key);
  bool Write(std::string_view key, const PrefValue& value);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* delete_all_ = nullptr;
  sqlite3_stmt* list_ = nullptr;
  std::unique_ptr<MemoryPrefs> fallback_;                  // set only when no file could be used
  std::map<std::string, PrefValue, std::less<>> pending_;  // written, not yet committed
};

}  // namespace eng
