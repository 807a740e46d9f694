// Internal to engine/gpu: textured, coloured triangles in world space (camera-facing
// particles, blob shadows, world-space text and canvases), drawn in list order with the sprite
// program. Each vertex says how it reads the texture (see kSpriteMode), so a batch splits only
// where two pieces need different textures: plain shapes join any batch, order is kept.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/gpu/shaders.h"
#include "engine/render/texture.h"

namespace eng::gpu {

struct SpriteVertex {
  Vec3 position{0.f};
  Vec2 uv{0.f};
  Color color{1.f};
  float mode = kSpriteImage;  // set by SpriteList from the Use in force
};

struct SpriteBatch {
  const Texture* texture = nullptr;  // null: plain white
  uint32_t first = 0;                // vertices, three per triangle
  uint32_t count = 0;
};

// How a piece drawn with `texture` reads it: a font's distance-field atlas at edge `sdf_edge`,
// an image, or nothing at all.
inline float SpriteMode(const Texture* texture, bool sdf, float sdf_edge) {
  return sdf ? sdf_edge : texture ? kSpriteImage : kSpritePlain;
}

class SpriteList {
 public:
  const std::vector<SpriteVertex>& vertices() const { return vertices_; }
  const std::vector<SpriteBatch>& batches() const { return batches_; }
  bool empty() const { return vertices_.empty(); }
  void Clear() {
    vertices_.clear();
    batches_.clear();
  }
  // What the next triangles draw with: a new batch only when they need a texture other than
  // the one the last batch has bound.
  void Use(const Texture* texture, bool sdf = false, float sdf_edge = 0.5f) {
    mode_ = SpriteMode(texture, sdf, sdf_edge);
    const bool needs_texture = mode_ != kSpritePlain;
    if (!batches_.empty()) {
      SpriteBatch& b = batches_.back();
      if (!needs_texture || b.texture == texture) return;
      if (!b.texture) {
        b.texture = texture;
        return;
      }
    }
    batches_.push_back(
        SpriteBatch{needs_texture ? texture : nullptr, uint32_t(vertices_.size()), 0});
  }
  void Triangle(SpriteVertex a, SpriteVertex b, SpriteVertex c) {
    a.mode = b.mode = c.mode = mode_;
    vertices_.insert(vertices_.end(), {a, b, c});
    batches_.back().count += 3;
  }
  // Corners in order around the quad (either way round: sprites draw both faces).
  void Quad(SpriteVertex a, SpriteVertex b, SpriteVertex c, SpriteVertex d) {
    a.mode = b.mode = c.mode = d.mode = mode_;
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    batches_.back().count += 6;
  }

 private:
  std::vector<SpriteVertex> vertices_;
  std::vector<SpriteBatch> batches_;
  float mode_ = kSpriteImage;
};

}  // namespace eng::gpu
