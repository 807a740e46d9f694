// Fonts: the baked distance-field atlas of the shipped font, bad font files, UTF-8 decoding and
// text layout (measuring, alignment in a box, wrapping).
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/resources/asset.h"
#include "engine/resources/resources.h"

namespace eng {
namespace {

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadDefaultFont(&error)) << error;
    font = FindFont("");
    ASSERT_NE(font, nullptr);
  }

  // Atlas alpha at a point of a glyph's quad given as fractions of the quad (0..1).
  float AlphaAt(const Glyph& g, float fx, float fy) const {
    const Texture& atlas = *font->atlas();
    const Vec2 uv = g.uv_min + (g.uv_max - g.uv_min) * Vec2(fx, fy);
    const int x = std::min(int(uv.x * float(atlas.width())), atlas.width() - 1);
    const int y = std::min(int(uv.y * float(atlas.height())), atlas.height() - 1);
    return atlas.GetPixel(x, y).a;
  }
  float MaxAlpha(const Glyph& g) const {
    float best = 0.f;
    for (int j = 0; j <= 20; ++j)
      for (int i = 0; i <= 20; ++i) best = std::max(best, AlphaAt(g, i / 20.f, j / 20.f));
    return best;
  }

  float Width(std::string_view text, float size = 40.f) const {
    TextStyle style;
    style.size = size;
    return LayoutText(*font, text, style).size.x;
  }

  std::shared_ptr<Font> font;
};

std::vector<uint32_t> Codepoints(std::string_view utf8) {
  std::vector<uint32_t> out;
  for (size_t pos = 0; pos < utf8.size();) out.push_back(DecodeUtf8(utf8, pos));
  return out;
}

TEST_F(Fonts, AtlasHasInkedGlyphsForGameTextAndTurkishLetters) {
  for (uint32_t cp : Codepoints("LEVEL 1 +25 X2 -2 3x 150% 0:59 çğıöşüÇĞİÖŞÜ")) {
    SCOPED_TRACE(cp);
    const Glyph* g = font->Find(cp);
    ASSERT_NE(g, nullptr);
    EXPECT_GT(g->advance, 0.f);
    if (cp == ' ') continue;
    EXPECT_GT(g->quad_max.x, g->quad_min.x);
    EXPECT_GE(g->uv_min.x, 0.f);
    EXPECT_LE(g->uv_max.y, 1.f);
    // Some texel is well inside the outline, and the quad's rim lies beyond the distance range.
    EXPECT_GT(MaxAlpha(*g), font->sdf_edge() + 0.1f);
    EXPECT_LT(AlphaAt(*g, 0.f, 0.f), 0.05f);
    EXPECT_LT(AlphaAt(*g, 1.f, 1.f), 0.05f);
  }
}

TEST_F(Fonts, DistanceFieldIsInsideOnStrokesAndOutsideInCounters) {
  // The stem of "I" passes through its quad's centre; the counter of "O" is empty.
  EXPECT_GT(AlphaAt(*font->Find('I'), 0.5f, 0.5f), font->sdf_edge());
  EXPECT_LT(AlphaAt(*font->Find('O'), 0.5f, 0.5f), font->sdf_edge());
  // Glyphs stand upright: on the right of "L" only its foot is inked, in the lower half.
  const Glyph& l = *font->Find('L');
  int inked = 0;
  for (int j = 0; j <= 40; ++j) {
    if (AlphaAt(l, 0.7f, j / 40.f) <= font->sdf_edge()) continue;
    ++inked;
    EXPECT_LT(j / 40.f, 0.5f);
  }
  EXPECT_GT(inked, 0);
  // The dot of "i" makes it taller than the dotless "ı".
  EXPECT_GT(font->Find('i')->quad_max.y, font->Find(0x131)->quad_max.y);
}

TEST_F(Fonts, MissingCharactersFallBackToQuestionMark) {
  EXPECT_EQ(font->Find(0x4E00), nullptr);
  EXPECT_EQ(font->FindOrFallback(0x4E00), font->Find('?'));
  TextStyle style;
  EXPECT_FLOAT_EQ(LayoutText(*font, "\xE4\xB8\x80", style).size.x,
                  LayoutText(*font, "?", style).size.x);
}

TEST_F(Fonts, DefaultFontIsRegisteredAgainAfterTheRegistryIsCleared) {
  AssetRegistry::Clear();
  EXPECT_EQ(FindFont(""), nullptr);
  std::string error;
  ASSERT_TRUE(LoadDefaultFont(&error)) << error;
  EXPECT_EQ(FindFont(""), font);  // the baked font is kept, not baked again
  EXPECT_EQ(FindFont("Fonts/NoSuchFont"), font);
}

