// Texture: an RGBA8 picture as plain bytes. Row 0 is the bottom row (as a GPU samples it, v up),
// four bytes per pixel. A GPU renderer uploads it when version() has moved on.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/resources/asset.h"

namespace eng {

class Texture : public Asset {
 public:
  Texture() = default;
  // Filled with `fill` (opaque white by default).
  Texture(int width, int height, const Color& fill = Color(1.f));

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Takes width * height * 4 bytes; another size is an error and ignored.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);

  // Out-of-range reads give transparent black; out-of-range writes are ignored.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);

  // Moves on with every change; unique among all meshes and textures (see NextAssetVersion).
  uint64_t version() const { return version_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = NextAssetVersion();
};

}  // namespace eng
