// beachblend-icons: paints the home-screen icons of the browser build with the game's own art
// code and writes them as PNG files, at build time (the web build runs it under node).
//
//   beachblend-icons DIR      writes DIR/icon-192.png, icon-512.png, icon-maskable-512.png and
//                             apple-touch-icon.png (180)
//
// The picture: a juice cup with a straw on a sky-to-sand square, a slice of orange beside it. The
// maskable one keeps everything inside the middle 80 % (launchers cut it to any shape) and fills
// every pixel; the plain ones are a rounded square.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/art/palette.h"
#include "game/art/textures.h"

namespace {

using art::Canvas;
using art::Rgb;
using eng::Color;
using eng::Vec2;

// The page's own colours: sky at the top, sand at the bottom.
constexpr Color kSky = Rgb(140, 209, 248);
constexpr Color kSand = Rgb(255, 227, 163);
constexpr Color kHaze = Rgb(191, 232, 255);  // between them, as on the page

std::vector<uint8_t> Paint(int size, bool maskable) {
  Canvas cv(size, size);
  // Launchers mask maskable icons themselves; the others get their own rounded corners.
  const float corner = maskable ? 0.f : 0.22f;
  auto square = [corner](Vec2 p) { return art::BoxDistance(p, Vec2(0.5f), Vec2(0.5f), corner); };
  cv.Fill([&](Vec2 p) {
    const float t = std::clamp(p.y, 0.f, 1.f);
    const Color c = t < 0.4f ? kSand + (kHaze - kSand) * (t / 0.4f)
                             : kHaze + (kSky - kHaze) * ((t - 0.4f) / 0.6f);
    return square(p) < 0.f ? c : Color(0.f);
  });
  // Everything else sits in the safe middle: scaled about the centre.
  const float scale = maskable ? 0.72f : 0.9f;
  auto in = [scale](Vec2 p) { return (p - Vec2(0.5f)) / scale + Vec2(0.5f); };
  cv.Paint([&](Vec2 p) { return art::CircleDistance(in(p), Vec2(0.5f, 0.47f), 0.43f) * scale; },
           Color(1.f, 1.f, 1.f, 0.35f));
  // An orange slice behind the cup.
  const Vec2 slice(0.7f, 0.62f);
  cv.Paint([&](Vec2 p) { return art::CircleDistance(in(p), slice, 0.17f) * scale; },
           Rgb(255, 150, 40));
  cv.Paint([&](Vec2 p) { return art::CircleDistance(in(p), slice, 0.135f) * scale; },
           Rgb(255, 214, 120));
  for (int k = 0; k < 6; ++k) {
    const float a = float(k) * 3.14159265f / 3.f;
    const Vec2 dir(std::cos(a), std::sin(a));
    cv.Paint(
        [&, dir](Vec2 p) {
          const Vec2 q = in(p)-slice;
          const float along = q.x * dir.x + q.y * dir.y;
          const float across = std::abs(q.x * dir.y - q.y * dir.x);
          return std::max(across - 0.008f, std::max(-along, along - 0.13f)) * scale;
        },
        Rgb(255, 246, 228));
  }
  // The cup: the badge shape the game's icons use, large and outlined.
  auto cup = [&](Vec2 p) {
    const Vec2 q = (in(p)-Vec2(0.45f, 0.47f)) / 1.25f + Vec2(0.5f);
    return art::ShapeDistance(art::IconShape::kCup, q) * 1.25f * scale;
  };
  cv.Outline(cup, 0.05f * scale, art::colors::kWhite);
  cv.Paint(cup, Rgb(255, 126, 110));
  cv.Paint(
      [&](Vec2 p) {
        const Vec2 q = in(p);
        return std::max(cup(p), (q.y - 0.5f) * scale);
      },
      art::colors::kJuice);

  std::vector<uint8_t> rgba(size_t(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Color c = cv.At(x, size - 1 - y);  // PNG rows run top-down
      uint8_t* px = &rgba[(size_t(y) * size + x) * 4];
      for (int i = 0; i < 4; ++i) px[i] = uint8_t(std::lround(std::clamp(c[i], 0.f, 1.f) * 255.f));
    }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: beachblend-icons DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  struct Icon {
    const char* name;
    int size;
    bool maskable;
  };
  const Icon icons[] = {{"icon-192.png", 192, false},
                        {"icon-512.png", 512, false},
                        {"icon-maskable-512.png", 512, true},
                        {"apple-touch-icon.png", 180, true}};
  for (const Icon& icon : icons) {
    const std::vector<uint8_t> rgba = Paint(icon.size, icon.maskable);
    const std::string path = dir + "/" + icon.name;
    if (!stbi_write_png(path.c_str(), icon.size, icon.size, 4, rgba.data(), icon.size * 4)) {
      std::fprintf(stderr, "beachblend-icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
