// Palette colours and the shared material cache.
#include "game/art/palette.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace art {
namespace {

// Alpha-tested liquids draw after the plain opaques and before anything transparent.
constexpr int kLiquidQueue = eng::Material::kOpaqueQueue + 450;

// Packs a colour into one cache key, red in the top byte down to alpha in the lowest. Clamping
// first keeps a channel from spilling into its neighbour's byte. Rounding merges near-equal
// colours: an alpha of 0.35 becomes 89.25 and is stored as 89.
uint32_t Key(const Color& c) {
  auto byte = [](float v) { return uint32_t(std::lround(eng::math::Clamp01(v) * 255.f)); };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// Made on first use, so it works even when a material is asked for during static initialisation.
// One lock guards both caches.
std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}

// The first colour to reach a key sets the material's exact colour; later ones that round to the
// same key get that material unchanged.
std::shared_ptr<eng::Material> Cached(std::map<uint32_t, std::shared_ptr<eng::Material>>& cache,
                                      const Color& c, bool transparent) {
  std::lock_guard<std::mutex> lock(CacheMutex());
  // operator[] inserts an empty pointer for a new key, which is what the test below detects.
  auto& slot = cache[Key(c)];
  if (!slot) {
    slot = std::make_shared<eng::Material>("Toon");
    slot->name = transparent ? "Glass" : "Toon";
    slot->set_color(c);
    if (transparent) slot->set_render_queue(eng::Material::kTransparentQueue);
  }
  return slot;
}

}  // namespace

const FruitLook& LookOf(Fruits kind) {
  using namespace colors;
  // Rows are picked by the numeric value of the kind, so their order must match the enum.
  static const FruitLook kLooks[kFruitKindCount] = {
      // ananas: golden body, green crown, amber criss-cross
      {Rgb(255, 200, 48), kLeafDark, Rgb(214, 138, 30), Rgb(255, 232, 120)},
      // armut
      {Rgb(184, 226, 98), kLeaf, kStem, Rgb(248, 250, 214)},
      // cilek: red, green calyx, light seed dots
      {Rgb(238, 48, 64), kLeaf, Rgb(255, 236, 150), Rgb(255, 120, 130)},
      // elma
      {Rgb(244, 78, 48), kLeaf, kStem, Rgb(255, 246, 210)},
      // karpuz: green, dark stripes, red inside
      {Rgb(70, 170, 70), Rgb(28, 104, 46), Rgb(40, 36, 30), Rgb(246, 66, 80)},
      // limon
      {Rgb(255, 236, 64), kLeaf, Rgb(246, 210, 40), Rgb(255, 250, 170)},
      // mango: orange-gold with a red blush
      {Rgb(255, 170, 36), kLeaf, Rgb(246, 92, 70), Rgb(255, 200, 60)},
      // muz: yellow, brown tips
      {Rgb(255, 224, 80), Rgb(112, 76, 40), Rgb(230, 196, 60), Rgb(255, 248, 210)},
      // seftali: peach pink, stronger blush, fuzz highlight
      {Rgb(255, 176, 140), kLeaf, Rgb(250, 112, 104), Rgb(255, 206, 110)},
      // seed: warm brown
      {Rgb(160, 104, 58), Rgb(112, 70, 38), Rgb(206, 150, 98), Rgb(236, 210, 160)},
  };
  // A value outside the table reads row 0 instead of running past the array.
  int i = int(kind);
  return kLooks[(i >= 0 && i < kFruitKindCount) ? i : 0];
}

std::shared_ptr<eng::Material> ToonMaterial(const Color& color) {
  static std::map<uint32_t, std::shared_ptr<eng::Material>> cache;
  return Cached(cache, color, false);
}

std::shared_ptr<eng::Material> GlassMaterial(const Color& tint) {
  // Kept apart from the opaque cache because the key holds only the colour: the same tint in both
  // would otherwise return whichever material was made first.
  static std::map<uint32_t, std::shared_ptr<eng::Material>> cache;
  return Cached(cache, tint, true);
}

std::shared_ptr<eng::Material> TexturedMaterial(std::shared_ptr<eng::Texture> texture) {
  auto m = std::make_shared<eng::Material>("Toon");
  // The texture's name has to be read before the pointer is moved away below.
  m->name = texture ? "Toon " + texture->name : "Toon";
  m->set_color(colors::kWhite);
  m->set_main_texture(std::move(texture));
  return m;
}

std::shared_ptr<eng::Material> NewLiquidMaterial(const Color& juice, float fill) {
  auto m = std::make_shared<eng::Material>("Liquid");
  m->name = "Liquid";
  m->set_render_queue(kLiquidQueue);
  m->SetColor(kLiquidColour, juice);
  m->SetColor(kLiquidTop, Shade(juice, 0.35f));
  m->SetColor(kLiquidFoam, colors::kFoam);
  m->SetFloat(kLiquidFill, fill);
  m->SetFloat(kLiquidWobbleX, 0.f);
  m->SetFloat(kLiquidWobbleZ, 0.f);
  return m;
}

std::shared_ptr<eng::Material> LiquidMaterial() {
  // Built once and handed to every caller, so a property set on it shows on everything that draws
  // with it.
  static const std::shared_ptr<eng::Material> shared =
      NewLiquidMaterial(colors::kJuice, kLiquidEmpty);
  return shared;
}

Color Shade(const Color& c, float t) {
  static constexpr Color kWarmDark = Rgb(60, 30, 40);
  Color target = t >= 0.f ? colors::kWhite : kWarmDark;
  // The size of t is the blend weight, capped at 1, so t = 2 gives plain white.
  Color out = c + (target - c) * std::min(1.f, std::abs(t));
  // The blend moved alpha towards the target's 1 as well: 0.35 at t = 0.35 would have become about
  // 0.58.
  out.a = c.a;
  return out;
}

}  // namespace art
