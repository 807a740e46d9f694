// SavedProgress: the integer-list text form over Prefs.
#include "game/core/SavedProgress.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/prefs.h"

namespace {

constexpr const char* kEmptyListText = "{\"list\":[]}";

// Members other than "list" are ignored; they change nothing the game reads.
std::optional<std::vector<int>> DecodeIntList(const std::string& text, std::string* why) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    *why = "not JSON";
    return std::nullopt;
  }
  if (!doc.is_object() || !doc.contains("list") || !doc["list"].is_array()) {
    *why = "no \"list\" array";
    return std::nullopt;
  }
  std::vector<int> list;
  list.reserve(doc["list"].size());
  for (const nlohmann::json& entry : doc["list"]) {
    bool fits = false;
    if (entry.is_number_unsigned()) {
      fits = entry.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max());
    } else if (entry.is_number_integer()) {
      std::int64_t v = entry.get<std::int64_t>();
      fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
    if (!fits) {
      *why = "entry " + entry.dump() + " is not a 32-bit integer";
      return std::nullopt;
    }
    list.push_back(entry.get<int>());
  }
  return list;
}

}  // namespace

int SavedProgress::ReadInt(std::string_view key) { return eng::Prefs::GetInt(key, 0); }

void SavedProgress::WriteInt(std::string_view key, int value) { eng::Prefs::SetInt(key, value); }

std::vector<int> SavedProgress::ReadIntList(std::string_view key) {
  std::string text = eng::Prefs::GetString(key, kEmptyListText);
  std::string why;
  if (auto list = DecodeIntList(text, &why)) return std::move(*list);
  eng::Log::Warning("saved progress: \"" + std::string(key) + "\" is not an integer list (" + why +
                    "); reading it as empty");
  return {};
}

void SavedProgress::WriteIntList(std::string_view key, const std::vector<int>& list) {
  eng::Prefs::SetString(key, nlohmann::json{{"list", list}}.dump());
}
