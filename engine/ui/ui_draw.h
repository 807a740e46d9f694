// UI draw lists: the triangles a renderer draws for the UI, built on the CPU from the scene.
//
// BuildUiDrawList refreshes the UI layout, then walks every active screen-space canvas (by
// sort_order, then the scene order of their roots) in draw order: a parent before its children,
// later siblings over earlier ones, the graphics of one object in component order; the order the
// UI system hit-tests in reverse. Then the world's advert overlay (its own canvas, not the
// scene's); the UI system's debug buttons come last, over everything.
//  - Image: its RectTransform's rect in its colour, with its texture (looked up by resource path;
//    a missing one draws the plain colour). A fill method keeps the fill_amount part: horizontal
//    and vertical cut the rect from the fill origin, radial sweeps around the centre from the
//    origin side (angles measured in the rect's own proportions, so 0.125 reaches a corner).
//    Rounded corners and outlines get a one-pixel soft edge; a plain image is an exact quad.
//  - Text: laid out in its rect (see TextLayout), with an optional outline under the glyphs.
//  - Button: its tint multiplies the colour of the graphics on its object; its display scale
//    scales it and everything under it about the button's pivot.
//  - On a landscape screen, after the canvases: kTurnPhoneHint in a small pill right of the
//    portrait column of a canvas that keeps one (Canvas::portrait_column).
// Objects that are inactive or being destroyed, disabled graphics, graphics without a
// RectTransform, elements of zero scale and fully transparent colours emit nothing.
//
// Vertices are in screen pixels, origin bottom-left, y up; colours are straight-alpha RGBA8;
// triangles are counter-clockwise unless an element is mirrored, so draw without face culling.
// A renderer draws the batches in order with blending
// (src_alpha, one_minus_src_alpha), no depth test, colour = vertex colour × texture (white when
// the batch has none). kSdfText batches sample a Font atlas: alpha = vertex alpha ×
// smoothstep(sdf_edge - w, sdf_edge + w, texture.a) with w about fwidth(texture.a) * 0.7.
// Batches split wherever the texture, kind or edge changes, so draw order is kept exactly.
//
// World-space canvases and world-space text (TextMesh) are drawn in 3D by the renderer: their
// lists hold positions in the local units of the canvas or text object (its xy plane; text reads
// along +x with +y up, seen looking along the object's forward) plus the matrix into the world.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/core/math.h"

namespace eng {

inline constexpr const char* kTurnPhoneHint = "Turn your phone";

class Scene;
class Canvas;
class Texture;
class TextMesh;

struct UiVertex {
  Vec2 position{0.f};
  Vec2 uv{0.f};
  uint8_t color[4] = {255, 255, 255, 255};
};

// 20 bytes: position at 0, uv at 8, colour at 16 (normalised unsigned bytes).
static_assert(sizeof(UiVertex) == 20);

enum class UiBatchKind : uint8_t { kColor, kSdfText };

struct UiBatch {
  const Texture* texture = nullptr;  // null: plain white
  UiBatchKind kind = UiBatchKind::kColor;
  float sdf_edge = 0.5f;  // kSdfText: atlas alpha of the drawn outline (lower is bolder)
  uint32_t first_index = 0;
  uint32_t index_count = 0;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
  std::vector<UiBatch> batches;   // in draw order; their index ranges follow one another

  void Clear();
  bool empty() const { return indices.empty(); }
};

// Texture pointers stay valid while their assets are registered and the scene is unchanged.
UiDrawList BuildUiDrawList(Scene& scene);
// The same into an existing list (cleared first), keeping its memory from frame to frame.
void BuildUiDrawList(Scene& scene, UiDrawList& out);

struct WorldCanvasDraw {
  const Canvas* canvas = nullptr;
  glm::mat4 local_to_world{1.f};
  UiDrawList list;  // in the canvas object's local units
};

// Every active world-space canvas of the scene (a progress bar over a table). Soft edges are
// `feather` canvas units wide, since the size of a pixel depends on the camera.
std::vector<WorldCanvasDraw> BuildWorldCanvasDraws(Scene& scene, float feather = 0.02f);

// A TextMesh's glyphs in its object's local units (draw with its transform's local_to_world);
// empty when no font is loaded.
UiDrawList BuildTextMeshDraw(const TextMesh& text);

}  // namespace eng
