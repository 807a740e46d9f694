// WebPrefs: the browser prefs backend, kept in the page's localStorage.
//
// localStorage holds only text, so every key is stored as "beachblend:<key>" with a value tagged
// by kind: "i:<decimal>" for an int, "s:<text>" for a string that is valid UTF-8 without NUL,
// and "x:<hex bytes>" for any other string, so arbitrary bytes come back unchanged. Entries without
// our prefix belong to someone else on the same origin and are never read, listed or deleted. An
// entry of ours whose value does not decode reads as absent (one warning per key).
//
// Writes wait in memory (reads see them at once) until Commit. A commit of one write sets it; a
// commit of several first stores them all as one entry under kBatchKey, then sets each and removes
// that entry, so a page closed half-way is completed from it when the store is next opened, with
// one warning: every commit lands whole.
//
// The store sits behind TextStore so the encoding is tested off the browser. When no store can
// be used at all (storage disabled, a sandboxed frame) or a write is refused (quota), one error is
// logged and the backend keeps the data in memory for the rest of the run; is_persistent() then
// answers false. A refused write is never lost within the run.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"

namespace eng {

// A text key-value store shaped like localStorage. Implementations never throw.
class TextStore {
 public:
  virtual ~TextStore() = default;
  virtual std::optional<std::string> Get(const std::string& key) = 0;
  // False when the store refused the write.
  virtual bool Set(const std::string& key, const std::string& value) = 0;
  virtual bool Remove(const std::string& key) = 0;
  virtual std::vector<std::string> Keys() = 0;
};

// The page's localStorage, or null (with the reason) when it cannot be used; always null outside
// the browser build.
std::unique_ptr<TextStore> OpenLocalStorage(std::string* why);

class WebPrefs : public PrefsBackend {
 public:
  static constexpr std::string_view kKeyPrefix = "beachblend:";
  // Outside kKeyPrefix, so it is never listed as a key.
  static constexpr std::string_view kBatchKey = "beachblend~batch";

  // A null store logs one error and keeps everything in memory.
  explicit WebPrefs(std::unique_ptr<TextStore> store, std::string_view why_missing = "");
  ~WebPrefs() override { Commit(nullptr); }

  std::optional<int> GetInt(std::string_view key) override;
  std::optional<std::string> GetString(std::string_view key) override;
  void SetInt(std::string_view key, int value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::pair<std::string, PrefValue>> ListAll() override;
  bool Commit(std::string* why) override;
  size_t PendingWrites() const override { return pending_.size(); }

  bool is_persistent() const { return store_ != nullptr; }

  // The stored text of a value, and back; nullopt when the text is not one of ours.
  static std::string Encode(const PrefValue& value);
  static std::optional<PrefValue> Decode(std::string_view text);

 private:
  std::optional<PrefValue> Read(std::string_view key);
  static void Apply(PrefsBackend& to, const std::string& key, const PrefValue& value);
  void FallBackToMemory(std::string_view why);
  void CompleteInterruptedBatch();

  std::unique_ptr<TextStore> store_;
  std::unique_ptr<MemoryPrefs> fallback_;  // set once no store is used
  std::set<std::string, std::less<>> warned_;
  std::map<std::string, PrefValue, std::less<>> pending_;
};

}  // namespace eng
