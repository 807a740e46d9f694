// UI draw lists: shapes (quads, rounded rectangles, outlines), fill clipping, text and the walk
// over canvases.
//
// [SECTION] Emitter: batches, vertices and triangles
// [SECTION] Fill regions: the part of a rect an image's fill keeps
// [SECTION] Shapes: plain and rounded images, glyph quads
// [SECTION] Canvas walks
#include "engine/ui/ui_draw.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "engine/core/context.h"
#include "engine/core/screen.h"
#include "engine/render/font.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/resources/asset.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace eng {

// Turns visible canvases, debug buttons and text meshes into lists of vertices, indices and
// batches. The canvas builders refresh the UI when there is a context, gather canvases in drawing
// order and let CanvasWalk go down each tree, carrying the parent's rect and the press scale
// along. Images go through ShapeBuilder and text through EmitText, and both write by way of an
// Emitter. A batch must be set before triangles are added, because they are counted on the last
// one. Emission order is layering order: what comes later lies over what came before.
void UiDrawList::Clear() {
  vertices.clear();
  indices.clear();
  batches.clear();
}

namespace {

// A 2D affine map: local units to output units (screen pixels or canvas units).
struct Affine {
  Vec2 x_axis{1.f, 0.f};
  Vec2 y_axis{0.f, 1.f};
  Vec2 origin{0.f};
  Vec2 operator()(Vec2 p) const { return origin + x_axis * p.x + y_axis * p.y; }
  // Output units per local unit (area-preserving mean of the two axes).
  float scale() const { return std::sqrt(std::fabs(x_axis.x * y_axis.y - x_axis.y * y_axis.x)); }
  // glm matrices are stored by column: m[0] and m[1] are the images of the x and y axes, and m[3]
  // is the translation. Dropping z flattens a tilted element onto the xy plane.
  static Affine FromMatrix(const glm::mat4& m) {
    return Affine{Vec2(m[0][0], m[0][1]), Vec2(m[1][0], m[1][1]), Vec2(m[3][0], m[3][1])};
  }
};

// Scaling about a point, applied after an element's own map: the pressed look of buttons.
struct PressScale {
  float factor = 1.f;
  Vec2 offset{0.f};
  Vec2 operator()(Vec2 p) const { return p * factor + offset; }
  // This scale, then `outer`.
  PressScale Then(const PressScale& outer) const {
    // The inner offset is scaled too, since outer(inner(p)) is (p * f + o) * F + O. Factor 0.5
    // with offset 10, then factor 2 with offset 1, gives p * 1 + 21.
    return PressScale{factor * outer.factor, offset * outer.factor + outer.offset};
  }
};

// The axes are directions and take the factor alone; the offset moves only the origin.
Affine Compose(const PressScale& s, const Affine& a) {
  return Affine{a.x_axis * s.factor, a.y_axis * s.factor, s(a.origin)};
}

struct PolyVertex {
  Vec2 p;
  Vec2 uv;
  Color c;
};

PolyVertex Mix(const PolyVertex& a, const PolyVertex& b, float t) {
  return {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t, a.c + (b.c - a.c) * t};
}

constexpr float kNoEdge = 0.5f;  // the edge field of batches that are not text

// Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t ToByte(float v) { return uint8_t(math::Clamp01(v) * 255.f + 0.5f); }

void SetColor(UiVertex& v, const Color& c) {
  v.color[0] = ToByte(c.r);
  v.color[1] = ToByte(c.g);
  v.color[2] = ToByte(c.b);
  v.color[3] = ToByte(c.a);
}

// Divides by both sides of the rect, so neither may be zero; DrawGraphics and DrawDebugButtons
// skip such rects before drawing. The result is (0, 0) at the minimum corner and (1, 1) at the
// maximum one.
Vec2 UvIn(const Rect& r, Vec2 p) { return (p - r.min()) / r.size(); }

// Keeps a * x + b * y + c >= 0.
struct HalfPlane {
  // The coefficients need no normalising: clipping uses only the sign of Eval and the ratio
  // between two of its values.
  float a = 0.f, b = 0.f, c = 0.f;
  float Eval(Vec2 p) const { return a * p.x + b * p.y + c; }
};

// A convex part of the fill: the intersection of up to two half-planes (none: everything).
struct FillRegion {
  HalfPlane planes[2];
  int count = 0;
};

// =================================================================================================
// [SECTION] Emitter: batches, vertices and triangles
// =================================================================================================

class Emitter {
 public:
  explicit Emitter(UiDrawList& out) : out_(out) {}

