// Texture: an RGBA8 picture as plain bytes. Row 0 is the bottom row (as a GPU samples it, v up),
// four bytes per pixel. A GPU renderer uploads it when version() has moved on.
//
// A texture may be given a painter instead of pixels: its size is known at once and the painter
// runs the first time anything reads or changes the pixels (a renderer uploading it). Procedural
// art that a headless run only names is then never painted.
#pragma once

#include <cstdint>
#include <functional>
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
  const std::vector<uint8_t>& pixels() const {
    if (painter_) Paint();
    return pixels_;
  }
  // Takes width * height * 4 bytes; another size is an error and ignored. Drops a waiting
  // painter.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // `paint` gives width * height * 4 bytes when first needed; another size or a throw is an
  // error that leaves the picture transparent. The version stays: painting late shows the same
  // picture.
  void SetPainter(int width, int height, std::function<std::vector<uint8_t>()> paint);
  // False while a painter waits to run.
  bool painted() const { return !painter_; }

  // Out-of-range reads give transparent black; out-of-range writes are ignored.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  // The pixels to change in place (painted first if a painter waits). Moves the version on, so
  // a renderer uploads the picture again; the size stays.
  std::vector<uint8_t>& EditPixels();

  // Moves on with every change; unique among all meshes and textures (see NextAssetVersion).
  uint64_t version() const { return version_; }

 private:
  void Paint() const;

  int width_ = 0;
  int height_ = 0;
  mutable std::vector<uint8_t> pixels_;
  mutable std::function<std::vector<uint8_t>()> painter_;
  uint64_t version_ = NextAssetVersion();
};

}  // namespace eng
