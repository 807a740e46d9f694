// SpriteList: textured, coloured triangles handed to the renderer by the UI and text builders
// (screen-space UI in pixels with the origin at the bottom left, world-space canvases and text in
// world units), drawn in list order with one simple shader: colour x texture, alpha-blended.
// Also the shape of what SceneRenderer asks of a font for world-space text (TextLayoutFn).
//
// Textures are expected to carry coverage in alpha (a font atlas is white with alpha), so
// colour x texture works for pictures and glyphs alike. A null texture draws plain colour.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/alignment.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace eng {

class Scene;

struct SpriteVertex {
  Vec3 position{0.f};
  Vec2 uv{0.f};
  Color color{1.f};
};

// `count` vertices from `first`, three per triangle, all sampling `texture` (valid for the
// frame).
struct SpriteBatch {
  const Texture* texture = nullptr;
  uint32_t first = 0;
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

  // Appends a triangle; it joins the last batch when the texture is the same.
  void AddTriangle(const Texture* texture, const SpriteVertex& a, const SpriteVertex& b,
                   const SpriteVertex& c) {
    Reserve(texture, 3);
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
  }
  // Corners in order around the quad (either way round: sprites draw both faces).
  void AddQuad(const Texture* texture, const SpriteVertex& a, const SpriteVertex& b,
               const SpriteVertex& c, const SpriteVertex& d) {
    Reserve(texture, 6);
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
  }
  // An axis-aligned rectangle in the z = 0 plane (UI pixels), uv (0,0) at min.
  void AddRect(const Texture* texture, Vec2 min, Vec2 max, const Color& color,
               Vec2 uv_min = Vec2(0.f), Vec2 uv_max = Vec2(1.f)) {
    AddQuad(texture, {{min.x, min.y, 0.f}, {uv_min.x, uv_min.y}, color},
            {{min.x, max.y, 0.f}, {uv_min.x, uv_max.y}, color},
            {{max.x, max.y, 0.f}, {uv_max.x, uv_max.y}, color},
            {{max.x, min.y, 0.f}, {uv_max.x, uv_min.y}, color});
  }

 private:
  void Reserve(const Texture* texture, uint32_t n) {
    if (batches_.empty() || batches_.back().texture != texture)
      batches_.push_back(SpriteBatch{texture, uint32_t(vertices_.size()), 0});
    batches_.back().count += n;
  }

  std::vector<SpriteVertex> vertices_;
  std::vector<SpriteBatch> batches_;
};

// One glyph of laid-out text: a rectangle in the text's own plane (x right, y up, in world units
// at unit scale) and the atlas rectangle it samples.
struct GlyphQuad {
  Vec2 min{0.f};
  Vec2 max{0.f};
  Vec2 uv_min{0.f};
  Vec2 uv_max{0.f};
};

// Lays `text` out with lines `line_height` tall so that the `anchor` point of the text block is
// at the origin; appends its glyphs to *quads and returns the atlas they sample (null: nothing
// can be drawn, e.g. no font).
using TextLayoutFn = std::function<const Texture*(const std::string& text, float line_height,
                                                  Alignment anchor, std::vector<GlyphQuad>* quads)>;

// Fills `out` with the UI of `scene` for a screen of width x height pixels (screen space) or
// with world-space canvases in world units.
using SpriteSourceFn = std::function<void(Scene& scene, int width, int height, SpriteList* out)>;

}  // namespace eng