// Registering the default font does not bake it (programs that draw register it at start-up);
// the first use does, once for the process.
TEST(DefaultFont, IsBakedOnFirstUseNotWhenRegistered) {
  AssetRegistry::Clear();
  const int bakes = Font::baked_count();
  std::string error;
  ASSERT_TRUE(LoadDefaultFont(&error)) << error;
  EXPECT_EQ(Font::baked_count(), bakes);
  const std::shared_ptr<Font> font = FindFont("");
  ASSERT_NE(font, nullptr);
  EXPECT_LE(Font::baked_count(), bakes + 1);
  const int after_use = Font::baked_count();
  AssetRegistry::Clear();
  ASSERT_TRUE(LoadDefaultFont(&error)) << error;
  EXPECT_EQ(FindFont(""), font);
  EXPECT_EQ(Font::baked_count(), after_use);
  AssetRegistry::Clear();
}

// A range's distance fields reach the atlas with the first look-up of one of its glyphs, and
// the atlas says so by its version (a renderer uploads it again).
TEST(FontFiles, RangesAreBakedIntoTheAtlasOnFirstLookUp) {
  std::string error;
  const std::shared_ptr<Font> font =
      Font::LoadFile(Resources::root() + "/fonts/Comfortaa-Bold.ttf", &error);
  ASSERT_NE(font, nullptr) << error;
  const auto inked = [&](uint32_t cp) {
    // Read the place straight from glyphs(), which does not bake.
    for (const Glyph& g : font->glyphs()) {
      if (g.codepoint != cp) continue;
      const Texture& atlas = *font->atlas();
      const Vec2 mid = (g.uv_min + g.uv_max) * 0.5f;
      int best = 0;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
          best = std::max(best, int(atlas
                                        .GetPixel(int(mid.x * float(atlas.width())) + dx,
                                                  int(mid.y * float(atlas.height())) + dy)
                                        .a *
                                    255.f));
      return best > 128;
    }
    ADD_FAILURE() << "no glyph " << cp;
    return false;
  };
  EXPECT_FALSE(inked('H'));
  EXPECT_FALSE(inked(0x15F));  // ş
  const uint64_t before = font->atlas()->version();
  ASSERT_NE(font->Find('A'), nullptr);
  EXPECT_NE(font->atlas()->version(), before);
  EXPECT_TRUE(inked('H'));  // the rest of ASCII came with it
  EXPECT_FALSE(inked(0x15F));
  const uint64_t ascii = font->atlas()->version();
  ASSERT_NE(font->Find('Z'), nullptr);
  EXPECT_EQ(font->atlas()->version(), ascii);  // nothing more to bake
  ASSERT_NE(font->Find(0x15F), nullptr);
  EXPECT_TRUE(inked(0x15F));
  EXPECT_NE(font->atlas()->version(), ascii);
}

