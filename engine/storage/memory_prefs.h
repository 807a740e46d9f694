// MemoryPrefs: a prefs backend that forgets everything when it is destroyed. The default store,
// the one tests use, and the fallback when no file can be opened.
#pragma once

#include <map>
#include <string>

#include "engine/storage/prefs.h"

namespace eng {

class MemoryPrefs : public PrefsBackend {
 public:
  std::optional<int> GetInt(std::string_view key) override;
  std::optional<std::string> GetString(std::string_view key) override;
  void SetInt(std::string_view key, int value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::pair<std::string, PrefValue>> ListAll() override;

 private:
  std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace eng