  // Starts a new batch only when something that matters differs from the last one, so similar
  // neighbours share a batch. The edge is compared for text alone, as other kinds have no use for
  // it.
  void SetBatch(const Texture* texture, UiBatchKind kind, float edge) {
    if (!out_.batches.empty()) {
      UiBatch& last = out_.batches.back();
      if (last.texture == texture && last.kind == kind &&
          (kind != UiBatchKind::kSdfText || last.sdf_edge == edge))
        return;
      // Its first_index still fits, because no index has been added since it was opened.
      if (last.index_count == 0) {  // never used: take it over
        last.texture = texture;
        last.kind = kind;
        last.sdf_edge = edge;
        return;
      }
    }
    UiBatch b;
    b.texture = texture;
    b.kind = kind;
    b.sdf_edge = edge;
    b.first_index = uint32_t(out_.indices.size());
    out_.batches.push_back(b);
  }

  // A convex polygon (local units), clipped to each fill region, mapped and fanned.
  void Polygon(const PolyVertex* v, size_t n, const Affine& map,
               const std::vector<FillRegion>& regions) {
    for (const FillRegion& region : regions) {
      // Every region starts from a fresh copy of the polygon, since the previous cut changed a_.
      // Regions that overlapped would paint the shared part twice.
      a_.assign(v, v + n);
      // Fewer than three vertices left means the polygon lies outside, and the remaining planes
      // can be skipped.
      for (int i = 0; i < region.count && a_.size() >= 3; ++i) Clip(region.planes[i]);
      if (a_.size() >= 3) Fan(a_, map);
    }
  }

  // A quad given counter-clockwise, no clipping.
  void Quad(const PolyVertex (&v)[4], const Affine& map) {
    a_.assign(v, v + 4);
    Fan(a_, map);
  }

  // Mapped vertices of one colour, uv across `r`; returns the index of the first.
  uint32_t Vertices(const std::vector<Vec2>& points, const Rect& r, const Color& c,
                    const Affine& map) {
    // Taken before the points are added, so point i of this call has index base + i.
    const uint32_t base = uint32_t(out_.vertices.size());
    UiVertex v;
    SetColor(v, c);
    for (const Vec2& p : points) {
      v.position = map(p);
      v.uv = UvIn(r, p);
      out_.vertices.push_back(v);
    }
    return base;
  }

  // Needs a batch to be set first, as the count goes to the last one. Vertices belong to no batch
  // and may be added before it, which Shared relies on.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    out_.indices.push_back(a);
    out_.indices.push_back(b);
    out_.indices.push_back(c);
    out_.batches.back().index_count += 3;
  }

  // Only the last batch can be empty, because SetBatch reuses an empty one before it opens
  // another.
  void Finish() {
    if (!out_.batches.empty() && out_.batches.back().index_count == 0) out_.batches.pop_back();
  }

 private:
  // Follows the edges of the polygon, keeps the corners on the inner side and adds a point
  // wherever an edge crosses the plane. A convex polygon stays convex and gains at most one
  // vertex. Corners exactly on the plane count as inside.
  void Clip(const HalfPlane& plane) {
    b_.clear();
    const size_t n = a_.size();
    for (size_t i = 0; i < n; ++i) {
      const PolyVertex& cur = a_[i];
      const PolyVertex& next = a_[(i + 1) % n];
      const float dc = plane.Eval(cur.p), dn = plane.Eval(next.p);
      if (dc >= 0.f) b_.push_back(cur);
      // The two ends lie on different sides here, so dc - dn cannot be zero. With dc = 3 and dn =
      // -1 the crossing is at t = 0.75. Mix blends uv and colour as well, so a cut does not shift
      // the picture or a gradient.
      if ((dc >= 0.f) != (dn >= 0.f)) b_.push_back(Mix(cur, next, dc / (dc - dn)));
    }
    a_.swap(b_);
  }

  // Joins the first vertex to every following edge, which covers the polygon only if it is convex.
  // A quad gives the triangles 0, 1, 2 and 0, 2, 3.
  void Fan(const std::vector<PolyVertex>& poly, const Affine& map) {
    const uint32_t base = uint32_t(out_.vertices.size());
    for (const PolyVertex& pv : poly) {
      UiVertex v;
      v.position = map(pv.p);
      v.uv = pv.uv;
      SetColor(v, pv.c);
      out_.vertices.push_back(v);
    }
    for (uint32_t i = 1; i + 1 < poly.size(); ++i) {
      out_.indices.push_back(base);
      out_.indices.push_back(base + i);
      out_.indices.push_back(base + i + 1);
    }
    // The polygon must have at least three vertices; with fewer the unsigned subtraction would
    // wrap around.
    out_.batches.back().index_count += uint32_t(poly.size() - 2) * 3;
  }

  UiDrawList& out_;
  std::vector<PolyVertex> a_, b_;
};

// =================================================================================================
// [SECTION] Fill regions: the part of a rect an image's fill keeps
// =================================================================================================

