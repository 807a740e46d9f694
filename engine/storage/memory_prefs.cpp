// MemoryPrefs: prefs held in a map for the life of the backend.
#include "engine/storage/memory_prefs.h"

namespace eng {

// Stores each pref in a sorted map as a variant that remembers its type. A getter answers only if
// the key exists and was last set with that same type; nothing is converted.
std::optional<int> MemoryPrefs::GetInt(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  return std::nullopt;
}

std::optional<std::string> MemoryPrefs::GetString(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return std::nullopt;
}

void MemoryPrefs::SetInt(std::string_view key, int value) {
  // Replaces the type along with the value: after SetString on this key, GetInt finds nothing,
  // though HasKey stays true.
  values_.insert_or_assign(std::string(key), value);
}

void MemoryPrefs::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPrefs::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryPrefs::DeleteAll() { values_.clear(); }

std::vector<std::pair<std::string, PrefValue>> MemoryPrefs::ListAll() {
  // Returns copies in key order.
  return {values_.begin(), values_.end()};
}

}  // namespace eng
