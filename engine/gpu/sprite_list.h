// Internal to engine/gpu: textured, coloured triangles in world space (camera-facing
// particles, blob shadows, world-space text and canvases), drawn in list order with the sprite
// programs. Batches split where the texture or the kind of drawing changes, so order is kept.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace eng::gpu {

struct SpriteVertex {
  Vec3 position{0.f};
  Vec2 uv{0.f};
  Color color{1.f};
};

struct SpriteBatch {
  const Texture* texture = nullptr;  // null: plain white
  bool sdf = false;                  // a font's distance-field atlas, drawn at edge `sdf_edge`
  float sdf_edge = 0.5f;
  uint32_t first = 0;  // vertices, three per triangle
  uint32_t count = 0;
};

class SpriteList {
 public:
  const std::vector<SpriteVertex>& vertices() const { return vertices_; }
  const std::vector<SpriteBatch>& batches() const { return batches_; }
  bool empty() const { return vertices_.empty(); }
  void Clear() {
    vertices_.clear();
    batches_.clear();
  }
  // Starts a batch unless the last one draws the same way; then add its triangles.
  void Use(const Texture* texture, bool sdf = false, float sdf_edge = 0.5f) {
    if (!batches_.empty()) {
      const SpriteBatch& b = batches_.back();
      if (b.texture == texture && b.sdf == sdf && (!sdf || b.sdf_edge == sdf_edge)) return;
    }
    batches_.push_back(SpriteBatch{texture, sdf, sdf_edge, uint32_t(vertices_.size()), 0});
  }
  void Triangle(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c) {
    vertices_.insert(vertices_.end(), {a, b, c});
    batches_.back().count += 3;
  }
  // Corners in order around the quad (either way round: sprites draw both faces).
  void Quad(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c,
            const SpriteVertex& d) {
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    batches_.back().count += 6;
  }

 private:
  std::vector<SpriteVertex> vertices_;
  std::vector<SpriteBatch> batches_;
};

}  // namespace eng::gpu
