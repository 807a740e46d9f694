// Fruit shapes. Sizes are in the fruit's own units (about one across); the figure and pick-up
// models scale them.
#include "game/art/fruit_models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

#include "game/art/model_builder.h"
#include "game/art/palette.h"
#include "game/art/primitives.h"
#include "game/art/textures.h"

namespace art {
namespace {

using eng::math::kDeg2Rad;
using eng::math::kPi;

float Smoothstep(float a, float b, float x) {
  float t = eng::math::Clamp01((x - a) / (b - a));
  return t * t * (3.f - 2.f * t);
}
float Fract(float x) { return x - std::floor(x); }
Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * eng::math::Clamp01(t); }

// Fewest sides around a body: ten keep a crowd figure's outline round; only the smallest level
// goes under.
int Sides(const Detail& d) { return d.amount >= 0.25f ? 10 : 8; }

// A body of revolution from a rough profile (smoothed), poles on the axis. Coarser detail keeps
// the profile points that hold the shape best.
Geometry Round(std::vector<Vec2> rough, int segments, int steps, const Detail& d,
               int least_points = 6) {
  std::vector<Vec2> profile = SmoothCurve(rough, steps);
  if (!d.full()) profile = SimplifyCurve(profile, d.Count(int(profile.size()), least_points));
  profile.front().x = profile.back().x = 0.f;
  return Lathe(profile, {d.Count(segments, Sides(d)), 70.f, false});
}

// Profile of a squashed circle: half-width `rx`, half-height `ry`, `rings` points pole to pole.
std::vector<Vec2> Ellipse(float rx, float ry, int rings,
                          const std::function<Vec2(float phi, Vec2 p)>& shape = nullptr) {
  std::vector<Vec2> out;
  for (int i = 0; i <= rings; ++i) {
    float phi = -0.5f * kPi + kPi * float(i) / float(rings);
    Vec2 p(rx * std::cos(phi), ry * std::sin(phi));
    if (shape) p = shape(phi, p);
    out.push_back(p);
  }
  out.front().x = out.back().x = 0.f;
  return out;
}

// Centres the body's bounds on the origin (the top and core move with it).
void Centre(FruitShape& f) {
  Vec3 c = f.body.ComputeBounds().center;
  for (Vec3& p : f.body.positions) p -= c;
  for (Vec3& p : f.top.positions) p -= c;
  f.core -= c;
}

Geometry Stem(const Vec3& base, const Vec3& tip, float radius, const Color& c, const Detail& d) {
  // Bowed a little to one side, thinner towards the cut tip.
  Vec3 mid = (base + tip) * 0.5f + Vec3(0.25f * (tip.y - base.y), 0.f, 0.f);
  std::vector<Vec3> path = SmoothCurve(std::vector<Vec3>{base, mid, tip}, d.close() ? 3 : 1);
  std::vector<float> radii;
  for (size_t i = 0; i < path.size(); ++i)
    radii.push_back(radius * (1.f - 0.3f * float(i) / float(path.size() - 1)));
  Geometry g = Tube(path, radii, d.Count(6, 3));
  g.Tint(c);
  return g;
}

// A leaf whose base sits at `base`, pointing along `yaw` (degrees about y) and raised by `lift`.
Geometry Leaf(const Vec3& base, float yaw, float lift, float length, float width, const Color& c,
              const Detail& d) {
  Geometry leaf = d.close()
                      ? Extrude(LeafOutline(length, width, 16), width * 0.14f, {width * 0.06f, 1})
                      : Extrude(LeafOutline(length, width, d.Count(16, 6)), width * 0.14f);
  // Lay it flat (outline in xz), base at the origin, a little curl along its length.
  leaf = Transformed(leaf, Place(Vec3(0.5f * length, 0.f, 0.f), Vec3(90.f, 0.f, 0.f)));
  Deform(leaf, [length](const Vec3& p) {
    float t = p.x / length;
    return Vec3(p.x, p.y - 0.18f * length * t * t + 0.08f * std::abs(p.z), p.z);
  });
  ColorBy(leaf, [&](const Vec3& p, const Vec3&, const Vec2&) {
    // A lighter midrib.
    return std::abs(p.z) < 0.012f ? Shade(c, 0.25f) : c;
  });
  return Transformed(leaf, Place(base, Vec3(0.f, yaw, lift)));
}

// Small squashed spheres pressed onto `body`'s surface along each direction from `centre`.
// Close up each is a little squashed sphere sunk in the surface; on the coarse cuts a single
// triangle just above it (a dot of a pixel or two reads the same).
void Scatter(Geometry& out, const Geometry& body, const Vec3& centre,
             const std::vector<Vec3>& directions, const Vec3& size, const Color& c,
             const Detail& d) {
  Geometry dot = Sphere(1.f, 5, 3);
  if (!d.close()) {
    dot = Geometry{};
    const Vec3 out_of_surface(0.f, 0.f, 1.f);
    uint32_t a = dot.AddVertex({0.f, 1.f, 0.f}, out_of_surface, {0.5f, 1.f});
    uint32_t b = dot.AddVertex({0.87f, -0.5f, 0.f}, out_of_surface, {1.f, 0.f});
    uint32_t e = dot.AddVertex({-0.87f, -0.5f, 0.f}, out_of_surface, {0.f, 0.f});
    dot.AddTriangleFacing(a, b, e, out_of_surface);
  }
  dot.Tint(c);
  const float sink = d.close() ? -0.3f : 0.15f;  // along the normal, in units of size.z
  for (const Vec3& d : directions) {
    Hit hit;
    if (!Raycast(body, centre, d, &hit)) continue;
    Quat q = eng::math::LookRotation(hit.normal, Vec3(0, 1, 0));
    out.Append(Transformed(dot, Place(hit.point + hit.normal * (sink * size.z), q, size)));
  }
}

// Directions spread evenly over a band of the sphere (golden angle spiral), y from lo to hi.
std::vector<Vec3> Spiral(int count, float lo, float hi) {
  std::vector<Vec3> out;
  for (int k = 0; k < count; ++k) {
    float y = lo + (hi - lo) * (float(k) + 0.5f) / float(count);
    float a = float(k) * 137.508f * kDeg2Rad;
    float r = std::sqrt(std::max(0.f, 1.f - y * y));
    out.push_back(Vec3(r * std::cos(a), y, r * std::sin(a)));
  }
  return out;
}

void PaintBody(Geometry& g, const Color& c, float top_light = 0.12f) {
  Vec3 lo = g.ComputeBounds().min(), hi = g.ComputeBounds().max();
  ColorBy(g, [&](const Vec3& p, const Vec3&, const Vec2&) {
    float t = (p.y - lo.y) / std::max(hi.y - lo.y, 1e-4f);
    return Shade(c, top_light * (t - 0.3f));
  });
}

// Skins: the patterns too fine for vertex colours, painted in the body's uv (u around, v from
// the bottom pole to the top).
std::shared_ptr<eng::Texture> PineappleSkin(const FruitLook& look) {
  Canvas cv(256, 160, look.body);
  const float span = 256.f / 160.f;
  // Scales in a diamond lattice: a lighter middle, darker grooves, a small tip mark.
  auto cell = [span](Vec2 p) {
    float a = p.x / span * 10.f + p.y * 8.f, b = p.x / span * 10.f - p.y * 8.f;
    return Vec2(Fract(a) - 0.5f, Fract(b) - 0.5f);
  };
  const float unit = 1.f / 16.f;  // canvas units per lattice unit, near enough for softness
  cv.Paint([&](Vec2 p) { return (glm::length(cell(p)) - 0.3f) * unit; }, Shade(look.body, 0.22f));
  cv.Paint(
      [&](Vec2 p) {
        Vec2 c = cell(p);
        return (0.43f - std::max(std::abs(c.x), std::abs(c.y))) * unit;
      },
      look.accent);
  cv.Paint([&](Vec2 p) { return (glm::length(cell(p) - Vec2(0.08f, -0.08f)) - 0.06f) * unit; },
           Shade(look.accent, -0.3f));
  return cv.ToTexture();
}

std::shared_ptr<eng::Texture> WatermelonSkin(const FruitLook& look) {
  Canvas cv(256, 128, look.body);
  const float span = 2.f, period = span / 11.f;
  // Wavy dark stripes with ragged edges, meeting at the poles.
  cv.Paint(
      [&](Vec2 p) {
        float k = std::floor(p.x / period + 0.5f);
        float centre = k * period + 0.03f * std::sin(p.y * 2.f * kPi * 2.f + k * 1.7f);
        float half = period * (0.24f + 0.06f * std::sin(p.y * 47.f + k * 3.1f) +
                               0.2f * Smoothstep(0.8f, 1.f, std::abs(2.f * p.y - 1.f)));
        float d = std::abs(p.x - centre);
        d = std::min(d, std::abs(p.x - centre - span));
        return d - half;
      },
      look.detail);
  return cv.ToTexture();
}

// Shading only, for a skinned body: the texture brings the colour.
void LightOnly(Geometry& g, float top_light) { PaintBody(g, colors::kWhite, top_light); }

// [SECTION] The kinds

FruitShape Apple(const FruitLook& look, const Detail& d) {
  FruitShape f;
  auto shape = [](float phi, Vec2 p) {
    float deg = phi / kDeg2Rad;
    p.x *= 1.f + 0.07f * std::sin(phi);  // broader shoulders
    p.y -= 0.12f * std::exp(-std::pow((90.f - deg) / 22.f, 2.f));
    p.y += 0.06f * std::exp(-std::pow((deg + 90.f) / 18.f, 2.f));
    return p;
  };
  f.body = Round(Ellipse(0.48f, 0.44f, 12, shape), 28, 2, d);
  PaintBody(f.body, look.body);
  f.top.Append(Stem({0.f, 0.28f, 0.f}, {0.05f, 0.5f, 0.f}, 0.028f, colors::kStem, d));
  f.top.Append(Leaf({0.04f, 0.44f, 0.f}, -20.f, 28.f, 0.3f, 0.15f, look.detail, d));
  Centre(f);
  return f;
}

FruitShape Strawberry(const FruitLook& look, bool for_figure, const Detail& d) {
  FruitShape f;
  f.body = Round({{0.f, -0.5f},
                  {0.1f, -0.43f},
                  {0.24f, -0.27f},
                  {0.36f, -0.06f},
                  {0.43f, 0.13f},
                  {0.42f, 0.27f},
                  {0.33f, 0.36f},
                  {0.16f, 0.4f},
                  {0.f, 0.41f}},
                 26, 2, d);
  PaintBody(f.body, look.body, 0.1f);
  Geometry seeds;
  // Fewer and simpler seeds on the small stand-ins, enough to dot the red.
  std::vector<Vec3> spots = Spiral(d.close()          ? d.Count(34, 6)
                                   : d.amount > 0.25f ? 20
                                                      : 12,
                                   -0.88f, 0.62f);
  if (for_figure) {
    // Keep the face clear.
    const Vec3 face = glm::normalize(Vec3(0.f, 0.3f, 1.f));
    std::erase_if(spots, [&](const Vec3& d) { return glm::dot(d, face) > 0.8f; });
  }
  const float seed_size = d.close() ? 1.f : 1.8f;  // a flat dot needs the size to show
  Scatter(seeds, f.body, Vec3(0.f, -0.05f, 0.f), spots, Vec3(0.022f, 0.032f, 0.014f) * seed_size,
          look.accent, d);
  f.body.Append(seeds);
  Geometry calyx = d.close() ? Extrude(StarOutline(6, 0.27f, 0.1f), 0.03f, {0.012f, 2})
                             : Extrude(StarOutline(5, 0.27f, 0.1f), 0.03f);
  calyx = Transformed(calyx, Place(Vec3(0.f), Vec3(90.f, 0.f, 0.f)));
  Deform(calyx, [](const Vec3& p) { return Vec3(p.x, p.y - 0.7f * (p.x * p.x + p.z * p.z), p.z); });
  calyx.Tint(look.detail);
  f.top.Append(Transformed(calyx, Place({0.f, 0.42f, 0.f})));
  // The calyx is the top's outline at a distance; the stem only shows close up.
  if (d.amount > 0.4f)
    f.top.Append(Stem({0.f, 0.4f, 0.f}, {0.02f, 0.54f, 0.f}, 0.025f, colors::kLeafDark, d));
  Centre(f);
  return f;
}

FruitShape Banana(const FruitLook& look, bool plump, const Detail& d) {
  FruitShape f;
  // A smile-shaped arc, fattest in the middle, a pointed blossom end and a cut stem.
  const int kSteps = d.Count(24, 6) / 2 * 2;
  const float kBend = plump ? 0.8f : 1.f, kHalfAngle = (plump ? 44.f : 58.f) * kDeg2Rad;
  const float kFat = plump ? 0.24f : 0.16f;
  std::vector<Vec3> path;
  std::vector<float> radii, along;
  for (int i = 0; i <= kSteps; ++i) {
    float t = float(i) / float(kSteps);
    float a = -kHalfAngle + 2.f * kHalfAngle * t;
    path.push_back(Vec3(kBend * std::sin(a), kBend * (1.f - std::cos(a)), 0.f));
    float s = std::pow(std::sin(kPi * t), 0.5f);
    radii.push_back(t < 0.5f ? kFat * s : 0.045f + (kFat - 0.045f) * s);
    along.push_back(t);
  }
  // The stem keeps going along the last direction.
  Vec3 dir = glm::normalize(path[size_t(kSteps)] - path[size_t(kSteps - 1)]);
  for (int k = 1; k <= 2; ++k) {
    path.push_back(path[size_t(kSteps)] + dir * (0.05f * float(k)));
    radii.push_back(0.036f);
    along.push_back(1.f + 0.05f * float(k));
  }
  const int sides = d.Count(plump ? 14 : 10, 6);
  f.body = Tube(path, radii, sides);
  f.core = path[size_t(kSteps / 2)];
  // Tube rows run along the path: colour each vertex by how far along it lies.
  const int rows = int(path.size()), cols = sides + 1;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      size_t i = size_t(r * cols + c);
      float t = along[size_t(r)];
      Color col = look.body;
      col = Mix(col, Shade(look.body, -0.12f), Smoothstep(0.75f, 0.98f, t) * 0.5f);
      if (t < 0.05f || t > 1.f) col = look.detail;
      f.body.colors[i] = Shade(col, 0.08f * f.body.normals[i].y);
    }
  for (size_t i = size_t(rows * cols); i < f.body.colors.size(); ++i)
    f.body.colors[i] = look.detail;
  Deform(f.body, [](const Vec3& p) { return Vec3(p.x, p.y, p.z * 0.85f); });
  Centre(f);
  return f;
}

