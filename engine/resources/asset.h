// Assets: data shared between objects (meshes, materials, textures, sounds), found by resource
// path. Procedural art registers its assets here at start-up; scene data names them by path.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/type_registry.h"

namespace eng {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
};

// A number never handed out before, for the version counters of GPU-cached data (meshes,
// textures): a renderer that caches by address can then never mistake a new asset that reuses a
// dead one's address for it, since their versions differ.
uint64_t NextAssetVersion();

class AssetRegistry {
 public:
  static void Register(const std::string& path, std::shared_ptr<Asset> asset);
  // Registers `make`, which runs on the first Find of `path` and whose asset is then kept there;
  // a null result unregisters the path. For assets dear to build that many runs never use.
  static void RegisterDeferred(const std::string& path,
                               std::function<std::shared_ptr<Asset>()> make);
  static std::shared_ptr<Asset> Find(std::string_view path);
  template <class T>
  static std::shared_ptr<T> Find(std::string_view path) {
    return std::dynamic_pointer_cast<T>(Find(path));
  }
  static void Clear();
};

namespace detail {
// The asset a field names (null for null), its path in `path` (asset.cpp).
std::shared_ptr<Asset> ReadAssetRef(const Json& j, ReadContext& ctx, std::string& path);
}  // namespace detail

// Asset fields in scene data: the asset's path as a string, or null.
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Read(std::shared_ptr<T>& out, const Json& j, ReadContext& ctx) {
    out.reset();
    std::string path;
    std::shared_ptr<Asset> a = detail::ReadAssetRef(j, ctx, path);
    if (!a) return;
    out = std::dynamic_pointer_cast<T>(a);
    if (!out) FieldFail("asset " + path + " is of another kind");
  }
  static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, const CloneContext&) {
    dst = src;
  }
};

}  // namespace eng
