// Procedural textures and the palette's shared materials.
#include "game/art/textures.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/resources/asset.h"
#include "game/art/palette.h"

namespace art {
namespace {

// Distances are measured in canvas heights, so on this 64 by 32 canvas x runs from 0 to 2 and the
// point (0.5, 0.5) lies at pixel position (16, 16). The radius is 0.23 * 32 = 7.36 pixels, which
// puts the rim on row 16 near x = 8.64 and x = 23.36.
TEST(Textures, PaintIsSolidInsideClearOutsideAndSoftOnTheEdge) {
  Canvas cv(64, 32, Color(0.f));
  // Circle of radius 0.23 (canvas heights) centred in the left half, its rim between pixels.
  cv.Paint([](Vec2 p) { return CircleDistance(p, Vec2(0.5f, 0.5f), 0.23f); }, Color(1, 0, 0, 1));
  EXPECT_EQ(cv.At(15, 15), Color(1, 0, 0, 1));
  EXPECT_EQ(cv.At(60, 15).a, 0.f);
  // Pixels straddling the rim are partly covered.
  bool soft = false;
  // Row 16 passes next to the circle's centre, so the scan crosses the rim on both sides. One
  // partly covered pixel is enough; a hard-edged fill would give only 0 and 1.
  for (int x = 0; x < 32; ++x) {
    float a = cv.At(x, 16).a;
    soft |= a > 0.05f && a < 0.95f;
  }
  EXPECT_TRUE(soft);
  // Painting half-transparent white over red keeps it opaque and lightens it.
  cv.Paint([](Vec2) { return -1.f; }, Color(1, 1, 1, 0.5f));
  // Source-over blending: where red is opaque, alpha is 0.5 + 1 * 0.5 = 1 and green is 1 * 0.5 + 0
  // * 0.5 = 0.5. Where the canvas was clear, only the paint's own alpha of 0.5 remains.
  EXPECT_FLOAT_EQ(cv.At(15, 15).a, 1.f);
  EXPECT_NEAR(cv.At(15, 15).g, 0.5f, 1e-5f);
  EXPECT_NEAR(cv.At(60, 15).a, 0.5f, 1e-5f);

  auto t = cv.ToTexture("T");
  ASSERT_EQ(t->width(), 64);
  ASSERT_EQ(t->height(), 32);
  EXPECT_EQ(t->name, "T");
  // Eight-bit storage can't hold 0.5 exactly: 127 / 255 is 0.498 and 128 / 255 is 0.502, hence the
  // tolerance of one step.
  EXPECT_NEAR(t->GetPixel(15, 15).g, 0.5f, 1.f / 255.f);
}

TEST(Textures, RowZeroIsTheBottom) {
  auto t = GradientTexture(4, 64, Color(0, 0, 0, 1), Color(1, 1, 1, 1));
  EXPECT_LT(t->GetPixel(1, 0).r, 0.05f);
  EXPECT_GT(t->GetPixel(1, 63).r, 0.95f);
  auto radial = GradientTexture(32, 32, Color(1, 1, 1, 1), Color(1, 1, 1, 0), Gradient::kRadial);
  // The limits are tight. The centre of pixel (16, 16) is 0.71 pixels from the middle, so a
  // straight-line falloff over 16 pixels gives about 0.956; pixel (16, 0) is 15.5 pixels away and
  // gives about 0.03.
  EXPECT_GT(radial->GetPixel(16, 16).a, 0.95f);
  EXPECT_LT(radial->GetPixel(16, 0).a, 0.05f);
}

TEST(Textures, IconIsARoundBadgeWithItsShapeInTheMiddle) {
  const Color badge(0.2f, 0.6f, 1.f, 1.f), mark(1.f, 0.9f, 0.f, 1.f);
  auto icon = IconTexture(64, badge, IconShape::kPlus, mark);
  EXPECT_EQ(icon->GetPixel(0, 0).a, 0.f);  // outside the circle
  EXPECT_EQ(icon->GetPixel(63, 63).a, 0.f);
  Color centre = icon->GetPixel(32, 32);
  EXPECT_NEAR(centre.r, mark.r, 0.02f);
  EXPECT_NEAR(centre.b, mark.b, 0.02f);
  // Pixel (16, 16) is about 22 pixels from the middle, inside a badge of radius near 32. Blue
  // tells fill from mark here: 1 in the badge, 0 in the plus.
  Color off_shape = icon->GetPixel(16, 16);  // inside the badge, beside the plus
  EXPECT_EQ(off_shape.a, 1.f);
  EXPECT_GT(off_shape.b, 0.9f);
  Color rim = icon->GetPixel(32, 1);  // the white outline
  EXPECT_GT(rim.r, 0.9f);
  EXPECT_GT(rim.g, 0.9f);
}

TEST(Textures, RegisteredByTheGamesPaths) {
  // Registration keeps textures that already exist, so one painted by an earlier test would fail
  // the painted() check below.
  eng::AssetRegistry::Clear();
  RegisterTextures();
  std::vector<std::shared_ptr<eng::Texture>> designs;
  for (int i = 0; i < kCupDesignCount; ++i) {
    std::string path = "Bardaklar/CupTextures/" + std::to_string(i);
    auto t = eng::AssetRegistry::Find<eng::Texture>(path);
    ASSERT_NE(t, nullptr) << path;
    EXPECT_EQ(t->name, path);
    EXPECT_GT(t->width(), t->height());  // wraps around a cup
    // This has to come before any pixels() call on t, because reading the pixels paints the
    // texture.
    EXPECT_FALSE(t->painted()) << path;  // painted when first drawn
    for (const auto& other : designs) EXPECT_NE(other->pixels(), t->pixels()) << path;
    EXPECT_EQ(t->pixels(), CupDesignTexture(i)->pixels()) << path;
    designs.push_back(t);
  }
  // Registering again keeps the painted ones.
  RegisterTextures();
  // Compares pointers: a second registration that replaced the entry would return another texture
  // even with equal pixels.
  EXPECT_EQ(eng::AssetRegistry::Find<eng::Texture>("Bardaklar/CupTextures/4"), designs[4]);
  EXPECT_EQ(eng::AssetRegistry::Find("Bardaklar/CupTextures/-1"), nullptr);
  // Raising kCupDesignCount above 11 would register this path and fail the check.
  EXPECT_EQ(eng::AssetRegistry::Find("Bardaklar/CupTextures/11"), nullptr);
  for (const char* p :
       {"Art/Icons/Star", "Art/Icons/Coin", "Art/Textures/Stripes", "Art/Textures/Hazard"})
    EXPECT_NE(eng::AssetRegistry::Find<eng::Texture>(p), nullptr) << p;
}

TEST(Textures, DeferredTextureIsPaintedOnceOnFirstReadAndItsSizeIsChecked) {
  eng::AssetRegistry::Clear();
  int paints = 0;
  auto t = SharedTexture("Art/Test/Badge", 64, 64, [&] {
    ++paints;
    return IconTexture(64, Color(1, 0, 0, 1), IconShape::kStar, Color(1.f));
  });
  EXPECT_EQ(t->width(), 64);
  // The size is known from the arguments, so asking for the width must not run the painter.
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(t->GetPixel(32, 32),
            IconTexture(64, Color(1, 0, 0, 1), IconShape::kStar, Color(1.f))->GetPixel(32, 32));
  t->pixels();
  EXPECT_EQ(paints, 1);
  // The path is already registered, so the existing texture comes back and this painter, which
  // returns nothing, isn't used.
  EXPECT_EQ(SharedTexture("Art/Test/Badge", 64, 64, [] { return nullptr; }), t);

  // A painter that paints another size is an error and leaves the picture transparent.
  eng::LogCapture log;
  auto wrong = SharedTexture("Art/Test/Wrong", 64, 64,
                             [] { return StripesTexture(32, 32, Color(1.f), Color(0.f), 2); });
  EXPECT_EQ(wrong->GetPixel(10, 10), Color(0.f));
  EXPECT_EQ(wrong->pixels().size(), size_t(64 * 64 * 4));
  // The error is logged on reading, so the count comes after GetPixel and pixels(); two reads
  // still give one error.
  EXPECT_EQ(log.Count(eng::LogLevel::kError, "Art/Test/Wrong"), 1);
  eng::AssetRegistry::Clear();
}

TEST(Palette, ToonMaterialsAreSharedPerColour) {
  auto a = ToonMaterial(Rgb(255, 0, 0));
  EXPECT_EQ(a, ToonMaterial(Color(1, 0, 0, 1)));
  // One step of 255 in a single channel is enough for a separate material.
  EXPECT_NE(a, ToonMaterial(Rgb(254, 0, 0)));
  EXPECT_EQ(a->shader(), "Toon");
  EXPECT_FALSE(a->transparent());
  EXPECT_EQ(a->color(), Color(1, 0, 0, 1));
  auto glass = GlassMaterial();
  EXPECT_TRUE(glass->transparent());
  EXPECT_NE(glass, ToonMaterial(colors::kGlass));
}

TEST(Palette, LiquidStartsEmptyWithEveryPropertyTheGameReads) {
  auto m = LiquidMaterial();
  EXPECT_EQ(m, LiquidMaterial());
  EXPECT_EQ(m->shader(), "Liquid");
  EXPECT_FLOAT_EQ(m->GetFloat("_FillAmount"), -0.6f);
  for (const char* p :
       {"_Colour", "_TopColor", "_FoamColor", "_FillAmount", "_WobbleX", "_WobbleZ"})
    EXPECT_TRUE(m->HasProperty(p)) << p;
  EXPECT_GT(m->GetColor("_Colour").a, 0.f);
  auto fresh = NewLiquidMaterial(Color(0, 1, 0, 1), 0.2f);
  // A new liquid is its own instance, so its colour and level can change without touching the
  // shared one.
  EXPECT_NE(fresh, m);
  EXPECT_EQ(fresh->GetColor("_Colour"), Color(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(fresh->GetFloat("_FillAmount"), 0.2f);
  EXPECT_FALSE(fresh->transparent());  // cut at the level, drawn before glass
}

TEST(Palette, EveryKindHasItsOwnColour) {
  std::set<uint32_t> seen;
  for (int k = 0; k < kFruitKindCount; ++k) {
    Color c = FruitColor(Fruits(k));
    EXPECT_EQ(c.a, 1.f);
    // Packs the channels into 24 bits, cutting off fractions: (1, 0.5, 0) becomes 0xFF7F00.
    // Colours that fall on the same 8-bit values count as one and leave the set short.
    seen.insert(uint32_t(c.r * 255) << 16 | uint32_t(c.g * 255) << 8 | uint32_t(c.b * 255));
  }
  EXPECT_EQ(int(seen.size()), kFruitKindCount);
}

}  // namespace
}  // namespace art
