// SqlitePrefs: opening (with damaged files moved aside), the prepared statements, and the
// memory fallback.
#include "engine/storage/sqlite_prefs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// Typed ANY keeps the kind of each value exactly as it was bound (int or text).
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
    "STRICT, WITHOUT ROWID";

// Runs one statement to the end and collects the first column of each row as text.
int Query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (!rows) continue;
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                       size_t(sqlite3_column_bytes(stmt, 0)));
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Binds text without ever binding NULL: an empty view may carry a null pointer.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(),
                             SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     size_t(sqlite3_column_bytes(stmt, column)));
}

// Integers that did not come from this backend may not fit; they read as absent.
std::optional<int> ColumnInt(sqlite3_stmt* stmt, int column) {
  sqlite3_int64 v = sqlite3_column_int64(stmt, column);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return int(v);
}

// Leaves a shared statement ready for its next use whatever path the caller takes.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() { sqlite3_reset(stmt); }
};

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A non-empty file must start with SQLite's header and hold whole pages; anything shorter was
// cut off, and SQLite would quietly start a new database over it.
bool LooksWhole(const fs::path& path, std::string* why) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || size == 0) return true;  // missing or empty: a new store (a journal may hold pages)
  std::ifstream in(path, std::ios::binary);
  char header[100] = {};
  in.read(header, sizeof header);
  if (in.gcount() < 100 ||
      std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)) {
    *why = "not an SQLite file (" + std::to_string(size) + " bytes)";
    return false;
  }
  uint32_t page = (uint32_t(uint8_t(header[16])) << 8) | uint8_t(header[17]);
  if (page == 1) page = 65536;
  if (page < 512 || (page & (page - 1)) != 0 || size % page != 0) {
    *why = "truncated (" + std::to_string(size) + " bytes, pages of " + std::to_string(page) + ")";
    return false;
  }
  return true;
}

std::string_view EnvDir(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v || v[0] != '/') return {};
  return v;
}

}  // namespace

fs::path DefaultPrefsPath() {
  if (std::string_view xdg = EnvDir("XDG_DATA_HOME"); !xdg.empty()) {
    return fs::path(xdg) / "beachblend" / "prefs.db";
  }
  if (std::string_view home = EnvDir("HOME"); !home.empty()) {
    return fs::path(home) / ".local" / "share" / "beachblend" / "prefs.db";
  }
  return fs::path(".") / "beachblend-prefs.db";
}

SqlitePrefs::SqlitePrefs(fs::path path) : path_(std::move(path)) {
  std::error_code ec;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  if (ec) {
    FallBackToMemory("cannot create the folder " + path_.parent_path().string() + ": " +
                     ec.message());
    return;
  }
  std::string why;
  OpenResult result = TryOpen(&why);
  if (result == OpenResult::kNotAStore) {
    Close();
    fs::path aside;
    std::string move_why;
    if (!MoveAside(&aside, &move_why)) {
      FallBackToMemory(why + "; moving it aside failed: " + move_why);
      return;
    }
    Log::Warning("prefs: " + path_.string() + " is not a valid store (" + why + "); moved it to " +
                 aside.string() + " and started a fresh store");
    result = TryOpen(&why);
  }
  if (result != OpenResult::kOk) FallBackToMemory(why);
}

SqlitePrefs::~SqlitePrefs() {
  if (db_ && !pending_.empty()) {
    sqlite3_busy_timeout(db_, kCloseBusyMs);
    std::string why;
    if (!Commit(&why)) {
      std::string keys;
      for (const auto& [key, value] : pending_) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
      Log::Error("prefs: " + std::to_string(pending_.size()) + " changes could not be saved to " +
                 path_.string() + " (" + why + "): " + keys);
    }
  }
  Close();
}

