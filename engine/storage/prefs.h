// Prefs: the process-wide key-value store of integers and strings that holds everything the game
// remembers between runs. Every write is handed to the backend at once; there is no flush. Which
// backend keeps the data (SQLite on the desktop, memory in tests, the browser later) is chosen
// once at start-up with SetBackend; game code only ever sees the static calls below.
//
// A key holds one kind at a time: the last write decides it, and reading the other kind gives the
// caller's default. Calls are serialised by a lock, so a helper thread may use the store too.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

using PrefValue = std::variant<int, std::string>;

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

  // Replaces the backend; null installs a fresh memory store. The start-up default is memory.
  static void SetBackend(std::unique_ptr<PrefsBackend> backend);
};

}  // namespace eng