FruitShape Watermelon(const FruitLook&, const Detail& d) {
  FruitShape f;
  f.body = Round(Ellipse(0.58f, 0.45f, 14), 32, 1, d);
  LightOnly(f.body, 0.1f);
  f.skin = FruitSkin(Fruits::karpuz);
  f.top.Append(Stem({0.f, 0.42f, 0.f}, {-0.03f, 0.54f, 0.f}, 0.03f, Rgb(120, 140, 60), d));
  Centre(f);
  return f;
}

FruitShape Pineapple(const FruitLook& look, const Detail& d) {
  FruitShape f;
  f.body = Round(Ellipse(0.34f, 0.47f, 18,
                         [](float phi, Vec2 p) {
                           // Flatter ends.
                           p.y *= 1.f - 0.1f * std::pow(std::sin(phi), 8.f);
                           return p;
                         }),
                 28, 1, d);
  LightOnly(f.body, 0.12f);
  f.skin = FruitSkin(Fruits::ananas);
  // Crown: an outer ring of spreading leaves and an inner ring of taller ones.
  const int steps = d.close() ? 4 : 2;
  auto crown_leaf = [&](float yaw, float spread, float height, float radius) {
    std::vector<Vec3> path;
    std::vector<float> radii;
    for (int i = 0; i <= steps; ++i) {
      float t = float(i) / float(steps);
      path.push_back(Vec3(spread * t * t + 0.02f, height * t, 0.f));
      radii.push_back(radius * (1.f - t));
    }
    Geometry leaf = Tube(path, radii, d.close() ? 5 : 3);
    leaf = Transformed(leaf, Place(Vec3(0.f), Vec3(0.f), Vec3(1.f, 1.f, 0.35f)));
    ColorBy(leaf, [&](const Vec3& p, const Vec3&, const Vec2&) {
      return Mix(look.detail, colors::kLeaf, p.y / height);
    });
    return Transformed(leaf, Place(Vec3(0.f, 0.4f, 0.f), Vec3(0.f, yaw, 0.f)));
  };
  // Fewer, broader leaves on the stand-ins keep the crown's outline.
  const int outer = d.Count(8, 4), inner = d.Count(5, 2);
  const float broad = d.close() ? 1.f : 1.35f;
  for (int k = 0; k < outer; ++k)
    f.top.Append(crown_leaf(360.f / float(outer) * float(k), 0.2f, 0.24f, 0.055f * broad));
  for (int k = 0; k < inner; ++k)
    f.top.Append(crown_leaf(360.f / float(inner) * float(k) + 20.f, 0.06f, 0.36f, 0.05f * broad));
  Centre(f);
  return f;
}

