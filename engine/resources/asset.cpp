/*
 * Keeps one process-wide table from path to asset, where an entry holds either a finished asset or
 * a function that makes it on the first Find. Registering a path again replaces its entry whole,
 * and Find returns null for an unknown path. The table has no lock, so calls from several threads
 * must not overlap. ReadAssetRef is the strict way in for scene data: a name that finds nothing is
 * an error there.
 */
#include "engine/resources/asset.h"

#include <atomic>
#include <nlohmann/json.hpp>

namespace eng {
namespace {
struct Entry {
  std::shared_ptr<Asset> asset;
  std::function<std::shared_ptr<Asset>()> make;  // deferred, until the first Find
};
std::map<std::string, Entry, std::less<>>& Table() {
  static std::map<std::string, Entry, std::less<>> table;
  return table;
}
}  // namespace

uint64_t NextAssetVersion() {
  static std::atomic<uint64_t> next{1};
  // Relaxed order is enough, since callers need the numbers to differ and nothing else is
  // published with them.
  return next.fetch_add(1, std::memory_order_relaxed);
}

void AssetRegistry::Register(const std::string& path, std::shared_ptr<Asset> asset) {
  if (asset && asset->name.empty()) asset->name = path;
  Table()[path] = Entry{std::move(asset), nullptr};
}

void AssetRegistry::RegisterDeferred(const std::string& path,
                                     std::function<std::shared_ptr<Asset>()> make) {
  Table()[path] = Entry{nullptr, std::move(make)};
}

std::shared_ptr<Asset> AssetRegistry::Find(std::string_view path) {
  auto& t = Table();
  auto it = t.find(path);
  if (it == t.end()) return nullptr;
  if (!it->second.make) return it->second.asset;
  // `make` may register or find other assets: take it out first and look the path up again.
  const std::string key = it->first;
  std::function<std::shared_ptr<Asset>()> make = std::move(it->second.make);
  // A moved-from std::function may hold anything, so it is emptied by hand; a nested Find of this
  // path then gets null instead of running `make` again.
  it->second.make = nullptr;
  std::shared_ptr<Asset> made = make();
  it = t.find(key);
  if (it == t.end() || it->second.make || it->second.asset) return made;  // replaced meanwhile
  if (!made) {
    t.erase(it);
    return nullptr;
  }
  if (made->name.empty()) made->name = key;
  it->second.asset = made;
  return made;
}

void AssetRegistry::Clear() { Table().clear(); }

namespace detail {
std::shared_ptr<Asset> ReadAssetRef(const Json& j, ReadContext& ctx, std::string& path) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) FieldFail(std::string("expected an asset path, got ") + JsonTypeName(j));
  path = j.get<std::string>();
  std::shared_ptr<Asset> a = ctx.LoadAsset(path);
  if (!a) FieldFail("no asset named " + path);
  return a;
}
}  // namespace detail

}  // namespace eng
