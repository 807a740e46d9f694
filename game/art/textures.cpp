// Texture painting, patterns, icons and the cup designs.
#include "game/art/textures.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/resources/asset.h"
#include "game/art/palette.h"
#include "game/art/primitives.h"

namespace art {

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 e = b - a, w = p - a;
  float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.f, 1.f);
  return glm::length(w - e * t);
}

namespace {

using eng::math::kPi;

float Fract(float x) { return x - std::floor(x); }

// Distance to a closed polygon, negative inside (even-odd).
float ExactPolygonDistance(Vec2 p, const std::vector<Vec2>& poly) {
  float best = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    Vec2 a = poly[j], b = poly[i];
    Vec2 e = b - a, w = p - a;
    float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.f, 1.f);
    best = std::min(best, glm::length(w - e * t));
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * e.x / e.y) inside = !inside;
  }
  return inside ? -best : best;
}

// A polygon with a bounding and an inscribed circle. Painting needs the exact distance only
// near the rim: further out (or in) than kExactWithin the circles' bound is as good and cheap.
class Polygon {
 public:
  static constexpr float kExactWithin = 0.05f;

  explicit Polygon(std::vector<Vec2> points) : points_(std::move(points)) {
    for (const Vec2& q : points_) centre_ += q / float(points_.size());
    for (const Vec2& q : points_) outer_ = std::max(outer_, glm::distance(q, centre_));
    float d = ExactPolygonDistance(centre_, points_);
    inner_ = d < 0.f ? -d : 0.f;
  }
  float Distance(Vec2 p) const {
    float dc = glm::distance(p, centre_);
    if (dc - outer_ > kExactWithin) return dc - outer_;
    if (dc < inner_ - kExactWithin) return dc - inner_;
    return ExactPolygonDistance(p, points_);
  }

 private:
  std::vector<Vec2> points_;
  Vec2 centre_{0.f};
  float outer_ = 0.f, inner_ = 0.f;
};

float PolygonDistance(Vec2 p, const Polygon& poly) { return poly.Distance(p); }

std::vector<Vec2> Moved(std::vector<Vec2> pts, Vec2 by) {
  for (Vec2& p : pts) p += by;
  return pts;
}

std::vector<Vec2> TeardropOutline(Vec2 centre, float radius, float tip_height) {
  // Round bottom, then the two tangents from the circle up to the tip.
  std::vector<Vec2> out;
  float h = std::max(tip_height, radius * 1.05f);
  float a = std::acos(radius / h);
  float from = 0.5f * kPi - a, to = 0.5f * kPi + a - 2.f * kPi;
  for (int i = 0; i <= 24; ++i) {
    float t = from + (to - from) * float(i) / 24.f;
    out.push_back(centre + Vec2(std::cos(t), std::sin(t)) * radius);
  }
  out.push_back(centre + Vec2(0.f, h));
  return out;
}

}  // namespace

// [SECTION] Canvas

Canvas::Canvas(int width, int height, const Color& fill)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(size_t(width_) * size_t(height_), fill) {}

void Canvas::Blend(int x, int y, const Color& c, float coverage) {
  float a = c.a * coverage;
  if (a <= 0.f) return;
  Color& d = pixels_[size_t(y * width_ + x)];
  float out_a = a + d.a * (1.f - a);
  Vec3 rgb = out_a > 0.f ? (Vec3(c) * a + Vec3(d) * d.a * (1.f - a)) / out_a : Vec3(c);
  d = Color(rgb, out_a);
}

void Canvas::Paint(const std::function<float(Vec2)>& distance, const Color& color) {
  const float h = float(height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Vec2 p((float(x) + 0.5f) / h, (float(y) + 0.5f) / h);
      float cov = std::clamp(0.5f - distance(p) * h, 0.f, 1.f);
      Blend(x, y, color, cov);
    }
}

void Canvas::Outline(const std::function<float(Vec2)>& distance, float width, const Color& color) {
  Paint([&](Vec2 p) { return std::abs(distance(p)) - 0.5f * width; }, color);
}

void Canvas::Fill(const std::function<Color(Vec2)>& color_at) {
  const float h = float(height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Color c = color_at(Vec2((float(x) + 0.5f) / h, (float(y) + 0.5f) / h));
      Blend(x, y, Color(Vec3(c), 1.f), c.a);
    }
}