FruitShape Pear(const FruitLook& look, const Detail& d) {
  FruitShape f;
  f.body = Round({{0.f, -0.5f},
                  {0.3f, -0.46f},
                  {0.44f, -0.3f},
                  {0.44f, -0.1f},
                  {0.34f, 0.1f},
                  {0.23f, 0.26f},
                  {0.19f, 0.39f},
                  {0.11f, 0.47f},
                  {0.f, 0.49f}},
                 26, 3, d);
  ColorBy(f.body, [&](const Vec3& p, const Vec3& n, const Vec2&) {
    // A warm blush low on one side.
    float blush = Smoothstep(0.3f, 0.9f, glm::dot(n, glm::normalize(Vec3(0.6f, -0.1f, 0.8f))));
    return Shade(Mix(look.body, Rgb(236, 214, 90), 0.5f * blush), 0.1f * (p.y + 0.2f));
  });
  f.top.Append(Stem({0.f, 0.46f, 0.f}, {0.04f, 0.64f, 0.f}, 0.026f, colors::kStem, d));
  f.top.Append(Leaf({0.03f, 0.58f, 0.f}, 200.f, 25.f, 0.26f, 0.12f, colors::kLeaf, d));
  Centre(f);
  return f;
}

FruitShape Lemon(const FruitLook& look, const Detail& d) {
  FruitShape f;
  // Oval with a nub at each end, lying along x.
  Geometry body = Round({{0.f, -0.58f},
                         {0.05f, -0.55f},
                         {0.09f, -0.47f},
                         {0.24f, -0.36f},
                         {0.34f, -0.16f},
                         {0.36f, 0.f},
                         {0.34f, 0.16f},
                         {0.24f, 0.36f},
                         {0.09f, 0.47f},
                         {0.05f, 0.55f},
                         {0.f, 0.58f}},
                        // Seen from above, its long outline needs the points.
                        26, 3, d, d.amount >= 0.25f ? 11 : 8);
  f.body = Transformed(body, Place(Vec3(0.f), Vec3(0.f, 0.f, 90.f)));
  PaintBody(f.body, look.body, 0.14f);
  Centre(f);
  return f;
}