// Empty when nothing is kept; one region without planes when everything is.
std::vector<FillRegion> FillRegions(const Image& image, const Rect& r) {
  const float amount = image.fill_amount();
  if (image.fill_method == Image::FillMethod::kNone || amount >= 1.f) return {FillRegion{}};
  if (amount <= 0.f) return {};
  FillRegion one;
  one.count = 1;
  switch (image.fill_method) {
    case Image::FillMethod::kHorizontal:
      // Each plane is zero at the cut and positive on the kept side. With x = 0, width 200 and
      // amount 0.25, a fill from the left keeps -x + 50 >= 0 and one from the right keeps x - 150
      // >= 0.
      one.planes[0] = image.fill_origin == 1 ? HalfPlane{1.f, 0.f, -(r.x + r.width * (1 - amount))}
                                             : HalfPlane{-1.f, 0.f, r.x + r.width * amount};
      return {one};
    case Image::FillMethod::kVertical:
      one.planes[0] = image.fill_origin == 1 ? HalfPlane{0.f, 1.f, -(r.y + r.height * (1 - amount))}
                                             : HalfPlane{0.f, -1.f, r.y + r.height * amount};
      return {one};
    // Only kRadial gets this far, since kNone has returned above.
    default:
      break;
  }
  // Radial: wedges of at most a quarter turn, each the intersection of two half-planes, in the
  // rect's normalised space (q = (p - centre) / half size).
  const Vec2 c = r.center();
  const Vec2 half = r.size() * 0.5f;
  // Writes ux * qy - uy * qx out in terms of x and y, so the plane can be tested on local points
  // directly. An angle of 0 gives y / half.y - c.y / half.y, which keeps the upper half. In
  // normalised space 45 degrees points at a corner whatever the proportions of the rect.
  const auto cross_from = [&](float angle) {  // cross(u, q) >= 0: q is counter-clockwise of u
    const float ux = std::cos(angle), uy = std::sin(angle);
    return HalfPlane{-uy / half.x, ux / half.y, uy * c.x / half.x - ux * c.y / half.y};
  };
  static constexpr float kStart[] = {-0.5f, 0.f, 0.5f, 1.f};  // bottom, right, top, left
  // The table is in units of pi, with angles counter-clockwise from the right. An origin outside 0
  // to 3 is clamped to the nearest entry.
  const float start = kStart[std::clamp(image.fill_origin, 0, 3)] * math::kPi;
  const float dir = image.fill_clockwise ? -1.f : 1.f;
  const float sweep = amount * 2.f * math::kPi;
  std::vector<FillRegion> out;
  // Two half-planes cannot describe a wedge wider than half a turn, hence the pieces. An amount of
  // 0.6 is 216 degrees and gives wedges of 90, 90 and 36. The small margin stops rounding from
  // adding a sliver at the end.
  for (float done = 0.f; done < sweep - 1e-6f; done += 0.5f * math::kPi) {
    const float step = std::min(0.5f * math::kPi, sweep - done);
    float a0 = start + dir * done, a1 = start + dir * (done + step);
    // A clockwise fill runs towards smaller angles; once the pair is sorted, the same two planes
    // serve both directions.
    if (a1 < a0) std::swap(a0, a1);
    FillRegion w;
    w.count = 2;
    w.planes[0] = cross_from(a0);
    const HalfPlane to = cross_from(a1);
    // Negated, the plane keeps what lies clockwise of a1, so together they keep the points between
    // a0 and a1.
    w.planes[1] = HalfPlane{-to.a, -to.b, -to.c};
    out.push_back(w);
  }
  return out;
}

// =================================================================================================
// [SECTION] Shapes: plain and rounded images, glyph quads
// =================================================================================================

constexpr int kMaxCornerSegments = 16;

// Corner directions of a rounded rect, counter-clockwise from the bottom-left corner's arc.
// Zero segments give one point per corner (square corners).
const std::vector<Vec2>& CornerDirections(int segments) {
  // Built on first use for every segment count and kept until the program ends, so callers may
  // hold on to the returned reference, as dirs_ does.
  static const auto table = [] {
    std::vector<std::vector<Vec2>> t(kMaxCornerSegments + 1);
    for (int n = 0; n <= kMaxCornerSegments; ++n)
      for (int k = 0; k < 4; ++k) {
        // Corner k starts at 180 + 90 * k degrees: corner 0 covers 180 to 270, the bottom-left
        // arc. Both ends of an arc are stored, so n segments give n + 1 points per corner.
        const float a0 = math::kPi * (1.f + 0.5f * float(k));
        for (int i = 0; i <= n; ++i) {
          // The max avoids dividing by zero for square corners, where n is 0.
          const float a = a0 + 0.5f * math::kPi * float(i) / float(std::max(n, 1));
          t[n].push_back(n == 0 ? Vec2(0.f) : Vec2(std::cos(a), std::sin(a)));
          if (n == 0) break;
        }
      }
    return t;
  }();
  return table[std::clamp(segments, 0, kMaxCornerSegments)];
}

