// Shop pictures: the faces of fx_models painted flat (told apart by eyes and mouth), and cups
// wearing the designs.
#include "game/art/shop_pictures.h"

#include <algorithm>
#include <cmath>

#include "game/art/fx_models.h"
#include "game/art/hazard_models.h"
#include "game/art/palette.h"
#include "game/art/textures.h"

namespace art {

namespace {

// Paints square pictures from shapes given as distance functions, where a value below zero lies
// inside the shape. Coordinates run from 0 to 1 with y pointing up, and later paint covers earlier
// paint, so the order of calls is the stacking order. Face draws an emoji from its index, while
// CupIcon bends a cup design's pixels round a side view of the cup. RegisterShopPictures hands
// both to SharedTexture as builders under their paths.
constexpr int kSize = 128;
const Color kTearBlue = Rgb(110, 190, 255);

// A stroke along part of an ellipse (mouths, closed eyes, brows), angles in degrees.
float ArcDistance(Vec2 p, Vec2 centre, Vec2 radii, float from_deg, float to_deg, float width) {
  // Dividing by the radii turns the ellipse into a unit circle, so one angle test and one length
  // serve any proportions.
  Vec2 d = (p - centre) / radii;
  float a = std::atan2(d.y, d.x) * 57.29578f;
  if (a < 0.f) a += 360.f;
  // Both ends are brought into 0 to 360, and lo > hi then means the arc crosses zero: -30 to 30
  // becomes 330 to 30 and takes the second test.
  const float lo = std::fmod(from_deg + 360.f, 360.f), hi = std::fmod(to_deg + 360.f, 360.f);
  const bool inside = lo <= hi ? (a >= lo && a <= hi) : (a >= lo || a <= hi);
  if (!inside) return 1.f;
  // Scales back by the smaller radius, an approximation that makes the stroke a little thicker
  // along the longer axis. `width` is half the stroke.
  return std::abs(glm::length(d) - 1.f) * std::min(radii.x, radii.y) - width;
}

std::shared_ptr<eng::Texture> Face(int face) {
  Canvas cv(kSize, kSize);
  const Vec2 c(0.5f);
  const Color skin = face == 1 ? Rgb(255, 120, 80) : Rgb(255, 212, 60);
  auto disc = [c](Vec2 p) { return CircleDistance(p, c, 0.44f); };
  cv.Paint(disc, skin);
  cv.Outline(disc, 0.02f, Rgb(200, 130, 40));
  const Color ink = colors::kInk;
  const float ey = 0.58f, ex = 0.16f;
  // `s` mirrors the drawing about the middle: the eyes sit at x = 0.34 and 0.66.
  for (float s : {-1.f, 1.f}) {
    const Vec2 eye(0.5f + s * ex, ey);
    switch (face) {
      case 0:  // laughing: squeezed eyes and tears
        cv.Paint([&](Vec2 p) { return ArcDistance(p, eye, {0.08f, 0.06f}, 20, 160, 0.022f); }, ink);
        cv.Paint([&](Vec2 p) { return CircleDistance(p, Vec2(0.5f + s * 0.36f, 0.5f), 0.05f); },
                 kTearBlue);
        break;
      case 2:  // cool: sunglasses
        cv.Paint(
            [&](Vec2 p) {
              return BoxDistance(p, eye + Vec2(0.f, 0.02f), {0.12f, 0.07f}, 0.04f);
            },
            ink);
        break;
      case 3:  // love: heart eyes
        // Moves the eye to the heart shape's own centre and shrinks the shape 3.2 times.
        cv.Paint([&](Vec2 p) { return ShapeDistance(IconShape::kHeart, (p - eye) * 3.2f + c); },
                 colors::kDanger);
        break;
      default:
        cv.Paint([&](Vec2 p) { return CircleDistance(p, eye, face == 4 ? 0.065f : 0.05f); }, ink);
        break;
    }
    if (face == 1 || face == 5) {  // angry or sad brows
      // Angry brows have their inner ends at 0.67 and outer ends at 0.77, forming a V; the sad
      // tilt gives 0.76 and 0.68, the reverse.
      const float tilt = face == 1 ? -0.05f : 0.04f;
      cv.Paint(
          [&](Vec2 p) {
            return SegmentDistance(p, Vec2(0.5f + s * 0.08f, 0.72f + tilt),
                                   Vec2(0.5f + s * 0.25f, 0.72f - tilt)) -
                   0.025f;
          },
          ink);
    }
    if (face == 5)
      cv.Paint(
          [&](Vec2 p) {
            return BoxDistance(p, eye - Vec2(0.f, 0.16f), {0.03f, 0.12f}, 0.03f);
          },
          kTearBlue);
  }
  switch (face) {
    case 0:  // a big open mouth
      cv.Paint(
          [&](Vec2 p) { return std::max(CircleDistance(p, Vec2(0.5f, 0.42f), 0.2f), p.y - 0.4f); },
          ink);
      break;
    case 1:
    case 5:  // a frown
      cv.Paint(
          [&](Vec2 p) {
            // 30 to 150 degrees is the top of the ellipse, hence a frown; the smile uses 200 to
            // 340, the bottom.
            return ArcDistance(p, Vec2(0.5f, 0.16f), {0.16f, 0.12f}, 30, 150, 0.025f);
          },
          ink);
      break;
    case 4:  // an O
      cv.Paint([&](Vec2 p) { return CircleDistance(p, Vec2(0.5f, 0.3f), 0.09f); }, ink);
      break;
    default:  // a smile
      cv.Paint(
          [&](Vec2 p) {
            return ArcDistance(p, Vec2(0.5f, 0.42f), {0.2f, 0.14f}, 200, 340, 0.025f);
          },
          ink);
      break;
  }
  return cv.ToTexture();
}

// A cup seen from the side: its wall shows the front half of the design, wrapped round.
std::shared_ptr<eng::Texture> CupIcon(int design) {
  std::shared_ptr<eng::Texture> wall = CupDesignTexture(design);
  const std::vector<uint8_t>& px = wall->pixels();
  const int w = wall->width(), h = wall->height();
  Canvas cv(kSize, kSize);
  constexpr float kTop = 0.82f, kBottom = 0.14f, kTopHalf = 0.3f, kBottomHalf = 0.22f;
  // Half the cup's width at height y, going linearly from 0.22 at the bottom to 0.3 at the top.
  auto half_at = [](float y) {
    return kBottomHalf + (kTopHalf - kBottomHalf) * (y - kBottom) / (kTop - kBottom);
  };
  auto body = [&](Vec2 p) {
    return std::max({p.y - kTop, kBottom - p.y, std::abs(p.x - 0.5f) - half_at(p.y)});
  };
  cv.Fill([&](Vec2 p) {
    if (body(p) > 0.f) return Color(0.f);
    // Across the wall, as on a cylinder: the middle of the picture is the front of the cup.
    float s = std::clamp((p.x - 0.5f) / half_at(p.y), -1.f, 1.f);
    // asin undoes the foreshortening of a round wall. The centre reads u = 0.25 and the edges 0
    // and 0.5, so half the design shows; s = 0.5 reads about 0.33, not 0.375.
    float u = 0.25f + std::asin(s) / 3.14159265f * 0.5f;
    float v = (p.y - kBottom) / (kTop - kBottom);
    // The clamp matters at the upper edge, where v = 1 would index one row past the last.
    int x = std::clamp(int(u * float(w)), 0, w - 1), y = std::clamp(int(v * float(h)), 0, h - 1);
    const uint8_t* q = &px[size_t(y * w + x) * 4];
    // Darkens towards the sides, down to 75% at the edge, to make the wall look round.
    float shade = 1.f - 0.25f * s * s;
    return Color(q[0] / 255.f * shade, q[1] / 255.f * shade, q[2] / 255.f * shade, 1.f);
  });
  cv.Outline(body, 0.02f, Rgb(90, 80, 110));
  // Painted after the outline so that the rim covers its top edge.
  cv.Paint(
      [](Vec2 p) { return BoxDistance(p, Vec2(0.5f, kTop), Vec2(kTopHalf + 0.03f, 0.03f), 0.02f); },
      colors::kWhite);
  return cv.ToTexture();
}

}  // namespace

std::string EmojiPicturePath(int emoji) { return "Art/Textures/Emoji/" + std::to_string(emoji); }
std::string CupIconPath(int design) { return "Art/Textures/CupIcon/" + std::to_string(design); }

void RegisterShopPictures() {
  // The index is captured by value, so a builder keeps its own picture number whenever it runs.
  for (int f = 0; f < kEmojiCount; ++f)
    SharedTexture(EmojiPicturePath(f), kSize, kSize, [f] { return Face(f); });
  for (int d = 0; d < kCupDesignCount; ++d)
    SharedTexture(CupIconPath(d), kSize, kSize, [d] { return CupIcon(d); });
}

}  // namespace art