SqlitePrefs::OpenResult SqlitePrefs::TryOpen(std::string* why) {
  if (!LooksWhole(path_, why)) return OpenResult::kNotAStore;
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code, std::string_view what) {
    *why = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    Close();
    return IsDamage(code) ? OpenResult::kNotAStore : OpenResult::kFailed;
  };
  if (rc != SQLITE_OK) return fail(rc, "cannot open");
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kOpenBusyMs);

  // The whole store is a few dozen rows, so a full check at start-up costs nothing and catches
  // truncated or damaged files before the game reads from them. quick_check misses damage that
  // only shows when an index is compared with its table.
  std::vector<std::string> rows;
  if ((rc = Query(db_, "PRAGMA integrity_check", &rows)) != SQLITE_OK)
    return fail(rc, "check failed");
  if (rows.size() != 1 || rows[0] != "ok") {
    *why = "damaged: " + (rows.empty() ? std::string("no answer") : rows[0]);
    Close();
    return OpenResult::kNotAStore;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    *why = "the file is read-only";
    Close();
    return OpenResult::kFailed;
  }

  // A file with no tables is new (or empty) and becomes a store; a file with tables must already
  // be one of ours.
  rows.clear();
  if ((rc = Query(db_, "SELECT name FROM sqlite_schema WHERE type = 'table'", &rows)) !=
      SQLITE_OK) {
    return fail(rc, "cannot read the schema");
  }
  if (!rows.empty()) {
    // Column types matter: a value column of another type converts what is bound to it.
    std::vector<std::string> columns, keys, strict;
    Query(db_, "SELECT name || ' ' || upper(type) FROM pragma_table_info('prefs') ORDER BY cid",
          &columns);
    Query(db_, "SELECT name FROM pragma_table_info('prefs') WHERE pk > 0", &keys);
    Query(db_, "SELECT strict FROM pragma_table_list('prefs') WHERE schema = 'main'", &strict);
    if (columns != std::vector<std::string>{"key TEXT", "value ANY"} ||
        keys != std::vector<std::string>{"key"} || strict != std::vector<std::string>{"1"}) {
      *why = "foreign schema";
      Close();
      return OpenResult::kNotAStore;
    }
  }

  rows.clear();
  if ((rc = Query(db_, "PRAGMA journal_mode = WAL", &rows)) != SQLITE_OK) {
    return fail(rc, "cannot set the journal");
  }
  if (rows.empty() || rows[0] != "wal") {
    // Rollback journalling with synchronous=FULL is still durable, only slower.
    Log::Warning("prefs: " + path_.string() + " cannot use a WAL journal, using " +
                 (rows.empty() ? std::string("the default") : rows[0]));
  }
  if ((rc = Query(db_, "PRAGMA synchronous = FULL", nullptr)) != SQLITE_OK) {
    return fail(rc, "cannot set synchronous");
  }
  if ((rc = Query(db_, kCreateTable, nullptr)) != SQLITE_OK) return fail(rc, "cannot create");

  if (!Prepare(&get_, "SELECT value FROM prefs WHERE key = ?1") ||
      !Prepare(&set_,
               "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
               "ON CONFLICT (key) DO UPDATE SET value = excluded.value") ||
      !Prepare(&has_, "SELECT 1 FROM prefs WHERE key = ?1") ||
      !Prepare(&delete_all_, "DELETE FROM prefs") ||
      !Prepare(&list_, "SELECT key, value FROM prefs ORDER BY key")) {
    return fail(sqlite3_errcode(db_), "cannot prepare");
  }
  sqlite3_busy_timeout(db_, kFrameBusyMs);
  return OpenResult::kOk;
}

bool SqlitePrefs::Prepare(sqlite3_stmt** stmt, const char* sql) {
  return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
}

bool SqlitePrefs::MoveAside(fs::path* aside, std::string* why) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path_.string() + ".corrupt-" + stamp;
  std::string candidate = base;
  std::error_code ec;
  for (int n = 1; fs::exists(candidate, ec) || fs::exists(candidate + "-wal", ec); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  fs::rename(path_, candidate, ec);
  if (ec) {
    *why = ec.message();
    return false;
  }
  *aside = candidate;
  // A journal left beside the old file holds its latest writes, so it travels with it for anyone
  // recovering by hand (SQLite would drop it beside the empty new file anyway). The shared-memory
  // index is derived data and can just go.
  const std::string wal = path_.string() + "-wal";
  if (fs::exists(wal, ec)) {
    fs::rename(wal, candidate + "-wal", ec);
    if (ec && !fs::remove(wal, ec)) {
      *why = "cannot move or remove " + wal;
      return false;
    }
  }
  fs::remove(path_.string() + "-shm", ec);
  return true;
}

