// Fonts and text layout, CPU only.
//
// Font: a TrueType font baked into a signed-distance atlas, so one texture draws crisp text at
// any size. The atlas layout is fixed when the font loads; each codepoint range's fields are
// baked into it on the first look-up of one of its glyphs. The atlas is an RGBA Texture of white
// pixels whose alpha is the distance to the glyph outline: sdf_edge() (about 0.5) on the outline,
// more inside, falling to 0 at sdf_range() base pixels outside. A renderer draws a glyph as
// coverage = smoothstep(edge - w, edge + w, alpha) with w about half a screen pixel of alpha
// (fwidth); lowering the edge thickens the glyph, which is how outlines are drawn. All metrics are
// in base pixels (the size the atlas was baked at); scale them by size / base_size().
//
// The default font ("Fonts/Default") is the rounded bold face shipped in assets/fonts; the apps
// that draw call LoadDefaultFont at start-up. Baking takes a noticeable fraction of a second, so
// that call only registers the font deferred: it is baked the first time text is drawn or
// measured (FindFont), once per process, and registered again if the asset registry was cleared.
// Runs that never draw text never bake it.
//
// TextLayout: places a UTF-8 string with a font at a size into glyph quads (position and atlas
// uv). Lines break at '\n' and, inside a box with wrapping on, before a word that would cross the
// box's right edge (a word longer than the box is broken between letters). Each line is aligned
// horizontally inside the box and the block of lines vertically, both by the alignment. Without a
// box the block is placed against the origin the same way, so kMiddleCenter centres it on (0, 0).
// Text that does not fit a box overflows it; nothing is clipped. Codepoints the atlas lacks are
// drawn as '?'.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/alignment.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/resources/asset.h"

namespace eng {

inline constexpr const char* kDefaultFontName = "Fonts/Default";

struct Glyph {
  uint32_t codepoint = 0;
  int font_glyph = 0;  // index in the font file, for kerning
  float advance = 0.f;
  // The atlas quad relative to the pen on the baseline, y up; zero size for blank glyphs.
  Vec2 quad_min{0.f};
  Vec2 quad_max{0.f};
  Vec2 uv_min{0.f};  // bottom-left in the atlas (v up, as Texture stores rows)
  Vec2 uv_max{0.f};
};

struct FontBakeOptions {
  // Height from descender to ascender of the baked glyphs, in atlas pixels.
  float base_size = 48.f;
  // Distance field reach outside each glyph, in atlas pixels: the thickest outline possible.
  int sdf_range = 8;
  // Inclusive codepoint ranges; glyphs the font lacks are skipped. The default covers ASCII,
  // Latin-1 and Latin Extended-A (the Turkish letters among them) and common punctuation.
  std::vector<std::pair<uint32_t, uint32_t>> ranges = DefaultRanges();

  static std::vector<std::pair<uint32_t, uint32_t>> DefaultRanges();
};

class Font : public Asset {
 public:
  ~Font() override;

  // Null after writing a reason to `error` (if given).
  static std::shared_ptr<Font> LoadFile(const std::string& path, std::string* error,
                                        const FontBakeOptions& options = {});
  static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> ttf, std::string* error,
                                          const FontBakeOptions& options = {});

  // Null when the codepoint was not baked. The first look-up of a glyph puts the distance
  // fields of its whole codepoint range into the atlas.
  const Glyph* Find(uint32_t codepoint) const;
  // The glyph to draw for a codepoint: its own, else '?', else null.
  const Glyph* FindOrFallback(uint32_t codepoint) const;
  // Extra advance between a pair, in base pixels (usually negative or 0).
  float Kerning(const Glyph& left, const Glyph& right) const;

  float base_size() const { return base_size_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline
  // Baseline to baseline.
  float line_height() const { return ascent_ - descent_ + line_gap_; }
  float sdf_edge() const { return 128.f / 255.f; }
  float sdf_range() const { return sdf_range_; }
  // Atlas alpha lost per base pixel of distance from the outline.
  float sdf_alpha_per_pixel() const { return sdf_edge() / sdf_range_; }

  const std::shared_ptr<Texture>& atlas() const { return atlas_; }
  // Every glyph's metrics and atlas place; a glyph's field is in the atlas once Find met it.
  const std::vector<Glyph>& glyphs() const { return glyphs_; }

  // Fonts baked in this process so far (each bake builds an atlas).
  static int baked_count();

 private:
  struct Impl;
  Font();
  void BakeGroup(int group) const;
  std::unique_ptr<Impl> impl_;
  float base_size_ = 0.f;
  float ascent_ = 0.f;
  float descent_ = 0.f;
  float line_gap_ = 0.f;
  float sdf_range_ = 1.f;
  std::vector<Glyph> glyphs_;  // sorted by codepoint
  std::shared_ptr<Texture> atlas_;
};

// Registers Resources::root() + "/fonts/Comfortaa-Bold.ttf" as kDefaultFontName, baked on its
// first use (or the font already baked). False when the file cannot be read; a file that reads
// but does not bake logs a warning on first use, and the text is left out.
bool LoadDefaultFont(std::string* error);
// The font a Text names (empty: the default), falling back to the default; null when neither is
// registered. Bakes the default on its first use.
std::shared_ptr<Font> FindFont(std::string_view name);

struct TextStyle {
  // Descender to ascender, in the layout's units (canvas units for UI text).
  float size = 40.f;
  Alignment alignment = Alignment::kUpperLeft;
  // Breaks lines at the box's width; ignored without a box.
  bool wrap = true;
  // A multiple of the font's line height.
  float line_spacing = 1.f;
};

// An axis-aligned box: min is the bottom-left corner, y up.
struct TextBox {
  Vec2 min{0.f};
  Vec2 size{0.f};
};

struct GlyphQuad {
  Vec2 min{0.f};
  Vec2 max{0.f};
  Vec2 uv_min{0.f};
  Vec2 uv_max{0.f};
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  // Widest line (pen advance, trailing spaces excluded) by the height of the block of lines
  // (descender of the last line to ascender of the first).
  Vec2 size{0.f};
  // The block where it was placed: its lines' extent, aligned in the box.
  TextBox bounds;
  int line_count = 0;
  // The glyph quads have the font's distance range around the outline; a renderer needs it to
  // turn an outline width into an edge value: range in layout units = sdf_range * size / base.
  float units_per_base_pixel = 0.f;
};

TextLayout LayoutText(const Font& font, std::string_view utf8, const TextStyle& style,
                      const std::optional<TextBox>& box = std::nullopt);

// Next codepoint of UTF-8 text at `pos`, advancing it; malformed bytes read as U+FFFD.
uint32_t DecodeUtf8(std::string_view text, size_t& pos);

}  // namespace eng
