// Procedural textures: tiling patterns (stripes, dots, checks, waves), gradients and round icon
// badges, painted with anti-aliased edges. Patterns repeat a whole number of times across u so
// they wrap seamlessly around a cup. Registered as Texture assets by resource path.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace art {

using eng::Color;
using eng::Vec2;

// A picture being painted: straight-alpha RGBA floats, (0, 0) the bottom-left pixel.
class Canvas {
 public:
  Canvas(int width, int height, const Color& fill = Color(0.f));
  int width() const { return width_; }
  int height() const { return height_; }
  Color At(int x, int y) const { return pixels_[size_t(y * width_ + x)]; }

  // Paints `color` where `distance(uv)` is negative (uv in 0..1 over the canvas, v up), with a
  // one-pixel soft edge, over what is there.
  void Paint(const std::function<float(Vec2 uv)>& distance, const Color& color);
  // Paints the band `width` (uv units) around the zero line of `distance`.
  void Outline(const std::function<float(Vec2 uv)>& distance, float width, const Color& color);
  // Per pixel: colour from uv, painted over what is there.
  void Fill(const std::function<Color(Vec2 uv)>& color_at);

  std::shared_ptr<eng::Texture> ToTexture(const std::string& name = "") const;

 private:
  void Blend(int x, int y, const Color& c, float coverage);
  int width_, height_;
  std::vector<Color> pixels_;
};

std::shared_ptr<eng::Texture> StripesTexture(int width, int height, const Color& a, const Color& b,
                                             int count, bool diagonal = false);
std::shared_ptr<eng::Texture> DotsTexture(int width, int height, const Color& background,
                                          const Color& dot, int per_row, float radius = 0.3f);
std::shared_ptr<eng::Texture> ChecksTexture(int width, int height, const Color& a, const Color& b,
                                            int cells);
enum class Gradient { kVertical, kHorizontal, kRadial };
// kVertical runs bottom (from) to top (to); kRadial centre (from) to edge (to).
std::shared_ptr<eng::Texture> GradientTexture(int width, int height, const Color& from,
                                              const Color& to, Gradient kind = Gradient::kVertical);

enum class IconShape {
  kStar,
  kHeart,
  kCoin,
  kDrop,
  kLeaf,
  kPlus,
  kCheck,
  kCup,
  kLock,     // a padlock: a shop item not owned yet
  kPlay,     // a play triangle: unlocked by watching an advert
  kSpeaker,  // sound effects
  kNote,     // music
  kPhone,    // vibration: a phone with shake lines
  kGear,     // the settings button
  kPeach,    // a round fruit with its crease
};
// A round badge with a thick outline and a simple shape in the middle; transparent outside.
std::shared_ptr<eng::Texture> IconTexture(int size, const Color& badge, IconShape shape,
                                          const Color& shape_color,
                                          const Color& outline = Color(1.f));

// Signed distances (negative inside) in uv units, for painting.
float CircleDistance(Vec2 p, Vec2 centre, float radius);
float BoxDistance(Vec2 p, Vec2 centre, Vec2 half_size, float corner_radius = 0.f);
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b);  // to the segment a-b
float ShapeDistance(IconShape shape, Vec2 p);   // the shape within a unit badge centred on 0.5

// Number of cup designs; each is "Bardaklar/CupTextures/<i>", three times as wide as high (a
// cup's wall is about that much wider around than it is high).
inline constexpr int kCupDesignCount = 11;
inline constexpr int kCupDesignWidth = 384, kCupDesignHeight = 128;
std::shared_ptr<eng::Texture> CupDesignTexture(int index);

// The texture registered at `path`, painted by `make` (and registered) when there is none yet.
std::shared_ptr<eng::Texture> SharedTexture(
    const std::string& path, const std::function<std::shared_ptr<eng::Texture>()>& make);
// The same, but a new texture is only sized now and painted by `make`, which must paint
// width x height, the first time its pixels are needed (Texture::SetPainter).
std::shared_ptr<eng::Texture> SharedTexture(const std::string& path, int width, int height,
                                            std::function<std::shared_ptr<eng::Texture>()> make);
// Registers under `path` and names the texture after it.
void RegisterTexture(const std::string& path, std::shared_ptr<eng::Texture> texture);
// The textures the game loads by path: the cup designs, the icon badges ("Art/Icons/<Shape>")
// and the plain patterns ("Art/Textures/<Name>"), each painted when first drawn.
void RegisterTextures();

}  // namespace art