// A rounded rect inset by `inset`, with the same number of points whatever the inset so that
// rings between two insets pair up.
void RoundedOutline(const Rect& r, float radius, float inset, const std::vector<Vec2>& dirs,
                    std::vector<Vec2>& out) {
  out.clear();
  // The arc shrinks by the inset while its centre stays put: radius 10 at inset 4 has arc radius
  // 6, with the centre still 10 from each edge. Once the inset passes the radius the corner is
  // square, and all points of its arc coincide instead of going missing.
  const float rad = std::max(radius - inset, 0.f);
  const Vec2 lo = r.min() + Vec2(inset + rad), hi = r.max() - Vec2(inset + rad);
  const Vec2 centres[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  // The directions come as four equal runs, one per corner, so i / per_corner selects the centre
  // that belongs to direction i.
  const size_t per_corner = dirs.size() / 4;
  for (size_t i = 0; i < dirs.size(); ++i) out.push_back(centres[i / per_corner] + rad * dirs[i]);
}

struct ShapeStyle {
  Color body;
  Color outline;
  float radius = 0.f;
  float outline_width = 0.f;
  const Texture* texture = nullptr;
};

// Rounded and outlined images as nested rounded outlines ("levels", from the rim inwards), each
// of one colour, joined by bands of quads; the innermost level is filled. Without a fill cut the
// levels share their vertices; with one every quad is clipped on its own.
class ShapeBuilder {
 public:
  explicit ShapeBuilder(Emitter& emit) : emit_(emit) {}

  // `feather`: the soft edge width in local units.
  void Draw(const Rect& r, const ShapeStyle& s, const Affine& map, float feather,
            const std::vector<FillRegion>& fill) {
    if (fill.empty()) return;
    // Opposite sides meet at half the shorter side, so no radius, outline or level may go deeper.
    const float max_inset = 0.5f * std::min(r.width, r.height);
    const float radius = std::clamp(s.radius, 0.f, max_inset);
    const float outline = std::clamp(s.outline_width, 0.f, max_inset);
    if (radius <= 0.f && outline <= 0.f) {
      emit_.SetBatch(s.texture, UiBatchKind::kColor, kNoEdge);
      const Vec2 corners[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
      PolyVertex quad[4];
      for (int i = 0; i < 4; ++i) quad[i] = {corners[i], UvIn(r, corners[i]), s.body};
      emit_.Polygon(quad, 4, map, fill);
      return;
    }
    // Segments follow the size in output units, so a scaled-up corner stays smooth. A radius of 28
    // gives 28 / 3.5 = 8 segments per corner; rounded corners get from 2 to 16.
    const float radius_px = radius * map.scale();
    const int segments =
        radius <= 0.f ? 0 : std::clamp(int(std::ceil(radius_px / 3.5f)), 2, kMaxCornerSegments);
    dirs_ = &CornerDirections(segments);
    const auto fade = [](Color c) { return Color(c.r, c.g, c.b, 0.f); };

    // Bands on white carry the outline; the blend into the body belongs to the body's texture.
    levels_.clear();
    if (outline > 0.f) {
      // The solid part begins after the soft rim, so an outline thinner than the feather is
      // widened to it. Outline 4 with feather 1 gives levels at 0, 1, 4 and 5: fade in, solid
      // colour, blend into the body. Outline 0.5 with feather 1 gives 0, 1 and 2.
      const float solid_end = std::max(outline, feather);
      levels_.push_back({0.f, fade(s.outline), nullptr});
      levels_.push_back({feather, s.outline, nullptr});
      // Left out when it would coincide with the level before it.
      if (outline > feather) levels_.push_back({solid_end, s.outline, s.texture});
      levels_.push_back({solid_end + feather, s.body, s.texture});
      // The band inwards of level 1 is solid outline if another outline level follows; otherwise
      // it is already the blend into the body and needs the body's texture.
      levels_[1].band_texture = outline > feather ? nullptr : s.texture;
    } else {
      // Without an outline the body itself fades in from the rim. The colour is kept and only
      // alpha starts at 0, so the edge does not darken.
      levels_.push_back({0.f, fade(s.body), s.texture});
      levels_.push_back({feather, s.body, s.texture});
    }
    // Levels past the middle collapse onto it, and the fill goes.
    bool filled = true;
    // With a shorter side of 6, levels at 3 and 4 both end up at 3: the band between them has no
    // width, and there is no inner area left to fill.
    for (Level& level : levels_)
      if (level.inset >= max_inset) {
        level.inset = max_inset;
        filled = false;
      }

    // One region without planes is how FillRegions reports an uncut image, and only then can
    // neighbouring quads share vertices.
    if (fill.size() == 1 && fill[0].count == 0)
      Shared(r, radius, map, filled, s.texture);
    else
      Clipped(r, radius, map, filled, s.texture, fill);
  }

 private:
  struct Level {
    float inset;
    Color color;
    const Texture* band_texture;  // of the band from this level inwards
  };

  void Shared(const Rect& r, float radius, const Affine& map, bool filled,
              const Texture* body_texture) {
    const uint32_t n = uint32_t(dirs_->size());
    std::vector<uint32_t>& bases = bases_;
    bases.clear();
    // All levels have n points in the same order, so point i of one level faces point i of the
    // next.
    for (const Level& level : levels_) {
      RoundedOutline(r, radius, level.inset, *dirs_, points_);
      bases.push_back(emit_.Vertices(points_, r, level.color, map));
    }
    for (size_t l = 0; l + 1 < levels_.size(); ++l) {
      emit_.SetBatch(levels_[l].band_texture, UiBatchKind::kColor, kNoEdge);
      // Each quad lies between points i and j of the outer level and the same points of the inner
      // one, split into two triangles. The modulo closes the ring at the last point.
      const uint32_t o = bases[l], in = bases[l + 1];
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % n;
        emit_.Triangle(o + i, o + j, in + j);
        emit_.Triangle(o + i, in + j, in + i);
      }
    }
    if (!filled) return;
    emit_.SetBatch(body_texture, UiBatchKind::kColor, kNoEdge);
    // Reuses the vertices of the innermost level; the outline is convex, so a fan from its first
    // point covers it.
    const uint32_t c = bases.back();
    for (uint32_t i = 1; i + 1 < n; ++i) emit_.Triangle(c, c + i, c + i + 1);
  }

  // Does the work of Shared with separate quads, because a cut creates vertices that neighbours do
  // not have in common. Each quad goes through Polygon, which clips it to every fill region.
  void Clipped(const Rect& r, float radius, const Affine& map, bool filled,
               const Texture* body_texture, const std::vector<FillRegion>& fill) {
    for (size_t l = 0; l + 1 < levels_.size(); ++l) {
      const Level& from = levels_[l];
      const Level& to = levels_[l + 1];
      // Levels that collapsed onto the middle have the same inset and no band between them.
      if (from.inset >= to.inset) continue;
      emit_.SetBatch(from.band_texture, UiBatchKind::kColor, kNoEdge);
      RoundedOutline(r, radius, from.inset, *dirs_, outer_);
      RoundedOutline(r, radius, to.inset, *dirs_, inner_);
      const size_t n = outer_.size();
      for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        // Happens where the arcs of both levels have shrunk to a single point. If only one of them
        // has, the quad is still a triangle and is kept.
        if (outer_[i] == outer_[j] && inner_[i] == inner_[j]) continue;
        // Out along the outer edge and back along the inner one, so the corners go round the quad
        // in order, as clipping and fanning need.
        const PolyVertex quad[4] = {{outer_[i], UvIn(r, outer_[i]), from.color},
                                    {outer_[j], UvIn(r, outer_[j]), from.color},
                                    {inner_[j], UvIn(r, inner_[j]), to.color},
                                    {inner_[i], UvIn(r, inner_[i]), to.color}};
        emit_.Polygon(quad, 4, map, fill);
      }
    }
    if (!filled) return;
    emit_.SetBatch(body_texture, UiBatchKind::kColor, kNoEdge);
    RoundedOutline(r, radius, levels_.back().inset, *dirs_, outer_);
    poly_.clear();
    for (const Vec2& p : outer_) poly_.push_back({p, UvIn(r, p), levels_.back().color});
    emit_.Polygon(poly_.data(), poly_.size(), map, fill);
  }

  Emitter& emit_;
  std::vector<Level> levels_;
  const std::vector<Vec2>* dirs_ = nullptr;
  std::vector<Vec2> points_, outer_, inner_;
  std::vector<uint32_t> bases_;
  std::vector<PolyVertex> poly_;
};