void SqlitePrefs::Close() {
  for (sqlite3_stmt** stmt : {&get_, &set_, &has_, &delete_all_, &list_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqlitePrefs::FallBackToMemory(std::string_view why) {
  Close();
  Log::Error("prefs: cannot use " + path_.string() + " (" + std::string(why) +
             "); progress is kept in memory for this run only");
  fallback_ = std::make_unique<MemoryPrefs>();
}

void SqlitePrefs::LogFailure(std::string_view what, std::string_view key) {
  Log::Error("prefs: cannot " + std::string(what) + " \"" + std::string(key) + "\" in " +
             path_.string() + ": " + sqlite3_errmsg(db_));
}

std::optional<StoredPref> SqlitePrefs::GetStored(std::string_view key) {
  if (fallback_) return fallback_->GetStored(key);
  if (auto it = pending_.find(key); it != pending_.end()) return StoredPref::Of(it->second);
  ResetOnExit reset{get_};
  BindText(get_, 1, key);
  int rc = sqlite3_step(get_);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) LogFailure("read", key);
    return std::nullopt;
  }
  StoredPref out;
  switch (sqlite3_column_type(get_, 0)) {
    case SQLITE_INTEGER:
      out.kind = StoredPref::Kind::kInt;
      out.integer = sqlite3_column_int64(get_, 0);
      break;
    case SQLITE_FLOAT:
      out.kind = StoredPref::Kind::kReal;
      out.real = sqlite3_column_double(get_, 0);
      break;
    case SQLITE_TEXT:
      out.kind = StoredPref::Kind::kText;
      out.bytes = ColumnText(get_, 0);
      break;
    default: {  // blobs; NULL cannot be stored (NOT NULL)
      out.kind = StoredPref::Kind::kBlob;
      const void* blob = sqlite3_column_blob(get_, 0);
      out.bytes.assign(static_cast<const char*>(blob ? blob : ""),
                       size_t(sqlite3_column_bytes(get_, 0)));
      break;
    }
  }
  return out;
}

std::optional<int> SqlitePrefs::GetInt(std::string_view key) {
  std::optional<StoredPref> v = GetStored(key);
  if (!v || v->kind != StoredPref::Kind::kInt) return std::nullopt;
  // Integers that did not come from this backend may not fit; they read as absent.
  if (v->integer < std::numeric_limits<int>::min() || v->integer > std::numeric_limits<int>::max())
    return std::nullopt;
  return int(v->integer);
}

std::optional<std::string> SqlitePrefs::GetString(std::string_view key) {
  std::optional<StoredPref> v = GetStored(key);
  if (!v || v->kind != StoredPref::Kind::kText) return std::nullopt;
  return std::move(v->bytes);
}

void SqlitePrefs::SetInt(std::string_view key, int value) {
  if (fallback_) return fallback_->SetInt(key, value);
  pending_.insert_or_assign(std::string(key), PrefValue(value));
}

void SqlitePrefs::SetString(std::string_view key, std::string_view value) {
  if (fallback_) return fallback_->SetString(key, value);
  pending_.insert_or_assign(std::string(key), PrefValue(std::string(value)));
}

bool SqlitePrefs::Write(std::string_view key, const PrefValue& value) {
  ResetOnExit reset{set_};
  BindText(set_, 1, key);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(set_, 2, *i);
  } else {
    BindText(set_, 2, std::get<std::string>(value));
  }
  return sqlite3_step(set_) == SQLITE_DONE;
}

bool SqlitePrefs::Commit(std::string* why) {
  if (fallback_ || pending_.empty()) return true;
  auto fail = [&](std::string_view what) {
    if (why) *why = std::string(what) + ": " + sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  // IMMEDIATE takes the write lock up front, so a busy store fails here and not half-way.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail("cannot begin");
  for (const auto& [key, value] : pending_) {
    if (!Write(key, value)) return fail("cannot store \"" + key + "\"");
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail("cannot commit");
  pending_.clear();
  return true;
}

bool SqlitePrefs::HasKey(std::string_view key) {
  if (fallback_) return fallback_->HasKey(key);
  if (pending_.find(key) != pending_.end()) return true;
  ResetOnExit reset{has_};
  BindText(has_, 1, key);
  int rc = sqlite3_step(has_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("look up", key);
  return rc == SQLITE_ROW;
}

void SqlitePrefs::DeleteAll() {
  if (fallback_) return fallback_->DeleteAll();
  pending_.clear();
  ResetOnExit reset{delete_all_};
  if (sqlite3_step(delete_all_) != SQLITE_DONE) LogFailure("delete", "every key");
}

std::vector<std::pair<std::string, PrefValue>> SqlitePrefs::ListAll() {
  if (fallback_) return fallback_->ListAll();
  std::map<std::string, PrefValue, std::less<>> all;
  ResetOnExit reset{list_};
  int rc;
  while ((rc = sqlite3_step(list_)) == SQLITE_ROW) {
    std::string key = ColumnText(list_, 0);
    switch (sqlite3_column_type(list_, 1)) {
      case SQLITE_INTEGER:
        if (auto v = ColumnInt(list_, 1)) all.insert_or_assign(std::move(key), *v);
        break;
      case SQLITE_TEXT:
        all.insert_or_assign(std::move(key), ColumnText(list_, 1));
        break;
      default:  // kinds this backend never writes
        break;
    }
  }
  if (rc != SQLITE_DONE) LogFailure("list", "every key");
  for (const auto& [key, value] : pending_) all.insert_or_assign(key, value);
  return {all.begin(), all.end()};
}

std::string SqlitePrefs::journal_mode() {
  std::vector<std::string> rows;
  if (!db_ || Query(db_, "PRAGMA journal_mode", &rows) != SQLITE_OK || rows.empty()) return "";
  return rows[0];
}

int SqlitePrefs::synchronous() {
  std::vector<std::string> rows;
  if (!db_ || Query(db_, "PRAGMA synchronous", &rows) != SQLITE_OK || rows.empty()) return -1;
  return std::atoi(rows[0].c_str());
}

}  // namespace eng
