#include "engine/resources/asset.h"

#include <atomic>
#include <nlohmann/json.hpp>

namespace eng {
namespace {
std::map<std::string, std::shared_ptr<Asset>, std::less<>>& Table() {
  static std::map<std::string, std::shared_ptr<Asset>, std::less<>> table;
  return table;
}
}  // namespace

uint64_t NextAssetVersion() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void AssetRegistry::Register(const std::string& path, std::shared_ptr<Asset> asset) {
  if (asset && asset->name.empty()) asset->name = path;
  Table()[path] = std::move(asset);
}

std::shared_ptr<Asset> AssetRegistry::Find(std::string_view path) {
  auto& t = Table();
  auto it = t.find(path);
  return it == t.end() ? nullptr : it->second;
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