void EmitGlyphs(Emitter& emit, const Font& font, const TextLayout& layout, Color color, float edge,
                const Affine& map) {
  // All glyphs of a font come from its atlas, so a whole text fits in one batch. The outline pass
  // has a different edge and therefore gets a batch of its own.
  emit.SetBatch(font.atlas().get(), UiBatchKind::kSdfText, edge);
  for (const GlyphQuad& q : layout.quads) {
    const PolyVertex v[4] = {{q.min, q.uv_min, color},
                             {{q.max.x, q.min.y}, {q.uv_max.x, q.uv_min.y}, color},
                             {q.max, q.uv_max, color},
                             {{q.min.x, q.max.y}, {q.uv_min.x, q.uv_max.y}, color}};
    emit.Quad(v, map);
  }
}

// Outline first, then the glyphs over it.
void EmitText(Emitter& emit, const Font& font, const TextLayout& layout, Color color,
              float outline_width, Color outline_color, const Affine& map) {
  if (outline_width > 0.f && outline_color.a > 0.f && layout.units_per_base_pixel > 0.f) {
    // Turns the width from layout units into pixels of the font's base size: 4 units at 2 units
    // per pixel are 2 pixels. The check above keeps the divisor positive.
    const float base_px = outline_width / layout.units_per_base_pixel;
    // A lower edge accepts more of the distance field and so fattens the glyph. An sdf_edge of 0.5
    // falling by 0.1 per pixel gives 0.3 for 2 pixels. The floor of one byte step keeps the edge
    // above zero however wide the outline is.
    const float edge =
        std::max(font.sdf_edge() - base_px * font.sdf_alpha_per_pixel(), 1.f / 255.f);
    EmitGlyphs(emit, font, layout, outline_color, edge, map);
  }
  if (color.a > 0.f) EmitGlyphs(emit, font, layout, color, font.sdf_edge(), map);
}

