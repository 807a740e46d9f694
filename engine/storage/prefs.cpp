// The Prefs facade: one backend for the whole process behind a lock.
#include "engine/storage/prefs.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/storage/memory_prefs.h"

namespace eng {
namespace {

std::mutex g_mutex;

// Built on first use so that a Prefs call from a static initialiser still finds a store.
std::unique_ptr<PrefsBackend>& Backend() {
  static std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefs>();
  return backend;
}

}  // namespace

int Prefs::GetInt(std::string_view key, int default_value) {
  std::lock_guard lock(g_mutex);
  return Backend()->GetInt(key).value_or(default_value);
}

void Prefs::SetInt(std::string_view key, int value) {
  std::lock_guard lock(g_mutex);
  Backend()->SetInt(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view default_value) {
  std::lock_guard lock(g_mutex);
  if (auto v = Backend()->GetString(key)) return std::move(*v);
  return std::string(default_value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(g_mutex);
  Backend()->SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) {
  std::lock_guard lock(g_mutex);
  return Backend()->HasKey(key);
}

void Prefs::DeleteAll() {
  std::lock_guard lock(g_mutex);
  Backend()->DeleteAll();
}

std::string Prefs::DumpJson() {
  std::vector<std::pair<std::string, PrefValue>> all;
  {
    std::lock_guard lock(g_mutex);
    all = Backend()->ListAll();
  }
  nlohmann::json out = nlohmann::json::object();  // std::map underneath: sorted by key
  for (auto& [key, value] : all) {
    if (const int* i = std::get_if<int>(&value)) {
      out[key] = *i;
    } else {
      out[key] = std::get<std::string>(std::move(value));
    }
  }
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Prefs::SetBackend(std::unique_ptr<PrefsBackend> backend) {
  if (!backend) backend = std::make_unique<MemoryPrefs>();
  std::unique_ptr<PrefsBackend> old;
  {
    std::lock_guard lock(g_mutex);
    old = std::exchange(Backend(), std::move(backend));
  }
  // `old` closes here, outside the lock: closing a file store may take a while.
}

}  // namespace eng