FruitShape Mango(const FruitLook& look, const Detail& d) {
  FruitShape f;
  f.body = Sphere(0.5f, d.Count(28, Sides(d)), d.Count(16, 5));
  // A bean: squashed front to back and bent to one side.
  Deform(f.body, [](const Vec3& p) {
    float y = p.y / 0.5f;
    return Vec3(p.x * 0.8f + 0.13f * y * y, p.y * 0.96f, p.z * 0.66f);
  });
  ColorBy(f.body, [&](const Vec3&, const Vec3& n, const Vec2&) {
    float blush = Smoothstep(0.2f, 0.85f, glm::dot(n, glm::normalize(Vec3(-0.5f, 0.6f, 0.6f))));
    return Shade(Mix(look.body, look.accent, 0.75f * blush), 0.1f * n.y);
  });
  f.top.Append(Stem({0.1f, 0.44f, 0.f}, {0.12f, 0.54f, 0.f}, 0.025f, colors::kStem, d));
  Centre(f);
  return f;
}

FruitShape Peach(const FruitLook& look, const Detail& d) {
  FruitShape f;
  f.body = Sphere(0.48f, d.Count(36, Sides(d)), d.Count(18, 5));
  // The crease runs down the front; the top comes to a soft point.
  Deform(f.body, [](const Vec3& p) {
    float r = glm::length(p);
    Vec3 d = r > 0.f ? p / r : Vec3(0, 1, 0);
    float groove = std::exp(-std::pow(d.x / 0.1f, 2.f)) * Smoothstep(-0.2f, 0.4f, d.z) *
                   Smoothstep(-0.1f, 0.5f, d.y);
    float tip = std::pow(std::max(0.f, d.y), 12.f);
    return d * (r * (1.f - 0.06f * groove)) + Vec3(0.f, 0.05f * tip, 0.f);
  });
  ColorBy(f.body, [&](const Vec3&, const Vec3& n, const Vec2&) {
    float blush = Smoothstep(0.1f, 0.8f, glm::dot(n, glm::normalize(Vec3(0.7f, 0.3f, 0.5f))));
    float fuzz = Smoothstep(0.6f, 0.95f, glm::dot(n, glm::normalize(Vec3(-0.5f, 0.7f, 0.5f))));
    return Shade(Mix(look.body, look.accent, 0.7f * blush), 0.22f * fuzz);
  });
  f.top.Append(Stem({0.f, 0.46f, 0.f}, {0.02f, 0.56f, 0.f}, 0.022f, colors::kStem, d));
  f.top.Append(Leaf({0.02f, 0.52f, 0.f}, 160.f, 20.f, 0.28f, 0.13f, colors::kLeaf, d));
  Centre(f);
  return f;
}