// =================================================================================================
// [SECTION] Canvas walks
// =================================================================================================

bool Visible(const GameObject* go) { return go->active_in_hierarchy() && !go->destroy_pending(); }

// Compares the exact type, which is enough for the final classes it is used with here; an object
// of a class derived from T would not match.
template <class T>
T* Exact(Component* c) {
  return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
}

// A disabled canvas counts as well. The walk of the outer canvas stops at it either way, and
// CollectCanvases lists it separately only when it is enabled, so disabling a nested canvas hides
// its whole subtree.
bool HasCanvas(const GameObject* go) {
  for (const auto& c : go->components())
    if (Exact<Canvas>(c.get()) && !c->destroy_pending()) return true;
  return false;
}

// Draws canvas trees depth first, a parent's graphics before its children's, so children lie on
// top. One walk can serve several canvases in turn, and its emitter then carries batches on from
// one canvas to the next.
class CanvasWalk {
 public:
  // `to_output` maps world positions into the list's space (identity for screen canvases);
  // `feather` is the soft edge width in output units.
  CanvasWalk(UiDrawList& out, const glm::mat4& to_output, float feather)
      : emit_(out), shapes_(emit_), to_output_(to_output), feather_(feather) {}

  // The parent's rect is handed down so that no element has to climb its parents for a size. An
  // object without a RectTransform draws nothing and gives its children a zero rect, but they are
  // still visited.
  void Walk(Transform* t, const Rect& parent_rect, const PressScale& press) {
    GameObject* go = t->game_object();
    RectTransform* rect = RectTransform::Of(go);
    const Rect own = rect ? rect->LocalRectIn(parent_rect.size()) : Rect{};
    Button* button = nullptr;
    for (const auto& c : go->components())
      if (Button* b = Exact<Button>(c.get()); b && b->is_active_and_enabled()) {
        button = b;
        break;
      }
    PressScale child_press = press;
    if (button && button->display_scale() != 1.f) {
      // Column 3 of the matrix is the object's origin, which is where the pivot lies. It goes
      // through the scale inherited so far, so a button inside a pressed button shrinks about the
      // place where its pivot is seen.
      const Vec2 pivot = press(Vec2(to_output_ * t->local_to_world()[3]));
      const float s = button->display_scale();
      // This offset leaves the pivot where it is: with a pivot at 100 and a scale of 0.9, 100 maps
      // to 90 + 10 = 100 and 200 maps to 190.
      child_press = press.Then(PressScale{s, pivot * (1.f - s)});
    }
    // The button's own graphics take the scale as well as its children. The tint stops here,
    // because the button is not passed further down.
    if (rect) DrawGraphics(go, own, button, child_press);
    for (Transform* child : t->children()) {
      GameObject* cgo = child->game_object();
      if (Visible(cgo) && !HasCanvas(cgo)) Walk(child, own, child_press);
    }
  }

  void Finish() { emit_.Finish(); }

 private:
  void DrawGraphics(GameObject* go, const Rect& own, const Button* button,
                    const PressScale& press) {
    const Affine map =
        Compose(press, Affine::FromMatrix(to_output_ * go->transform()->local_to_world()));
    const float scale = map.scale();
    // Written as a negated comparison so that a NaN scale is turned away too. The later divisions
    // by the scale and by the rect's sides depend on this check.
    if (!(scale > 1e-6f) || own.width <= 0.f || own.height <= 0.f) return;
    const Color tint = button ? button->tint() : Color(1.f);
    for (const auto& c : go->components()) {
      if (c->destroy_pending() || !c->is_active_and_enabled()) continue;
      if (Image* image = Exact<Image>(c.get())) {
        // The feather is given in output units while shapes are built in local ones: at a scale of
        // 2, a soft edge of 1 is 0.5 local units.
        DrawImage(*image, own, tint, map, feather_ / scale);
      } else if (Text* text = Exact<Text>(c.get())) {
        DrawText(*text, own, tint, map);
      }
    }
  }

  void DrawImage(const Image& image, const Rect& own, Color tint, const Affine& map,
                 float feather) {
    ShapeStyle style;
    style.body = image.color * tint;
    style.outline = image.outline_color * tint;
    style.radius = image.corner_radius;
    style.outline_width = image.outline_width;
    const bool outlined = image.outline_width > 0.f && style.outline.a > 0.f;
    // An invisible outline must not take up room, or the body would start further in behind an
    // empty band.
    if (!outlined) style.outline_width = 0.f;
    if (style.body.a <= 0.f && !outlined) return;
    // The style holds a plain pointer, which does not keep the texture alive.
    if (!image.texture.empty()) style.texture = AssetRegistry::Find<Texture>(image.texture).get();
    shapes_.Draw(own, style, map, feather, FillRegions(image, own));
  }