std::shared_ptr<eng::Texture> Canvas::ToTexture(const std::string& name) const {
  std::vector<uint8_t> bytes(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i)
    for (int k = 0; k < 4; ++k)
      bytes[i * 4 + size_t(k)] = uint8_t(eng::math::Clamp01(pixels_[i][k]) * 255.f + 0.5f);
  auto t = std::make_shared<eng::Texture>();
  t->SetPixels(width_, height_, std::move(bytes));
  t->name = name;
  return t;
}

// [SECTION] Distances

float CircleDistance(Vec2 p, Vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float BoxDistance(Vec2 p, Vec2 centre, Vec2 half_size, float corner_radius) {
  Vec2 q = glm::abs(p - centre) - half_size + Vec2(corner_radius);
  return glm::length(glm::max(q, Vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - corner_radius;
}

float ShapeDistance(IconShape shape, Vec2 p) {
  const Vec2 c(0.5f);
  switch (shape) {
    case IconShape::kStar: {
      static const Polygon star(Moved(StarOutline(5, 0.3f, 0.135f), Vec2(0.5f, 0.48f)));
      return PolygonDistance(p, star) - 0.015f;
    }
    case IconShape::kHeart: {
      static const Polygon heart(Moved(HeartOutline(0.52f, 40), c));
      return PolygonDistance(p, heart);
    }
    case IconShape::kCoin: {
      float disc = CircleDistance(p, c, 0.27f);
      float groove = std::abs(CircleDistance(p, c, 0.195f)) - 0.022f;
      float bar = BoxDistance(p, c, Vec2(0.035f, 0.1f), 0.03f);
      return std::max(disc, -std::min(groove, bar));
    }
    case IconShape::kDrop: {
      static const Polygon drop(TeardropOutline(Vec2(0.5f, 0.4f), 0.19f, 0.42f));
      return PolygonDistance(p, drop);
    }
    case IconShape::kLeaf: {
      // Two overlapping circles give a pointed leaf, tilted by turning p.
      Vec2 d = p - c;
      const float k = std::sqrt(0.5f);
      Vec2 r(k * (d.x + d.y), k * (d.y - d.x));
      float leaf = std::max(CircleDistance(r, Vec2(0.f, -0.2f), 0.34f),
                            CircleDistance(r, Vec2(0.f, 0.2f), 0.34f));
      float vein = std::abs(r.y) - 0.012f;
      return std::max(leaf, -std::max(vein, std::abs(r.x) - 0.18f));
    }
    case IconShape::kPlus:
      return std::min(BoxDistance(p, c, Vec2(0.075f, 0.25f), 0.05f),
                      BoxDistance(p, c, Vec2(0.25f, 0.075f), 0.05f));
    case IconShape::kCheck:
      return std::min(SegmentDistance(p, Vec2(0.28f, 0.52f), Vec2(0.44f, 0.34f)),
                      SegmentDistance(p, Vec2(0.44f, 0.34f), Vec2(0.74f, 0.7f))) -
             0.065f;
    case IconShape::kCup: {
      static const Polygon cup({{0.34f, 0.7f}, {0.38f, 0.24f}, {0.62f, 0.24f}, {0.66f, 0.7f}});
      float body = PolygonDistance(p, cup) - 0.02f;
      float rim = BoxDistance(p, Vec2(0.5f, 0.72f), Vec2(0.2f, 0.035f), 0.03f);
      float straw = SegmentDistance(p, Vec2(0.52f, 0.7f), Vec2(0.62f, 0.86f)) - 0.025f;
      return std::min({body, rim, straw});
    }
    case IconShape::kLock: {
      float body = BoxDistance(p, Vec2(0.5f, 0.4f), Vec2(0.2f, 0.15f), 0.04f);
      float shackle = std::abs(CircleDistance(p, Vec2(0.5f, 0.56f), 0.12f)) - 0.04f;
      shackle = std::max(shackle, 0.56f - p.y);
      float legs = std::min(BoxDistance(p, Vec2(0.38f, 0.55f), Vec2(0.04f, 0.05f)),
                            BoxDistance(p, Vec2(0.62f, 0.55f), Vec2(0.04f, 0.05f)));
      float keyhole = std::min(CircleDistance(p, Vec2(0.5f, 0.43f), 0.04f),
                               BoxDistance(p, Vec2(0.5f, 0.36f), Vec2(0.017f, 0.05f)));
      return std::max(std::min({body, shackle, legs}), -keyhole);
    }
    case IconShape::kPlay: {
      static const Polygon play({{0.4f, 0.28f}, {0.72f, 0.5f}, {0.4f, 0.72f}});
      return PolygonDistance(p, play) - 0.03f;
    }
    case IconShape::kSpeaker: {
      static const Polygon cone({{0.24f, 0.42f},
                                 {0.34f, 0.42f},
                                 {0.48f, 0.3f},
                                 {0.48f, 0.7f},
                                 {0.34f, 0.58f},
                                 {0.24f, 0.58f}});
      float waves = 1.f;
      for (float r : {0.12f, 0.22f}) {
        float ring = std::abs(CircleDistance(p, Vec2(0.48f, 0.5f), r)) - 0.025f;
        waves = std::min(waves, std::max(ring, 0.54f - p.x + std::abs(p.y - 0.5f) * 0.4f));
      }
      return std::min(PolygonDistance(p, cone) - 0.015f, waves);
    }
    case IconShape::kNote: {
      float heads = std::min(CircleDistance(p, Vec2(0.36f, 0.32f), 0.075f),
                             CircleDistance(p, Vec2(0.62f, 0.38f), 0.075f));
      float stems = std::min(BoxDistance(p, Vec2(0.415f, 0.5f), Vec2(0.022f, 0.18f)),
                             BoxDistance(p, Vec2(0.675f, 0.56f), Vec2(0.022f, 0.18f)));
      float beam = SegmentDistance(p, Vec2(0.415f, 0.68f), Vec2(0.675f, 0.74f)) - 0.04f;
      return std::min({heads, stems, beam});
    }
    case IconShape::kPhone: {
      float body = BoxDistance(p, c, Vec2(0.12f, 0.22f), 0.04f);
      float screen = BoxDistance(p, Vec2(0.5f, 0.52f), Vec2(0.08f, 0.14f), 0.01f);
      float shake = 1.f;
      for (float s : {-1.f, 1.f})
        shake = std::min(
            shake, SegmentDistance(p, Vec2(0.5f + s * 0.2f, 0.38f), Vec2(0.5f + s * 0.2f, 0.62f)) -
                       0.022f);
      return std::min(std::max(body, -screen), shake);
    }
    case IconShape::kPeach: {
      float body = std::min(CircleDistance(p, Vec2(0.44f, 0.47f), 0.2f),
                            CircleDistance(p, Vec2(0.56f, 0.47f), 0.2f));
      float crease = SegmentDistance(p, Vec2(0.5f, 0.66f), Vec2(0.47f, 0.42f)) - 0.02f;
      float leaf = CircleDistance(p, Vec2(0.6f, 0.74f), 0.07f);
      return std::min(std::max(body, -crease), leaf);
    }
    case IconShape::kGear: {
      Vec2 d = p - c;
      float a = std::atan2(d.y, d.x);
      float teeth = 0.25f + 0.05f * (std::cos(a * 8.f) > 0.f ? 1.f : 0.f);
      float wheel = glm::length(d) - teeth;
      return std::max(wheel, -CircleDistance(p, c, 0.09f));
    }
  }
  return 1.f;
}

// [SECTION] Patterns

std::shared_ptr<eng::Texture> StripesTexture(int width, int height, const Color& a, const Color& b,
                                             int count, bool diagonal) {
  Canvas cv(width, height, a);
  const float span = float(cv.width()) / float(cv.height());
  const float period = span / float(std::max(1, count));
  cv.Paint(
      [&](Vec2 p) {
        float x = diagonal ? p.x + p.y * period * std::round(1.f / period) : p.x;
        float f = Fract(x / period);
        return (std::abs(f - 0.5f) - 0.25f) * period;
      },
      b);
  return cv.ToTexture();
}

std::shared_ptr<eng::Texture> DotsTexture(int width, int height, const Color& background,
                                          const Color& dot, int per_row, float radius) {
  Canvas cv(width, height, background);
  const float span = float(cv.width()) / float(cv.height());
  const float cell = span / float(std::max(1, per_row));
  cv.Paint(
      [&](Vec2 p) {
        // Staggered rows: every other row shifts half a cell.
        float row = std::floor(p.y / cell);
        float x = p.x + (int(row) % 2 ? 0.5f * cell : 0.f);
        Vec2 local(Fract(x / cell) - 0.5f, Fract(p.y / cell) - 0.5f);
        return (glm::length(local) - radius) * cell;
      },
      dot);
  return cv.ToTexture();
}

std::shared_ptr<eng::Texture> ChecksTexture(int width, int height, const Color& a, const Color& b,
                                            int cells) {
  Canvas cv(width, height, a);
  const float cell = 1.f / float(std::max(1, cells));
  cv.Paint(
      [&](Vec2 p) {
        Vec2 f(Fract(p.x / cell) - 0.5f, Fract(p.y / cell) - 0.5f);
        // Negative in the cells where exactly one coordinate is in its first half.
        float d = std::min(std::abs(f.x), std::abs(f.y)) * cell;
        return (f.x * f.y < 0.f) ? -d : d;
      },
      b);
  return cv.ToTexture();
}

std::shared_ptr<eng::Texture> GradientTexture(int width, int height, const Color& from,
                                              const Color& to, Gradient kind) {
  Canvas cv(width, height);
  const float span = float(cv.width()) / float(cv.height());
  cv.Fill([&](Vec2 p) {
    float t = kind == Gradient::kVertical     ? p.y
              : kind == Gradient::kHorizontal ? p.x / span
                                              : 2.f * glm::length(Vec2(p.x / span, p.y) - 0.5f);
    t = eng::math::Clamp01(t);
    return from + (to - from) * (t * t * (3.f - 2.f * t));
  });
  return cv.ToTexture();
}

std::shared_ptr<eng::Texture> IconTexture(int size, const Color& badge, IconShape shape,
                                          const Color& shape_color, const Color& outline) {
  Canvas cv(size, size);
  const Vec2 c(0.5f);
  cv.Paint([&](Vec2 p) { return CircleDistance(p, c, 0.47f); }, outline);
  cv.Paint([&](Vec2 p) { return CircleDistance(p, c, 0.41f); }, badge);
  // A soft lighter cap on the upper half reads as a rounded, glossy badge.
  cv.Paint([&](Vec2 p) { return std::max(CircleDistance(p, c, 0.37f), 0.56f - p.y); },
           Color(1.f, 1.f, 1.f, 0.18f));
  cv.Paint([&](Vec2 p) { return ShapeDistance(shape, p + Vec2(-0.012f, 0.018f)); },
           Color(0.f, 0.f, 0.f, 0.16f));  // drop shadow
  cv.Paint([&](Vec2 p) { return ShapeDistance(shape, p); }, shape_color);
  return cv.ToTexture();
}

// [SECTION] Cup designs

std::shared_ptr<eng::Texture> CupDesignTexture(int index) {
  constexpr int kW = kCupDesignWidth, kH = kCupDesignHeight;
  const Color cream = colors::kCream, white = colors::kWhite;
  Canvas cv(kW, kH, cream);
  const float span = float(kW) / float(kH);
  auto repeat = [&](int n, const std::function<float(Vec2 local, float cell)>& d) {
    const float cell = span / float(n);
    return [=](Vec2 p) { return d(Vec2(Fract(p.x / cell) - 0.5f, p.y / cell), cell); };
  };
  switch (index) {
    case 0:  // cream with a coral band
      cv.Paint([](Vec2 p) { return std::abs(p.y - 0.5f) - 0.16f; }, Rgb(255, 126, 110));
      cv.Paint([](Vec2 p) { return std::abs(p.y - 0.5f) - 0.035f; }, white);
      break;
    case 1:  // pink and white stripes
      cv = Canvas(kW, kH, white);
      cv.Paint(repeat(12, [](Vec2 l, float c) { return (std::abs(l.x) - 0.25f) * c; }),
               Rgb(255, 120, 160));
      break;
    case 2:  // mint with dots
      cv = Canvas(kW, kH, Rgb(120, 220, 190));
      cv.Paint(
          [&](Vec2 p) {
            const float cell = span / 12.f;
            float row = std::floor(p.y / cell);
            float x = p.x + (int(row) % 2 ? 0.5f * cell : 0.f);
            Vec2 l(Fract(x / cell) - 0.5f, Fract(p.y / cell) - 0.5f);
            return (glm::length(l) - 0.22f) * cell;
          },
          white);
      break;
    case 3:  // sunny checks
      cv = Canvas(kW, kH, white);
      cv.Paint(
          [&](Vec2 p) {
            const float cell = span / 18.f;
            Vec2 f(Fract(p.x / cell) - 0.5f, Fract(p.y / cell) - 0.5f);
            float d = std::min(std::abs(f.x), std::abs(f.y)) * cell;
            return f.x * f.y < 0.f ? -d : d;
          },
          Rgb(255, 206, 60));
      break;
    case 4:  // sunset with a white wave
      cv.Fill([](Vec2 p) {
        return Rgb(255, 170, 70) + (Rgb(255, 100, 150) - Rgb(255, 170, 70)) * p.y;
      });
      cv.Paint(
          [&](Vec2 p) {
            float wave = 0.45f + 0.06f * std::sin(p.x * 2.f * kPi * 6.f / span);
            return std::abs(p.y - wave) - 0.05f;
          },
          white);
      break;
    case 5:  // sky diagonal stripes
      cv = Canvas(kW, kH, white);
      cv.Paint(
          [&](Vec2 p) {
            const float period = span / 16.f;
            float f = Fract((p.x + p.y) / period);
            return (std::abs(f - 0.5f) - 0.22f) * period * 0.7071f;
          },
          Rgb(96, 180, 255));
      break;
    case 6:  // lilac hearts
      cv = Canvas(kW, kH, Rgb(206, 170, 255));
      cv.Paint(repeat(7,
                      [](Vec2 l, float c) {
                        static const Polygon heart(HeartOutline(0.62f, 40));
                        return PolygonDistance(Vec2(l.x, l.y - 0.5f / c), heart) * c;
                      }),
               white);
      break;
    case 7:  // teal with yellow stars
      cv = Canvas(kW, kH, Rgb(60, 200, 200));
      cv.Paint(repeat(8,
                      [](Vec2 l, float c) {
                        static const Polygon star(StarOutline(5, 0.36f, 0.17f));
                        Vec2 q(l.x, l.y - 0.5f / c);
                        return PolygonDistance(q, star) * c;
                      }),
               Rgb(255, 232, 90));
      break;
    case 8:  // blue waves
      cv = Canvas(kW, kH, Rgb(170, 226, 255));
      for (int i = 0; i < 3; ++i) {
        float base_y = 0.25f + 0.25f * float(i);
        cv.Paint(
            [&, base_y, i](Vec2 p) {
              float wave =
                  base_y + 0.05f * std::sin(p.x * 2.f * kPi * 8.f / span + float(i) * 1.3f);
              return std::abs(p.y - wave) - 0.045f;
            },
            i == 1 ? white : Rgb(60, 150, 240));
      }
      break;
    case 9:  // citrus slices on pale green
      cv = Canvas(kW, kH, Rgb(214, 246, 170));
      cv.Paint(
          repeat(6, [](Vec2 l,
                       float c) { return (glm::length(Vec2(l.x, l.y - 0.5f / c)) - 0.36f) * c; }),
          Rgb(255, 236, 64));
      cv.Paint(repeat(6,
                      [](Vec2 l, float c) {
                        Vec2 q(l.x, l.y - 0.5f / c);
                        float r = glm::length(q);
                        float a = std::atan2(q.y, q.x);
                        float seg = std::abs(Fract(a / (2.f * kPi) * 8.f) - 0.5f);
                        float arc = (0.5f - seg) * (2.f * kPi / 8.f) * r;  // to a divider
                        return std::max(r - 0.29f, 0.025f - arc) * c;
                      }),
               Rgb(255, 250, 190));
      break;
    default:  // 10: coral zigzag
      cv = Canvas(kW, kH, cream);
      for (float y0 : {0.3f, 0.7f})
        cv.Paint(
            [&, y0](Vec2 p) {
              const float period = span / 14.f;
              float f = std::abs(Fract(p.x / period) - 0.5f) * 2.f;  // 0..1 triangle wave
              float zig = y0 + (f - 0.5f) * 0.16f;
              return std::abs(p.y - zig) - 0.05f;
            },
            Rgb(255, 110, 90));
      break;
  }
  // Rim and foot bands make the print read as a cup sleeve.
  cv.Paint([](Vec2 p) { return (1.f - p.y) - 0.06f; }, white);
  cv.Paint([](Vec2 p) { return p.y - 0.04f; }, white);
  return cv.ToTexture();
}

// [SECTION] Registration

void RegisterTexture(const std::string& path, std::shared_ptr<eng::Texture> texture) {
  if (!texture) return;
  texture->name = path;
  eng::AssetRegistry::Register(path, std::move(texture));
}

std::shared_ptr<eng::Texture> SharedTexture(
    const std::string& path, const std::function<std::shared_ptr<eng::Texture>()>& make) {
  if (auto found = eng::AssetRegistry::Find<eng::Texture>(path)) return found;
  std::shared_ptr<eng::Texture> t = make();
  RegisterTexture(path, t);
  return t;
}

std::shared_ptr<eng::Texture> SharedTexture(const std::string& path, int width, int height,
                                            std::function<std::shared_ptr<eng::Texture>()> make) {
  if (auto found = eng::AssetRegistry::Find<eng::Texture>(path)) return found;
  auto t = std::make_shared<eng::Texture>();
  t->SetPainter(width, height, [make = std::move(make)] {
    std::shared_ptr<eng::Texture> painted = make();
    return painted ? painted->pixels() : std::vector<uint8_t>{};
  });
  RegisterTexture(path, t);
  return t;
}

void RegisterTextures() {
  // Painting is the slow part of start-up: each texture is painted the first time it is drawn,
  // and textures still registered are kept.
  for (int i = 0; i < kCupDesignCount; ++i)
    SharedTexture("Bardaklar/CupTextures/" + std::to_string(i), kCupDesignWidth, kCupDesignHeight,
                  [i] { return CupDesignTexture(i); });

  struct Icon {
    const char* name;
    IconShape shape;
    Color badge, mark;
  };
  const Icon icons[] = {
      {"Star", IconShape::kStar, Rgb(255, 150, 60), Rgb(255, 236, 90)},
      {"Heart", IconShape::kHeart, Rgb(255, 120, 160), colors::kWhite},
      {"Coin", IconShape::kCoin, Rgb(255, 196, 40), Rgb(255, 240, 150)},
      {"Drop", IconShape::kDrop, Rgb(80, 170, 255), colors::kWhite},
      {"Leaf", IconShape::kLeaf, Rgb(120, 210, 110), colors::kWhite},
      {"Plus", IconShape::kPlus, Rgb(90, 200, 120), colors::kWhite},
      {"Check", IconShape::kCheck, Rgb(90, 200, 120), colors::kWhite},
      {"Cup", IconShape::kCup, Rgb(255, 140, 110), colors::kWhite},
      {"Lock", IconShape::kLock, Rgb(110, 115, 140), colors::kWhite},
      {"Advert", IconShape::kPlay, Rgb(150, 100, 230), colors::kWhite},
      {"Sound", IconShape::kSpeaker, Rgb(80, 170, 255), colors::kWhite},
      {"Music", IconShape::kNote, Rgb(255, 120, 160), colors::kWhite},
      {"Vibration", IconShape::kPhone, Rgb(255, 150, 60), colors::kWhite},
      {"Settings", IconShape::kGear, Rgb(110, 115, 140), colors::kWhite},
  };
  constexpr int kIcon = 128;
  for (const Icon& icon : icons)
    SharedTexture(std::string("Art/Icons/") + icon.name, kIcon, kIcon,
                  [icon] { return IconTexture(kIcon, icon.badge, icon.shape, icon.mark); });

  SharedTexture("Art/Textures/Stripes", 128, 128,
                [] { return StripesTexture(128, 128, colors::kWhite, Rgb(255, 120, 160), 8); });
  SharedTexture("Art/Textures/Hazard", 128, 128, [] {
    return StripesTexture(128, 128, Rgb(255, 210, 40), Rgb(60, 50, 60), 4, true);
  });
  SharedTexture("Art/Textures/Dots", 128, 128,
                [] { return DotsTexture(128, 128, Rgb(120, 220, 190), colors::kWhite, 6); });
  SharedTexture("Art/Textures/Checks", 128, 128,
                [] { return ChecksTexture(128, 128, colors::kWhite, Rgb(255, 206, 60), 8); });
  SharedTexture("Art/Textures/Sky", 4, 128,
                [] { return GradientTexture(4, 128, Rgb(255, 214, 180), Rgb(110, 190, 255)); });
  SharedTexture("Art/Textures/Glow", 64, 64, [] {
    return GradientTexture(64, 64, Color(1.f), Color(1.f, 1.f, 1.f, 0.f), Gradient::kRadial);
  });
}

}  // namespace art
