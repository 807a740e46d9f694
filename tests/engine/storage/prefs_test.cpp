// Prefs: the facade over memory and SQLite, durability settings, damaged files and the default
// location.
#include "engine/storage/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/sqlite_prefs.h"

namespace eng {
namespace {
namespace fs = std::filesystem;

// Exercises the key-value store through the static Prefs facade, through SqlitePrefs directly and
// through a separate raw SQLite connection that sees only what has been committed to the file.
// Fixture tests work in a folder of their own, where helper writers build damaged or foreign files
// for the store to open. Prefs holds one global backend, so teardown clears it before the folder
// is removed. Tests that use SqlitePrefs directly close it by scope and reopen the path to show
// what was kept, while LogCapture counts the messages produced on the way.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces any earlier contents. The temporary stream is destroyed at the end of the statement, so
// the bytes are flushed and the file closed before the caller opens it.
void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Runs SQL on its own connection, the way another tool would look at the file.
std::vector<std::string> RawQuery(const fs::path& db_path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  EXPECT_EQ(sqlite3_open(db_path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    // Only the first column is returned. The text call comes first because it converts an integer
    // value to text, and the byte count then measures that text; passing the length also keeps
    // embedded zero bytes.
    rows.emplace_back(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(stmt, 0)));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

// Lists the moved-away databases only. Their -wal and -shm companions are skipped, so a store
// moved together with its journal still counts as one copy.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm")) {
      out.push_back(e.path());
    }
  }
  return out;
}

// Gives every test an empty folder of its own and a database path inside it; the database itself
// is not created here.
struct StorageTest : ::testing::Test {
  void SetUp() override {
    // The counter separates tests within one process and the pid separates processes running at
    // the same time. The remove_all below clears a folder left behind under a reused pid.
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("beachblend-prefs-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    db_path = dir / "prefs.db";
  }
  void TearDown() override {
    Prefs::SetBackend(nullptr);  // closes any file store before its folder goes
    fs::remove_all(dir);
  }
  fs::path dir;
  fs::path db_path;
};

// ---- The facade, on every backend ----

struct BackendCase {
  // Serves both as the suffix of the generated test name and as the printed form of the parameter.
  const char* name;
  std::function<std::unique_ptr<PrefsBackend>(const fs::path&)> make;
  // GoogleTest finds this by argument-dependent lookup; without it the parameter would be printed
  // as raw bytes.
  friend void PrintTo(const BackendCase& c, std::ostream* os) { *os << c.name; }
};

// Combines the per-test folder with a parameter, so each TEST_P below runs once per backend
// against the same expectations.
struct PrefsOnBackend : StorageTest, ::testing::WithParamInterface<BackendCase> {};

TEST_P(PrefsOnBackend, RoundTripsIntsAndStrings) {
  Prefs::SetBackend(GetParam().make(db_path));
  EXPECT_EQ(Prefs::GetInt("Money"), 0);
  EXPECT_EQ(Prefs::GetInt("Money", 7), 7);
  EXPECT_EQ(Prefs::GetString("Name", "none"), "none");
  EXPECT_FALSE(Prefs::HasKey("Money"));

  Prefs::SetInt("Money", -120);
  // The extremes of int catch a backend that narrows the value or loses its sign on the way to
  // storage and back.
  Prefs::SetInt("Max", INT_MAX);
  Prefs::SetInt("Min", INT_MIN);
  Prefs::SetString("Name", "çay \"sıcak\"\n");
  Prefs::SetString("Empty", "");
  EXPECT_EQ(Prefs::GetInt("Money"), -120);
  EXPECT_EQ(Prefs::GetInt("Max"), INT_MAX);
  EXPECT_EQ(Prefs::GetInt("Min"), INT_MIN);
  EXPECT_EQ(Prefs::GetString("Name"), "çay \"sıcak\"\n");
  // A stored empty string is a value, not a missing key, so the fallback must not be returned.
  EXPECT_EQ(Prefs::GetString("Empty", "default"), "");
  EXPECT_TRUE(Prefs::HasKey("Empty"));

  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("Money"));
  EXPECT_EQ(Prefs::GetString("Name", "gone"), "gone");
}

// A key holds one value of one kind. Reading it as the other kind gives the caller's default, with
// no conversion: after "four" the int read yields -1, and after 5 the string read yields "none".
TEST_P(PrefsOnBackend, LastWriteDecidesTheKind) {
  Prefs::SetBackend(GetParam().make(db_path));
  Prefs::SetInt("Level", 4);
  Prefs::SetString("Level", "four");
  EXPECT_EQ(Prefs::GetInt("Level", -1), -1);
  EXPECT_EQ(Prefs::GetString("Level"), "four");
  Prefs::SetInt("Level", 5);
  EXPECT_EQ(Prefs::GetString("Level", "none"), "none");
  EXPECT_EQ(Prefs::GetInt("Level"), 5);
}

// Keys come out in byte order, so "B" (0x42) precedes "a" (0x61) whatever the order of the writes.
// The string "7" keeps its quotes while the int 2 has none, which keeps the two kinds apart in the
// dump.
TEST_P(PrefsOnBackend, DumpJsonIsSortedWithIntsAsNumbers) {
  Prefs::SetBackend(GetParam().make(db_path));
  EXPECT_EQ(Prefs::DumpJson(), "{}");
  Prefs::SetInt("b", 2);
  Prefs::SetString("a", "say \"hi\"");
  Prefs::SetString("c", "7");
  Prefs::SetInt("B", -1);
  EXPECT_EQ(Prefs::DumpJson(), R"({"B":-1,"a":"say \"hi\"","b":2,"c":"7"})");
}