  void DrawText(const Text& text, const Rect& own, Color tint, const Affine& map) {
    if (text.text.empty()) return;
    std::shared_ptr<Font> font = FindFont(text.font);
    if (!font) return;
    TextStyle style;
    style.size = text.font_size;
    style.alignment = text.alignment;
    const TextLayout layout = LayoutText(*font, text.text, style, TextBox{own.min(), own.size()});
    EmitText(emit_, *font, layout, text.color * tint, text.outline_width, text.outline_color * tint,
             map);
  }

  Emitter emit_;
  ShapeBuilder shapes_;
  glm::mat4 to_output_;
  float feather_;
};

void CollectCanvases(Transform* t, bool world_space, std::vector<Canvas*>& out) {
  GameObject* go = t->game_object();
  // Nothing below an invisible object can be visible, so the descent ends here.
  if (!Visible(go)) return;
  for (const auto& c : go->components())
    if (Canvas* canvas = Exact<Canvas>(c.get()); canvas && !c->destroy_pending() &&
                                                 canvas->is_active_and_enabled() &&
                                                 canvas->world_space == world_space)
      out.push_back(canvas);
  // A nested canvas is added after the one that contains it.
  for (Transform* child : t->children()) CollectCanvases(child, world_space, out);
}

std::vector<Canvas*> Canvases(Scene& scene, bool world_space) {
  std::vector<Canvas*> out;
  for (GameObject* root : scene.roots()) CollectCanvases(root->transform(), world_space, out);
  // The sort must be stable: canvases with equal sort_order keep the hierarchy order in which they
  // were collected.
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
  return out;
}

void DrawDebugButtons(const std::vector<UiSystem::DebugButtonDraw>& buttons, UiDrawList& out) {
  if (buttons.empty()) return;
  Emitter emit(out);
  ShapeBuilder shapes(emit);
  std::shared_ptr<Font> font = FindFont("");
  const float screen_h = float(Screen::height());
  for (const UiSystem::DebugButtonDraw& b : buttons) {
    // Debug rects count y downwards from the top of the screen and the draw list counts upwards:
    // on a screen 1000 high, y = 20 with height 50 becomes a bottom edge at 930.
    const Rect r{b.rect.x, screen_h - b.rect.y - b.rect.height, b.rect.width, b.rect.height};
    if (r.width <= 0.f || r.height <= 0.f) continue;
    ShapeStyle style;
    style.body = b.pressed ? Color(0.42f, 0.44f, 0.5f, 0.95f) : Color(0.16f, 0.17f, 0.2f, 0.85f);
    style.outline = Color(0.92f, 0.92f, 0.95f, 0.9f);
    style.radius = std::min(6.f, r.height * 0.3f);
    style.outline_width = 1.5f;
    // The rect is already in screen pixels, so the map is the identity and the soft edge is one
    // pixel wide.
    shapes.Draw(r, style, Affine{}, 1.f, {FillRegion{}});
    if (font && !b.label.empty()) {
      TextStyle ts;
      ts.size = std::min(r.height * 0.6f, 28.f);
      ts.alignment = Alignment::kMiddleCenter;
      ts.wrap = false;
      TextLayout layout = LayoutText(*font, b.label, ts, TextBox{r.min(), r.size()});
      // A label wider than its button is set smaller rather than run over the edges.
      const float room = r.width - 2.f * style.radius;
      if (layout.size.x > room && room > 0.f) {
        // Text width grows roughly in step with its size, so one correction will do: a label 120
        // wide with room for 90 is set at three quarters of the size.
        ts.size *= room / layout.size.x;
        layout = LayoutText(*font, b.label, ts, TextBox{r.min(), r.size()});
      }
      EmitText(emit, *font, layout, Color(1.f), 0.f, Color(0.f), Affine{});
    }
  }
  emit.Finish();
}

