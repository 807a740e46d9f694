// Recipe pictures: a glass per recipe, painted with signed distances like the fruit badges.
#include "game/art/recipe_pictures.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "game/art/palette.h"
#include "game/art/textures.h"

namespace art {

namespace {

// Draws one badge picture per recipe by stacking distance shapes on a canvas, back to front, so
// the order of the paint calls decides what covers what. Coordinates run from 0 to 1 with y
// upwards, and a shape's distance is negative inside it: subtracting a number thickens the shape,
// and the max of two keeps their overlap. Registration ties each recipe's path to a painter that
// reads its glass and colours from a table, then adds toppings chosen by recipe number.
constexpr int kSize = 192;

// Projects p onto the line and clamps to the ends, so subtracting a radius gives a round-ended
// stroke. The ends must differ, or the division is by zero.
float Segment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
  return glm::length(p - (a + t * ab));
}

// A glass whose side runs straight from half-width `bottom` at y0 to `top` at y1 (uv units).
float Glass(Vec2 p, float y0, float y1, float bottom, float top) {
  // Clamping keeps the width constant beyond either end. Halfway up recipe 0's glass, half is 0.10
  // + 0.12 * 0.5 = 0.16.
  const float t = std::clamp((p.y - y0) / (y1 - y0), 0.f, 1.f);
  const float half = bottom + (top - bottom) * t;
  return std::max({std::abs(p.x - 0.5f) - half, y0 - p.y, p.y - y1});
}

struct RecipeLook {
  Color badge, juice, top;
  float y0, y1, bottom, top_half;  // glass outline
};

// The recipes' glasses as the stack chapter shows them: a pink sundae goblet, a tall blue
// highball, a squat orange jar.
const RecipeLook kLooks[kRecipeCount] = {
    {Rgb(255, 182, 206), Rgb(240, 90, 150), Rgb(255, 160, 196), 0.30f, 0.66f, 0.10f, 0.22f},
    {Rgb(176, 226, 252), Rgb(60, 160, 240), Rgb(150, 212, 255), 0.20f, 0.72f, 0.11f, 0.12f},
    {Rgb(255, 214, 120), Rgb(255, 150, 40), Rgb(255, 196, 96), 0.24f, 0.60f, 0.16f, 0.15f},
};

// `recipe` indexes the table unchecked, so it must be from 0 to kRecipeCount - 1.
std::shared_ptr<eng::Texture> Paint(int recipe) {
  const RecipeLook& l = kLooks[recipe];
  Canvas cv(kSize, kSize);
  const Vec2 c(0.5f);
  cv.Paint([&](Vec2 p) { return CircleDistance(p, c, 0.47f); }, colors::kWhite);
  cv.Paint([&](Vec2 p) { return CircleDistance(p, c, 0.41f); }, l.badge);
  cv.Paint([&](Vec2 p) { return std::max(CircleDistance(p, c, 0.37f), 0.56f - p.y); },
           Color(1.f, 1.f, 1.f, 0.18f));

  if (recipe == 0) {  // the goblet's stem and foot
    cv.Paint([](Vec2 p) { return BoxDistance(p, Vec2(0.5f, 0.24f), Vec2(0.025f, 0.07f)); },
             colors::kWhite);
    cv.Paint([](Vec2 p) { return BoxDistance(p, Vec2(0.5f, 0.17f), Vec2(0.1f, 0.02f), 0.02f); },
             colors::kWhite);
  }
  // Painted before the glass, which then hides the straw's lower end.
  if (recipe == 2) {  // straw behind the rim
    cv.Paint([](Vec2 p) { return Segment(p, Vec2(0.54f, 0.5f), Vec2(0.66f, 0.86f)) - 0.03f; },
             Rgb(255, 90, 120));
  }
  // The inset moves the sides and base inwards but leaves the top at y1, so the nested layers all
  // reach the same rim height.
  auto glass = [&](float inset) {
    return [&l, inset](Vec2 p) {
      return Glass(p, l.y0 + inset, l.y1, l.bottom - inset, l.top_half - inset);
    };
  };
  cv.Paint([&](Vec2 p) { return glass(0.f)(p) - 0.02f; }, colors::kWhite);  // thick rim
  cv.Paint(glass(0.015f), Rgb(236, 248, 255));                              // empty glass
  // Four fifths of the way up: for recipe 0, 0.30 + 0.8 * 0.36 = 0.588. The lighter band then
  // straddles this height by 0.025 each way, clipped to the same inset as the juice.
  const float fill = l.y0 + 0.8f * (l.y1 - l.y0);
  cv.Paint([&](Vec2 p) { return std::max(glass(0.025f)(p), p.y - fill); }, l.juice);
  cv.Paint([&](Vec2 p) { return std::max(glass(0.025f)(p), std::abs(p.y - fill) - 0.025f); },
           l.top);
  // Glint down the left wall.
  cv.Paint(
      [&](Vec2 p) {
        return Segment(p, Vec2(0.5f - l.bottom + 0.04f, l.y0 + 0.08f),
                       Vec2(0.5f - l.top_half + 0.05f, l.y1 - 0.08f)) -
               0.014f;
      },
      Color(1.f, 1.f, 1.f, 0.6f));

  switch (recipe) {
    case 0: {  // whipped cream and a cherry
      for (float x : {0.38f, 0.5f, 0.62f})
        cv.Paint([x, &l](Vec2 p) { return CircleDistance(p, Vec2(x, l.y1 + 0.02f), 0.075f); },
                 colors::kCream);
      cv.Paint([&](Vec2 p) { return CircleDistance(p, Vec2(0.5f, l.y1 + 0.08f), 0.08f); },
               colors::kCream);
      // The stalk starts inside the cherry's circle, so painting the cherry afterwards hides the
      // joint.
      cv.Paint(
          [&](Vec2 p) {
            return Segment(p, Vec2(0.52f, l.y1 + 0.2f), Vec2(0.58f, l.y1 + 0.28f)) - 0.01f;
          },
          colors::kLeafDark);
      cv.Paint([&](Vec2 p) { return CircleDistance(p, Vec2(0.51f, l.y1 + 0.17f), 0.055f); },
               Rgb(220, 30, 60));
      cv.Paint([&](Vec2 p) { return CircleDistance(p, Vec2(0.495f, l.y1 + 0.185f), 0.015f); },
               Color(1.f, 1.f, 1.f, 0.8f));
      break;
    }
    case 1: {  // ice cubes and a little umbrella
      for (const Vec2 at : {Vec2(0.46f, 0.58f), Vec2(0.54f, 0.47f), Vec2(0.47f, 0.36f)})
        cv.Paint([at](Vec2 p) { return BoxDistance(p, at, Vec2(0.04f), 0.015f); },
                 Color(1.f, 1.f, 1.f, 0.7f));
      cv.Paint([](Vec2 p) { return Segment(p, Vec2(0.56f, 0.64f), Vec2(0.66f, 0.86f)) - 0.012f; },
               Rgb(130, 90, 60));
      cv.Paint(
          [](Vec2 p) { return std::max(CircleDistance(p, Vec2(0.66f, 0.8f), 0.13f), 0.82f - p.y); },
          Rgb(255, 110, 150));
      break;
    }
    default: {  // an orange wheel on the rim
      const Vec2 o(0.5f + l.top_half - 0.02f, l.y1 + 0.01f);
      cv.Paint([&](Vec2 p) { return CircleDistance(p, o, 0.095f); }, Rgb(255, 150, 30));
      cv.Paint([&](Vec2 p) { return CircleDistance(p, o, 0.07f); }, Rgb(255, 224, 120));
      // Angles in radians, 60 degrees apart; each line crosses the whole wheel, so three make six
      // wedges.
      for (float a : {0.f, 1.047f, 2.094f})
        cv.Paint(
            [&, a](Vec2 p) {
              const Vec2 d(std::cos(a), std::sin(a));
              return Segment(p, o - 0.065f * d, o + 0.065f * d) - 0.008f;
            },
            Rgb(255, 170, 60));
      break;
    }
  }
  return cv.ToTexture();
}

}  // namespace

std::string RecipePicturePath(int recipe) {
  return "Art/Textures/Recipe/" + std::to_string(recipe);
}

void RegisterRecipePictures() {
  // Each painter captures its own copy of r, independent of the loop variable.
  for (int r = 0; r < kRecipeCount; ++r)
    SharedTexture(RecipePicturePath(r), kSize, kSize, [r] { return Paint(r); });
}

}  // namespace art
