// Texture pixel access.
#include "engine/render/texture.h"

#include <cmath>
#include <exception>

#include "engine/core/log.h"

namespace eng {
namespace {
// Clamping first keeps the result in 0..255: 0.5 gives 127.5, rounded to 128, and 2 gives 255.
uint8_t ToByte(float v) { return uint8_t(std::lround(math::Clamp01(v) * 255.f)); }
}  // namespace

// A negative size counts as 0, which leaves the pixel array empty.
Texture::Texture(int width, int height, const Color& fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
  pixels_.resize(size_t(width_) * size_t(height_) * 4);
  const uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = rgba[i % 4];
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  // The sign test comes first, since a negative int cast to size_t would be huge. A refusal
  // returns before anything changes, so a waiting painter stays.
  if (width < 0 || height < 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
    Log::Error("texture '" + name + "': " + std::to_string(rgba.size()) + " bytes for " +
               std::to_string(width) + " x " + std::to_string(height) + " pixels; ignored");
    return;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  // A painter left here would run on the next read and overwrite these bytes.
  painter_ = nullptr;
  version_ = NextAssetVersion();
}

void Texture::SetPainter(int width, int height, std::function<std::vector<uint8_t>()> paint) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  pixels_.clear();
  painter_ = std::move(paint);
  version_ = NextAssetVersion();
}

void Texture::Paint() const {
  auto paint = std::move(painter_);
  // Cleared before the call, because a moved-from std::function has an unspecified state and
  // pixels() tests it.
  painter_ = nullptr;
  std::vector<uint8_t> rgba;
  try {
    rgba = paint();
  } catch (const std::exception& e) {
    Log::Error("texture '" + name + "': painting failed: " + e.what());
    rgba.clear();
  }
  const size_t want = size_t(width_) * size_t(height_) * 4;
  if (rgba.size() != want) {
    Log::Error("texture '" + name + "': painted " + std::to_string(rgba.size()) + " bytes for " +
               std::to_string(width_) + " x " + std::to_string(height_) + " pixels");
    rgba.assign(want, 0);
  }
  pixels_ = std::move(rgba);
}

Color Texture::GetPixel(int x, int y) const {
  // Tested before pixels(), so a read outside the picture does not run a waiting painter.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0.f);
  const uint8_t* p = &pixels()[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  return Color(p[0], p[1], p[2], p[3]) / 255.f;
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Painting later would overwrite this one pixel.
  if (painter_) Paint();
  uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
  version_ = NextAssetVersion();
}

// The version moves at the call, not at the writes: code that keeps the reference must call again
// for later changes to be noticed.
std::vector<uint8_t>& Texture::EditPixels() {
  if (painter_) Paint();
  version_ = NextAssetVersion();
  return pixels_;
}

}  // namespace eng