// Beside the portrait column of a landscape screen: a small pill asking to turn the phone,
// centred in the space right of the column (nothing when there is no room for it).
void DrawTurnHint(const std::vector<Canvas*>& canvases, UiDrawList& out) {
  // If several canvases use a portrait column, the last one in drawing order decides.
  const Canvas* column = nullptr;
  for (const Canvas* c : canvases)
    if (c->portrait_column) column = c;
  if (!column || !Canvas::Turned()) return;
  std::shared_ptr<Font> font = FindFont("");
  const float right = column->ColumnLeft() + column->ColumnWidth();
  const float room = float(Screen::width()) - right;
  const float h = float(Screen::height());
  // Taking 16 off leaves at least 8 pixels free on each side. Together with the minimum width of
  // 60 this means that a space narrower than 76 shows no hint.
  const float width = std::min(room - 16.f, 200.f), height = std::min(56.f, h * 0.2f);
  if (!font || width < 60.f) return;
  const Rect r{right + (room - width) * 0.5f, (h - height) * 0.5f, width, height};
  Emitter emit(out);
  ShapeBuilder shapes(emit);
  ShapeStyle style;
  style.body = Color(0.16f, 0.17f, 0.2f, 0.8f);
  style.outline = Color(1.f, 1.f, 1.f, 0.9f);
  style.radius = height * 0.5f;
  style.outline_width = 2.f;
  shapes.Draw(r, style, Affine{}, 1.f, {FillRegion{}});
  TextStyle ts;
  ts.size = height * 0.42f;
  ts.alignment = Alignment::kMiddleCenter;
  ts.wrap = false;
  const std::string_view hint = kTurnPhoneHint;
  TextLayout layout = LayoutText(*font, hint, ts, TextBox{r.min(), r.size()});
  // Keeps 0.6 of the radius free at each end, as the text at mid height can reach a little into
  // the round caps. A 200 x 56 pill leaves 200 - 33.6 = 166.4.
  const float inner = r.width - 2.f * style.radius * 0.6f;
  if (layout.size.x > inner && inner > 0.f) {
    ts.size *= inner / layout.size.x;
    layout = LayoutText(*font, hint, ts, TextBox{r.min(), r.size()});
  }
  EmitText(emit, *font, layout, Color(1.f), 0.f, Color(0.f), Affine{});
  emit.Finish();
}

}  // namespace

// Fills the list from back to front: the scene's canvases, the overlays, the turn hint, then the
// debug buttons. The list is cleared first, so a caller can pass the same one every frame.
void BuildUiDrawList(Scene& scene, UiDrawList& out) {
  out.Clear();
  Context* context = CurrentContext();
  // Must come before the walk, which reads world positions and does not update them.
  if (context) context->ui->Refresh(scene);
  CanvasWalk walk(out, glm::mat4(1.f), 1.f);
  const std::vector<Canvas*> canvases = Canvases(scene, /*world_space=*/false);
  // A zero parent rect is enough, because Refresh gives a screen canvas equal anchors and its size
  // does not depend on a parent.
  for (Canvas* canvas : canvases) walk.Walk(canvas->transform(), Rect{}, PressScale{});
  if (context) {
    // Overlays (the engine's adverts) go over the game's UI.
    for (Scene* overlay : context->ui->overlays()) {
      context->ui->Refresh(*overlay);
      for (Canvas* canvas : Canvases(*overlay, /*world_space=*/false))
        walk.Walk(canvas->transform(), Rect{}, PressScale{});
    }
  }
  // Closes the walk's batches before the hint and the debug buttons append to the same list with
  // emitters of their own.
  walk.Finish();
  // Looks at the scene's canvases only; a column on an overlay does not bring up the hint.
  DrawTurnHint(canvases, out);
  if (context) DrawDebugButtons(context->ui->debug_buttons(), out);
}

UiDrawList BuildUiDrawList(Scene& scene) {
  UiDrawList out;
  BuildUiDrawList(scene, out);
  return out;
}

std::vector<WorldCanvasDraw> BuildWorldCanvasDraws(Scene& scene, float feather) {
  std::vector<WorldCanvasDraw> out;
  if (Context* context = CurrentContext()) context->ui->Refresh(scene);
  for (Canvas* canvas : Canvases(scene, /*world_space=*/true)) {
    WorldCanvasDraw draw;
    draw.canvas = canvas;
    draw.local_to_world = canvas->transform()->local_to_world();
    // Undoes the canvas's own pose, so its list is in canvas units and local_to_world puts it back
    // into the world. The feather is therefore in canvas units here.
    CanvasWalk walk(draw.list, canvas->transform()->world_to_local(), feather);
    walk.Walk(canvas->transform(), Rect{}, PressScale{});
    walk.Finish();
    // A canvas that drew nothing gives no entry.
    if (!draw.list.empty()) out.push_back(std::move(draw));
  }
  return out;
}

UiDrawList BuildTextMeshDraw(const TextMesh& text) {
  UiDrawList out;
  std::shared_ptr<Font> font = FindFont("");
  if (!font || text.text.empty() || text.color.a <= 0.f) return out;
  TextStyle style;
  // Picks the size at which one line is character_size high: with a base size of 40 and a line
  // height of 50, a character_size of 10 gives 8.
  style.size = text.character_size * font->base_size() / font->line_height();
  style.alignment = text.anchor;
  style.wrap = false;
  // No text box is passed, so the text is laid out relative to the object's origin according to
  // its anchor.
  const TextLayout layout = LayoutText(*font, text.text, style);
  Emitter emit(out);
  EmitText(emit, *font, layout, text.color, text.outline_width, text.outline_color, Affine{});
  emit.Finish();
  return out;
}

}  // namespace eng