TEST(FontFiles, BadDataIsAnErrorNotACrash) {
  std::ifstream in(Resources::root() + "/fonts/Comfortaa-Bold.ttf", std::ios::binary);
  const std::vector<uint8_t> real((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  ASSERT_GT(real.size(), 1000u);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const std::string text = "this is not a font, only some text that is long enough";
  const Case cases[] = {
      {"empty", {}},
      {"text", std::vector<uint8_t>(text.begin(), text.end())},
      {"truncated", std::vector<uint8_t>(real.begin(), real.begin() + 600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(Font::FromMemory(c.bytes, &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  EXPECT_EQ(Font::LoadFile("/nonexistent/font.ttf", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

TEST(Utf8, DecodesMultibyteAndReplacesMalformedBytes) {
  struct Case {
    std::string text;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"A1", {'A', '1'}},
      {"ğİ", {0x11F, 0x130}},
      {"\xE2\x82\xBA", {0x20BA}},       // three bytes
      {"\xF0\x9F\x8D\x8B", {0x1F34B}},  // four bytes
      {"a\x80z", {'a', 0xFFFD, 'z'}},   // stray continuation byte
      {"\xC4", {0xFFFD}},               // cut short at the end
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},   // overlong form
      {"\xC4z", {0xFFFD, 'z'}},         // missing continuation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Codepoints(c.text), c.expected);
  }
}

TEST_F(Fonts, WidthGrowsWithTheStringAndScalesWithSize) {
  EXPECT_LT(Width("1"), Width("11"));
  EXPECT_LT(Width("11"), Width("111"));
  EXPECT_LT(Width("LEVEL 1"), Width("LEVEL 10"));
  EXPECT_NEAR(Width("LEVEL 1", 80.f), 2.f * Width("LEVEL 1", 40.f), 1e-3f);
  TextStyle style;
  style.size = 40.f;
  EXPECT_NEAR(LayoutText(*font, "LEVEL 1", style).size.y, 40.f, 1e-3f);
  // Trailing spaces take no width.
  EXPECT_FLOAT_EQ(Width("150  "), Width("150"));
}

TEST_F(Fonts, KerningIsAppliedBetweenPairs) {
  const Glyph& a = *font->Find('A');
  const Glyph& v = *font->Find('V');
  const float kern = font->Kerning(a, v);
  ASSERT_LT(kern, 0.f);  // the shipped font tightens "AV"
  const float scale = 40.f / font->base_size();
  EXPECT_NEAR(Width("AV"), (a.advance + kern + v.advance) * scale, 1e-3f);
}

TEST_F(Fonts, AlignmentPlacesTheBlockInTheBox) {
  const TextBox box{Vec2(100.f, 200.f), Vec2(400.f, 300.f)};
  for (int a = 0; a < 9; ++a) {
    SCOPED_TRACE(a);
    TextStyle style;
    style.alignment = Alignment(a);
    const TextLayout layout = LayoutText(*font, "LEVEL 1", style, box);
    const float hf = HorizontalFraction(style.alignment), vf = VerticalFraction(style.alignment);
    // The block's anchor point (left/centre/right, bottom/middle/top) is the box's.
    EXPECT_NEAR(layout.bounds.min.x + layout.bounds.size.x * hf, box.min.x + box.size.x * hf,
                1e-3f);
    EXPECT_NEAR(layout.bounds.min.y + layout.bounds.size.y * vf, box.min.y + box.size.y * vf,
                1e-3f);
    // The glyph quads sit on the block (they extend past it only by the distance range).
    float lo = 1e9f, hi = -1e9f;
    for (const GlyphQuad& q : layout.quads) {
      lo = std::min(lo, q.min.x);
      hi = std::max(hi, q.max.x);
    }
    const float range = font->sdf_range() * layout.units_per_base_pixel;
    EXPECT_NEAR(lo, layout.bounds.min.x, range + 3.f);
    EXPECT_NEAR(hi, layout.bounds.min.x + layout.bounds.size.x, range + 3.f);
  }
}

TEST_F(Fonts, WithoutABoxTheAnchorPointIsTheOrigin) {
  TextStyle style;
  style.alignment = Alignment::kMiddleCenter;
  const TextLayout centred = LayoutText(*font, "+25", style);
  EXPECT_NEAR(centred.bounds.min.x + centred.bounds.size.x * 0.5f, 0.f, 1e-3f);
  EXPECT_NEAR(centred.bounds.min.y + centred.bounds.size.y * 0.5f, 0.f, 1e-3f);
  style.alignment = Alignment::kLowerLeft;
  const TextLayout corner = LayoutText(*font, "+25", style);
  EXPECT_NEAR(corner.bounds.min.x, 0.f, 1e-3f);
  EXPECT_NEAR(corner.bounds.min.y, 0.f, 1e-3f);
}

TEST_F(Fonts, LinesBreakAtNewlinesAndWrapAtSpacesInsideTheBox) {
  TextStyle style;
  const float one_line = Width("LEVEL 10");
  const TextBox fits_one{Vec2(0.f), Vec2(one_line + 5.f, 500.f)};
  const TextLayout wrapped = LayoutText(*font, "LEVEL 10 LEVEL 10", style, fits_one);
  EXPECT_EQ(wrapped.line_count, 2);
  EXPECT_NEAR(wrapped.size.x, one_line, 1e-3f);
  EXPECT_NEAR(wrapped.size.y, 40.f + font->line_height() * 40.f / font->base_size(), 1e-3f);

  style.wrap = false;
  EXPECT_EQ(LayoutText(*font, "LEVEL 10 LEVEL 10", style, fits_one).line_count, 1);
  EXPECT_EQ(LayoutText(*font, "150\nMoney", style, fits_one).line_count, 2);

  // A word wider than the box breaks between letters, each line within the box.
  style.wrap = true;
  const TextBox narrow{Vec2(0.f), Vec2(Width("MMM") + 1.f, 500.f)};
  const TextLayout broken = LayoutText(*font, "MMMMMMMMM", style, narrow);
  EXPECT_EQ(broken.line_count, 3);
  EXPECT_LE(broken.size.x, narrow.size.x);
}

}  // namespace
}  // namespace eng