FruitShape Seed(const FruitLook& look, const Detail& d) {
  FruitShape f;
  f.body = Round({{0.f, -0.42f},
                  {0.2f, -0.38f},
                  {0.31f, -0.22f},
                  {0.31f, -0.02f},
                  {0.22f, 0.2f},
                  {0.09f, 0.4f},
                  {0.f, 0.5f}},
                 22, 3, d);
  ColorBy(f.body, [&](const Vec3& p, const Vec3& n, const Vec2&) {
    float a = std::atan2(p.z, p.x);
    // A lighter seam from tip to base, as on a real seed.
    float seam = std::exp(-std::pow(std::remainder(a - 0.5f * kPi, 2.f * kPi) / 0.12f, 2.f));
    return Shade(Mix(look.body, look.accent, 0.8f * seam), 0.12f * n.y);
  });
  Centre(f);
  return f;
}

}  // namespace

FruitShape MakeFruitShape(Fruits kind, bool for_figure, Detail d) {
  const FruitLook& look = LookOf(kind);
  switch (kind) {
    case Fruits::ananas:
      return Pineapple(look, d);
    case Fruits::armut:
      return Pear(look, d);
    case Fruits::cilek:
      return Strawberry(look, for_figure, d);
    case Fruits::elma:
      return Apple(look, d);
    case Fruits::karpuz:
      return Watermelon(look, d);
    case Fruits::limon:
      return Lemon(look, d);
    case Fruits::mango:
      return Mango(look, d);
    case Fruits::muz:
      return Banana(look, for_figure, d);
    case Fruits::seftali:
      return Peach(look, d);
    case Fruits::seed:
      return Seed(look, d);
  }
  return Apple(look, d);
}