// The memory backend ignores the path. The last argument names each instance after its case, so a
// failure shows Memory or Sqlite instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Backends, PrefsOnBackend,
    ::testing::Values(
        BackendCase{"Memory", [](const fs::path&) { return std::make_unique<MemoryPrefs>(); }},
        BackendCase{"Sqlite", [](const fs::path& p) { return std::make_unique<SqlitePrefs>(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- SQLite files ----

using SqliteStore = StorageTest;

TEST_F(SqliteStore, ValuesSurviveReopeningInNewFolders) {
  // Neither a nor b exists yet, so opening the store has to create the whole chain of folders.
  fs::path nested = dir / "a" / "b" / "prefs.db";
  {
    SqlitePrefs prefs(nested);
    ASSERT_TRUE(prefs.is_persistent());
    prefs.SetInt("Money", 350);
    prefs.SetString("Raftakiler", "{\"list\":[3,0,1,2]}");
  }
  SqlitePrefs reopened(nested);
  EXPECT_EQ(reopened.GetInt("Money"), 350);
  EXPECT_EQ(reopened.GetString("Raftakiler"), "{\"list\":[3,0,1,2]}");
  // At backend level a missing key is nullopt; no default takes part here.
  EXPECT_EQ(reopened.GetInt("Level"), std::nullopt);
}

TEST_F(SqliteStore, OverwriteKeepsOneRowPerKey) {
  SqlitePrefs prefs(db_path);
  prefs.SetInt("Money", 1);
  prefs.SetInt("Money", 2);
  prefs.SetString("Money", "x");
  prefs.SetInt("Level", 1);
  // The raw connection below sees committed rows only, so the writes must be committed while the
  // store stays open.
  ASSERT_TRUE(prefs.Commit(nullptr));
  EXPECT_EQ(RawQuery(db_path, "SELECT key || '=' || value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"Level=1", "Money=x"}));
}

// Both strings contain quotes and SQL that would end a literal and run if they were pasted into a
// statement. They must come back unchanged, with the table and its other row intact.
TEST_F(SqliteStore, KeysAndValuesAreStoredVerbatim) {
  const std::string key = "it's\"; DROP TABLE prefs; --";
  const std::string value = "'); DELETE FROM prefs; --";
  {
    SqlitePrefs prefs(db_path);
    prefs.SetString(key, value);
    prefs.SetInt(std::string_view{}, 4);  // an empty view may carry a null pointer
  }
  SqlitePrefs reopened(db_path);
  EXPECT_EQ(reopened.GetString(key), value);
  EXPECT_EQ(reopened.GetInt(""), 4);
  EXPECT_EQ(RawQuery(db_path, "SELECT key FROM prefs ORDER BY key"),
            (std::vector<std::string>{"", key}));
}

TEST_F(SqliteStore, UsesWalAndFullSyncOnEveryOpen) {
  // The second pass opens an existing file. WAL mode is recorded in the database, but the
  // synchronous level belongs to a connection and has to be set again on each open.
  for (int open = 0; open < 2; ++open) {
    SqlitePrefs prefs(db_path);
    prefs.SetInt("Money", open);
    EXPECT_EQ(prefs.journal_mode(), "wal") << "open " << open;
    EXPECT_EQ(prefs.synchronous(), 2) << "open " << open;  // 2 is FULL
  }
}

// Another process's connection that holds the store's write lock while it lives.
struct LockHolder {
  // BEGIN IMMEDIATE takes the write lock at once without changing a row. In WAL mode readers can
  // go on while another connection's write gets a busy error.
  explicit LockHolder(const fs::path& p) {
    EXPECT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  // Ends the transaction before closing, so the lock is free as soon as the holder leaves its
  // scope.
  ~LockHolder() {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  sqlite3* db = nullptr;
};

// Time in seconds as the test clock reports it. It is a global because the lambda given to
// SetClock captures nothing.
double g_test_now = 0;

// Writes wait in the store until Commit, yet reads through Prefs and the JSON dump already include
// them. The raw connection shows the other side: no rows before the commit, all three after it.
TEST_F(SqliteStore, WritesOfAStepLandTogetherAtItsCommit) {
  Prefs::SetBackend(std::make_unique<SqlitePrefs>(db_path));
  Prefs::SetInt("RafSave", 1);
  Prefs::SetString("Raftakiler", "{\"list\":[0,0,0,0]}");
  Prefs::SetInt("Level", 1);
  // Reads see the step's writes at once; another reader of the file sees none of them yet.
  EXPECT_EQ(Prefs::GetInt("Level"), 1);
  EXPECT_TRUE(Prefs::HasKey("Raftakiler"));
  EXPECT_EQ(Prefs::DumpJson(), R"({"Level":1,"RafSave":1,"Raftakiler":"{\"list\":[0,0,0,0]}"})");
  EXPECT_EQ(Prefs::PendingWrites(), 3u);
  EXPECT_TRUE(RawQuery(db_path, "SELECT key FROM prefs").empty());

  Prefs::Commit();
  EXPECT_EQ(Prefs::PendingWrites(), 0u);
  EXPECT_EQ(RawQuery(db_path, "SELECT key FROM prefs ORDER BY key"),
            (std::vector<std::string>{"Level", "RafSave", "Raftakiler"}));
}

TEST_F(SqliteStore, LockedStoreKeepsWritesRetriesAndReportsOnce) {
  Prefs::SetBackend(std::make_unique<SqlitePrefs>(db_path));
  Prefs::SetClock([] { return g_test_now; });
  // Starts from a fixed value, so the retry timing does not depend on the real clock.
  g_test_now = 100;
  LogCapture log;
  {
    LockHolder other(db_path);
    Prefs::SetInt("Money", 70);
    Prefs::SetInt("Level", 3);
    // Each step tries again while the lock is held; nothing is dropped, reads still see it.
    for (int step = 0; step < 400; ++step, g_test_now += 1.0 / 60) Prefs::Commit();
    // The loop covers 400 / 60, about 6.7 seconds of test time. Both writes must still be waiting
    // after all those failed commits, with a single error logged for the whole stretch.
    EXPECT_EQ(Prefs::PendingWrites(), 2u);
    EXPECT_EQ(Prefs::GetInt("Money"), 70);
    EXPECT_EQ(log.Count(LogLevel::kError), 1);
    EXPECT_EQ(log.Count(LogLevel::kError, "progress cannot be saved"), 1);
    Prefs::SetInt("Money", 80);  // a write while failing joins the kept ones
  }
  // The lock is gone by now. Moving the clock on by a full retry interval makes the next Commit
  // due for another attempt.
  g_test_now += Prefs::kRetryInterval;
  Prefs::Commit();
  // The clock is global like the backend, and TearDown does not reset it, so the test does so
  // itself.
  Prefs::SetClock(nullptr);
  EXPECT_EQ(Prefs::PendingWrites(), 0u);
  EXPECT_EQ(log.Count(LogLevel::kError), 1);
  EXPECT_TRUE(log.Contains("saved again"));
  // Money was 70 when the lock was first met and 80 by the time it was released; the later value
  // is the one that must reach the file.
  EXPECT_EQ(RawQuery(db_path, "SELECT key || '=' || value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"Level=3", "Money=80"}));
}

TEST_F(SqliteStore, ClosingFlushesAndNamesWritesThatCannotBeSaved) {
  {
    SqlitePrefs prefs(db_path);
    prefs.SetInt("Money", 5);
  }  // closed without a commit: the close saves it
  EXPECT_EQ(RawQuery(db_path, "SELECT value FROM prefs WHERE key = 'Money'"),
            (std::vector<std::string>{"5"}));
  LogCapture log;
  {
    auto prefs = std::make_unique<SqlitePrefs>(db_path);
    // The lock is taken after the store has opened, so the open succeeds and only the final flush
    // fails.
    LockHolder other(db_path);
    prefs->SetInt("Level", 9);
    // Closes the store while the lock is still held. Left to the end of the scope, the holder
    // would be destroyed first, being declared later, and the flush would succeed.
    prefs.reset();
  }
  EXPECT_EQ(log.Count(LogLevel::kError, "\"Level\""), 1);
}

// A closed store with enough rows to span many pages.
void WriteLargeStore(const fs::path& p) {
  // The store closes on return, which commits the rows and, as the last connection, moves the WAL
  // into the main file. Callers can then damage that one file. The values alone take 400 * 200 =
  // 80000 bytes.
  SqlitePrefs prefs(p);
  for (int i = 0; i < 400; ++i) prefs.SetString("key" + std::to_string(i), std::string(200, 'v'));
}

// Cuts the file in half but leaves the first page whole, so the header still looks valid while
// many of the pages it accounts for are gone.
void WriteTruncatedStore(const fs::path& p) {
  WriteLargeStore(p);
  fs::resize_file(p, fs::file_size(p) / 2);
}

// A garbage file beside the journal of an open store whose last write touched one leaf page only.
void WriteGarbageBesideJournal(const fs::path& p) {
  fs::path source = p.parent_path() / "source.db";
  WriteLargeStore(source);
  // The store must stay open until the copy is made, because closing the last connection would
  // fold the WAL into the database and delete it.
  SqlitePrefs prefs(source);
  prefs.SetString("key7", std::string(200, 'w'));
  // Puts the changed row into the -wal file; before the commit it would only be pending in the
  // store.
  prefs.Commit(nullptr);
  fs::copy_file(source.string() + "-wal", p.string() + "-wal");
  WriteFile(p, std::string(8192, 'g'));
}

// Page 1 and the file size stay intact, so only a page check can see the damage.
void WriteStoreWithDamagedPage(const fs::path& p) {
  WriteLargeStore(p);
  // Opening for both reading and writing keeps the existing contents; an output-only stream would
  // empty the file.
  std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
  // Rounds the middle of the file down to a page start, so the overwrite hits exactly one page.
  // With 25 pages, 102400 / 2 = 51200, which holds 12 whole pages of 4096 and gives offset 49152.
  f.seekp(std::streamoff(fs::file_size(p) / 2 / 4096 * 4096));
  f << std::string(4096, '\xA5');
}

// Builds a well-formed SQLite file whose schema comes from the caller. The ASSERT macros need a
// void function and leave only this helper, not the test that called it.
void WriteForeignDatabase(const fs::path& p, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

struct BadFileCase {
  const char* name;
  std::function<void(const fs::path&)> write;
  // True where the writer also leaves a -wal file, which must then be moved along with the
  // database.
  bool with_journal = false;
  friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }
};

struct SqliteBadFile : StorageTest, ::testing::WithParamInterface<BadFileCase> {};

// Runs every kind of unusable file through the same sequence: open, compare the copy moved aside,
// write to the fresh store, then reopen it.
TEST_P(SqliteBadFile, IsMovedAsideAndAFreshStoreWorks) {
  GetParam().write(db_path);
  // Taken before the store opens, to prove later that the move preserved the file byte for byte.
  const std::string original = ReadFile(db_path);
  ASSERT_FALSE(original.empty());
  {
    LogCapture log;
    SqlitePrefs prefs(db_path);
    ASSERT_TRUE(prefs.is_persistent());
    std::vector<fs::path> aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    // A date and a time with no counter after them, since no earlier copy holds the name in this
    // new folder.
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                                 std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})")))
        << aside[0];
    EXPECT_EQ(ReadFile(aside[0]), original);
    if (GetParam().with_journal) {
      EXPECT_TRUE(fs::exists(aside[0].string() + "-wal"));
    }
    EXPECT_EQ(log.Count(LogLevel::kWarning), 1);
    EXPECT_EQ(log.Count(LogLevel::kError), 0);
    // The trailing space matters: the moved copy's path begins with the same characters, so the
    // bare path would also match inside that longer name.
    EXPECT_TRUE(log.Contains(db_path.string() + " "));
    EXPECT_TRUE(log.Contains(aside[0].string()));

    // Several of the writers store a key1, so finding it here would mean old rows had leaked into
    // the fresh store.
    EXPECT_FALSE(prefs.HasKey("key1"));
    prefs.SetInt("Money", 90);
  }
  LogCapture log;
  SqlitePrefs reopened(db_path);
  EXPECT_EQ(reopened.GetInt("Money"), 90);
  // The replacement must open as an ordinary store, with no message and no second copy set aside.
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(AsideFiles(dir).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteBadFile,
    ::testing::Values(
        BadFileCase{"Garbage",
                    [](const fs::path& p) {
                      // Each line is 32 bytes long, so the loop ends after 128 of them at exactly
                      // 4096 bytes.
                      std::string junk;
                      while (junk.size() < 4096) junk += "not a database, just some bytes\n";
                      WriteFile(p, junk);
                    }},
        BadFileCase{"HeaderOnly",
                    [](const fs::path& p) { WriteFile(p, std::string("SQLite format 3\0", 16)); }},
        BadFileCase{"Truncated", WriteTruncatedStore},
        BadFileCase{"DamagedPage", WriteStoreWithDamagedPage},
        BadFileCase{"GarbageBesideAJournal", WriteGarbageBesideJournal, true},
        BadFileCase{"ForeignTables",
                    [](const fs::path& p) {
                      // A healthy database without a prefs table; it is set aside too, so its own
                      // tables stay untouched in the copy.
                      WriteForeignDatabase(p,
                                           "CREATE TABLE scores (name TEXT, points INT);"
                                           "INSERT INTO scores VALUES ('a', 1);");
                    }},
        BadFileCase{"OneByte", [](const fs::path& p) { WriteFile(p, "x"); }},
        BadFileCase{"CutInsideTheHeader",
                    [](const fs::path& p) {
                      WriteLargeStore(p);
                      // Sixty bytes keep the opening signature but end inside SQLite's 100-byte
                      // header.
                      fs::resize_file(p, 60);
                    }},
        BadFileCase{"CutInsideTheFirstPage",
                    [](const fs::path& p) {
                      WriteLargeStore(p);
                      // One byte short of a full 4096-byte page: the header is complete but the
                      // page it belongs to is not.
                      fs::resize_file(p, 4095);
                    }},
        BadFileCase{"CutOneByteShort",
                    [](const fs::path& p) {
                      WriteLargeStore(p);
                      fs::resize_file(p, fs::file_size(p) - 1);
                    }},
        BadFileCase{"ValueColumnOfAnotherType",
                    [](const fs::path& p) {
                      // TEXT affinity turns the inserted 5 into the string '5', so such a table
                      // could not keep ints and strings apart.
                      WriteForeignDatabase(p,
                                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
                                           "value TEXT NOT NULL) WITHOUT ROWID;"
                                           "INSERT INTO prefs VALUES ('Money', 5);");
                    }},
        BadFileCase{"NotStrict",
                    [](const fs::path& p) {
                      // The columns match and only STRICT is absent. Without it a column declared
                      // ANY has numeric affinity, so a string such as "7" would be stored as the
                      // number 7.
                      WriteForeignDatabase(p,
                                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
                                           "value ANY NOT NULL) WITHOUT ROWID;"
                                           "INSERT INTO prefs VALUES ('Money', 5);");
                    }},
        // An index that no longer matches its table: quick_check passes it, integrity_check not.
        BadFileCase{"IndexOutOfStep",
                    [](const fs::path& p) {
                      // The index is built on value, then its schema text is rewritten to claim it
                      // covers key. The entries on disk no longer agree with the definition,
                      // although each page is well formed.
                      WriteForeignDatabase(
                          p,
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
                          "STRICT, WITHOUT ROWID;"
                          "CREATE INDEX by_value ON prefs (value);"
                          "INSERT INTO prefs VALUES ('Money', 5), ('Level', 'x'), ('a', 3);"
                          "PRAGMA writable_schema = ON;"
                          "UPDATE sqlite_schema SET sql = 'CREATE INDEX by_value ON prefs (key)' "
                          "WHERE name = 'by_value';");
                    }},
        BadFileCase{"WrongColumns",
                    [](const fs::path& p) {
                      // The table name is right but the columns are not, so looking for the name
                      // alone would accept this file.
                      WriteForeignDatabase(p,
                                           "CREATE TABLE prefs (k TEXT, v TEXT, kind INT);"
                                           "INSERT INTO prefs VALUES ('Money', '5', 0);");
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStore, MovingAsideNeverOverwritesAnEarlierCopy) {
  // Occupy the names of this second and the next two, so the move must add a counter.
  std::vector<fs::path> occupied;
  std::time_t now = std::time(nullptr);
  for (int s = 0; s < 3; ++s) {
    std::time_t t = now + s;
    std::tm local{};
    // Local time, to match the stamp the store puts in the names of its copies.
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    occupied.push_back(dir / ("prefs.db.corrupt-" + std::string(stamp)));
    WriteFile(occupied.back(), "earlier copy");
  }
  // The text differs from "earlier copy", which lets the loop below recognise the moved file by
  // its contents.
  WriteFile(db_path, "garbage garbage garbage garbage garbage garbage garbage garbage garbage");
  LogCapture log;
  SqlitePrefs prefs(db_path);
  EXPECT_TRUE(prefs.is_persistent());
  for (const fs::path& p : occupied) EXPECT_EQ(ReadFile(p), "earlier copy") << p;
  // Without this flag the loop would pass silently if the damaged file had not been kept at all.
  bool found = false;
  for (const fs::path& p : AsideFiles(dir)) {
    if (ReadFile(p).starts_with("garbage")) {
      found = true;
      EXPECT_TRUE(p.string().ends_with("-1")) << p;
    }
  }
  EXPECT_TRUE(found);
}

struct UnusablePathCase {
  const char* name;
  // Sets up the obstacle inside the test's folder and returns the path the store should try.
  std::function<fs::path(const fs::path& dir)> make;
  friend void PrintTo(const UnusablePathCase& c, std::ostream* os) { *os << c.name; }
};

struct SqliteUnusablePath : StorageTest, ::testing::WithParamInterface<UnusablePathCase> {};

// When no file can be opened the store still works for the session: one error names the path, and
// values are then kept in memory only.
TEST_P(SqliteUnusablePath, LogsOneErrorAndKeepsDataInMemory) {
  fs::path p = GetParam().make(dir);
  LogCapture log;
  SqlitePrefs prefs(p);
  EXPECT_FALSE(prefs.is_persistent());
  EXPECT_EQ(log.Count(LogLevel::kError, p.string()), 1);
  EXPECT_EQ(log.Count(LogLevel::kWarning), 0);
  prefs.SetInt("Money", 40);
  prefs.SetString("Raftakiler", "{\"list\":[]}");
  EXPECT_EQ(prefs.GetInt("Money"), 40);
  EXPECT_EQ(prefs.GetString("Raftakiler"), "{\"list\":[]}");
  EXPECT_TRUE(AsideFiles(dir).empty());  // nothing was damaged, so nothing is moved
}

INSTANTIATE_TEST_SUITE_P(Paths, SqliteUnusablePath,
                         ::testing::Values(UnusablePathCase{"ParentIsAFile",
                                                            [](const fs::path& d) {
                                                              // An ordinary file stands where a parent folder is
                                                              // needed, so the folder for the database cannot be
                                                              // created.
                                                              WriteFile(d / "file", "x");
                                                              return d / "file" / "prefs.db";
                                                            }},
                                           UnusablePathCase{"PathIsAFolder",
                                                            [](const fs::path& d) {
                                                              // The path exists but is a directory, which SQLite
                                                              // cannot open as a database.
                                                              fs::create_directory(d / "prefs.db");
                                                              return d / "prefs.db";
                                                            }}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Default location ----

TEST(DefaultPrefsPath, FollowsXdgThenHomeThenWorkingFolder) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  // An empty or relative XDG_DATA_HOME counts as unset and falls through to HOME. Only with
  // neither variable usable does the path land in the working folder, under a different file name.
  const Case cases[] = {
      {"/data", "/home/u", "/data/beachblend/prefs.db"},
      {nullptr, "/home/u", "/home/u/.local/share/beachblend/prefs.db"},
      {"", "/home/u", "/home/u/.local/share/beachblend/prefs.db"},
      {"relative/data", "/home/u", "/home/u/.local/share/beachblend/prefs.db"},
      {nullptr, nullptr, "./beachblend-prefs.db"},
  };
  // Copies the value, because the pointer from getenv may stop being valid once setenv changes the
  // variable. The optional keeps unset apart from set but empty.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto put = [](const char* name, const char* value) {
    value ? setenv(name, value, 1) : unsetenv(name);
  };
  // Both are saved before the first change. The loop uses EXPECT, which does not leave the test,
  // so a mismatch still reaches the restore at the end and later tests see the original
  // environment.
  const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
  for (const Case& c : cases) {
    put("XDG_DATA_HOME", c.xdg);
    put("HOME", c.home);
    EXPECT_EQ(DefaultPrefsPath().string(), c.expected)
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
  }
  put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
  put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace eng
