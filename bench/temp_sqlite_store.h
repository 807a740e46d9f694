// A SQLite store in a folder of its own under $TMPDIR (default /tmp), installed as the process's
// prefs while it lives; point TMPDIR at the disk you care about.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/prefs.h"
#include "engine/storage/sqlite_prefs.h"

struct TempSqliteStore {
  TempSqliteStore()
      : dir(std::filesystem::temp_directory_path() /
            ("beachblend-bench-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(dir);
    eng::Prefs::SetBackend(std::make_unique<eng::SqlitePrefs>(dir / "prefs.db"));
  }
  ~TempSqliteStore() {
    eng::Prefs::SetBackend(nullptr);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};