std::shared_ptr<eng::Texture> FruitSkin(Fruits kind) {
  const std::string path = std::string("Art/Textures/Skin/") + FruitsName(kind);
  switch (kind) {
    case Fruits::ananas:
      return SharedTexture(path, [] { return PineappleSkin(LookOf(Fruits::ananas)); });
    case Fruits::karpuz:
      return SharedTexture(path, [] { return WatermelonSkin(LookOf(Fruits::karpuz)); });
    default:
      return nullptr;
  }
}

std::shared_ptr<eng::Material> FruitBodyMaterial(Fruits kind) {
  auto skin = FruitSkin(kind);
  if (!skin) return VertexColorMaterial();
  static std::array<std::shared_ptr<eng::Material>, kFruitKindCount> cache;
  auto& m = cache[size_t(kind)];
  if (!m || m->main_texture() != skin) m = TexturedMaterial(skin);
  return m;
}

std::shared_ptr<eng::Mesh> FruitMesh(Fruits kind) {
  return SharedMesh(std::string("Art/Meshes/Fruit/") + FruitsName(kind), [kind] {
    FruitShape f = MakeFruitShape(kind);
    MeshBuilder b;
    b.Add(f.body, kWhite, 0).Add(f.top, kWhite, 1);
    return b.Build();
  });
}

void RegisterFruitModels() {
  for (int k = 0; k < kFruitKindCount; ++k) {
    Fruits kind = Fruits(k);
    auto mesh = FruitMesh(kind);
    RegisterModel(std::string("Art/Fruit/") + FruitsName(kind), FruitsName(kind),
                  [mesh, kind](ModelBuilder& b) {
                    b.Draw(b.root(), mesh, {FruitBodyMaterial(kind), VertexColorMaterial()});
                  });
  }
}

}  // namespace art
