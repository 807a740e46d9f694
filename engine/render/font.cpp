// Font baking (signed-distance atlas with stb_truetype), the default font and text layout.
#include "engine/render/font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <thread>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng {
namespace {

constexpr unsigned char kOnEdge = 128;
constexpr int kGlyphGap = 1;  // atlas pixels between glyphs, so filtering never reads a neighbour

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// stb_truetype trusts its input; check that the table directory and every table lie inside the
// data before handing it over, so a truncated or foreign file is an error rather than a crash.
bool CheckTables(const std::vector<uint8_t>& ttf, std::string* why) {
  if (ttf.size() < 12) {
    *why = "too short for a font";
    return false;
  }
  const uint32_t tag = ReadU32(ttf.data());
  if (tag != 0x00010000u && tag != 0x74727565u /* true */) {
    *why = "not a TrueType font";
    return false;
  }
  const size_t tables = ReadU16(ttf.data() + 4);
  if (12 + tables * 16 > ttf.size()) {
    *why = "truncated table directory";
    return false;
  }
  for (size_t i = 0; i < tables; ++i) {
    const uint8_t* entry = ttf.data() + 12 + i * 16;
    const uint64_t offset = ReadU32(entry + 8);
    const uint64_t length = ReadU32(entry + 12);
    if (offset + length > ttf.size()) {
      *why = "truncated table";
      return false;
    }
  }
  return true;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

struct BakedGlyph {
  Glyph glyph;
  int width = 0, height = 0;
  std::vector<uint8_t> field;  // rows bottom to top
  int x = 0, y = 0;            // atlas position of the bottom-left texel
};

struct Segment {
  Vec2 a, b;
};

// The outline as line segments in base pixels, y up. Curves are split finely enough that the
// polyline stays within kFlatness of the curve.
constexpr float kFlatness = 0.1f;

void AddQuadratic(Vec2 p0, Vec2 c, Vec2 p1, std::vector<Segment>& out) {
  const float deviation = glm::length(p0 - 2.f * c + p1) * 0.25f;
  const int n = std::clamp(int(std::ceil(std::sqrt(deviation / kFlatness))), 1, 64);
  Vec2 prev = p0;
  for (int i = 1; i <= n; ++i) {
    const float t = float(i) / float(n), u = 1.f - t;
    const Vec2 p = u * u * p0 + 2.f * u * t * c + t * t * p1;
    out.push_back({prev, p});
    prev = p;
  }
}

void AddCubic(Vec2 p0, Vec2 c0, Vec2 c1, Vec2 p1, std::vector<Segment>& out) {
  const float deviation =
      std::max(glm::length(p0 - 2.f * c0 + c1), glm::length(c0 - 2.f * c1 + p1)) * 0.75f;
  const int n = std::clamp(int(std::ceil(std::sqrt(deviation / kFlatness))), 1, 64);
  Vec2 prev = p0;
  for (int i = 1; i <= n; ++i) {
    const float t = float(i) / float(n), u = 1.f - t;
    const Vec2 p = u * u * u * p0 + 3.f * u * u * t * c0 + 3.f * u * t * t * c1 + t * t * t * p1;
    out.push_back({prev, p});
    prev = p;
  }
}

std::vector<Segment> Outline(const stbtt_fontinfo& info, int glyph, float scale) {
  std::vector<Segment> out;
  stbtt_vertex* v = nullptr;
  const int n = stbtt_GetGlyphShape(&info, glyph, &v);
  Vec2 pen(0.f), start(0.f);
  const auto at = [scale](float x, float y) { return Vec2(x, y) * scale; };
  for (int i = 0; i < n; ++i) {
    const Vec2 p = at(v[i].x, v[i].y);
    switch (v[i].type) {
      case STBTT_vmove:
        if (pen != start) out.push_back({pen, start});
        pen = start = p;
        break;
      case STBTT_vline:
        out.push_back({pen, p});
        pen = p;
        break;
      case STBTT_vcurve:
        AddQuadratic(pen, at(v[i].cx, v[i].cy), p, out);
        pen = p;
        break;
      case STBTT_vcubic:
        AddCubic(pen, at(v[i].cx, v[i].cy), at(v[i].cx1, v[i].cy1), p, out);
        pen = p;
        break;
    }
  }
  if (pen != start) out.push_back({pen, start});
  stbtt_FreeShape(&info, v);
  return out;
}

// GCC keeps float compares as branches unless told that nothing here reads the floating-point
// exception flags; then the nearest-point loop below becomes vector code (clang does so as it
// is). The attribute stops inlining across it, so the function holds plain arithmetic only.
#if defined(__GNUC__) && !defined(__clang__)
#define BB_VECTOR_FLOATS __attribute__((optimize("no-trapping-math")))
#else
#define BB_VECTOR_FLOATS
#endif

// Lowers the squared distances of the texels in columns [i0, i1] and rows [j0, j1] of a field
// `w` wide (texel (i, j) centred at (x0 + i + 0.5, y0 + j + 0.5)) to their distance from the
// segment from (ax, ay) along (dx, dy). Plain floats and no branches: it runs millions of times,
// must stay quick unoptimised, and becomes vector code.
BB_VECTOR_FLOATS void LowerToSegment(float* field, int w, int x0, int y0, int i0, int i1, int j0,
                                     int j1, float ax, float ay, float dx, float dy) {
  const float len_sq = dx * dx + dy * dy;
  const float inv_len_sq = len_sq > 0.f ? 1.f / len_sq : 0.f;
  for (int j = j0; j <= j1; ++j) {
    float* row = field + size_t(j) * size_t(w);
    const float py = float(y0 + j) + 0.5f - ay;
    for (int i = i0; i <= i1; ++i) {
      const float px = float(x0 + i) + 0.5f - ax;
      float t = (px * dx + py * dy) * inv_len_sq;
      t = t < 0.f ? 0.f : t;
      t = t > 1.f ? 1.f : t;
      const float ex = px - dx * t, ey = py - dy * t;
      const float e = ex * ex + ey * ey;
      row[i] = e < row[i] ? e : row[i];
    }
  }
}

// A signed distance field of one glyph, texel centres sampled against the flattened outline:
// each segment only visits the texels within `range` of it, and a scanline winding count gives
// the sign, so the cost grows with the outline length rather than texels times segments.
// The texels a glyph's field covers: its outline's bounds and `range` around them; empty for a
// blank glyph.
struct FieldBox {
  int x0 = 0, y0 = 0, w = 0, h = 0;
};
FieldBox BoxOf(const std::vector<Segment>& outline, int range) {
  if (outline.empty()) return {};
  Vec2 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  for (const Segment& s : outline) {
    lo = glm::min(lo, glm::min(s.a, s.b));
    hi = glm::max(hi, glm::max(s.a, s.b));
  }
  FieldBox box;
  box.x0 = int(std::floor(lo.x)) - range;
  box.y0 = int(std::floor(lo.y)) - range;
  box.w = int(std::ceil(hi.x)) + range - box.x0;
  box.h = int(std::ceil(hi.y)) + range - box.y0;
  return box;
}

void BakeDistanceField(const stbtt_fontinfo& info, int glyph, float scale, int range,
                       BakedGlyph& out) {
  const std::vector<Segment> outline = Outline(info, glyph, scale);
  if (outline.empty()) return;
  const auto [x0, y0, w, h] = BoxOf(outline, range);
  const float reach = float(range);

  std::vector<float> dist_sq(size_t(w) * size_t(h), reach * reach);
  for (const Segment& s : outline) {
    const int cx0 = std::max(0, int(std::floor(std::min(s.a.x, s.b.x) - reach)) - x0);
    int cx1 = std::min(w - 1, int(std::ceil(std::max(s.a.x, s.b.x) + reach)) - x0);
    // Rows of whole vectors where the glyph is wide enough: the texels added lie beyond reach
    // and keep reach^2, and no scalar tail runs.
    cx1 = std::min(w - 1, cx0 + (cx1 - cx0 + 4) / 4 * 4 - 1);
    const int cy0 = std::max(0, int(std::floor(std::min(s.a.y, s.b.y) - reach)) - y0);
    const int cy1 = std::min(h - 1, int(std::ceil(std::max(s.a.y, s.b.y) + reach)) - y0);
    LowerToSegment(dist_sq.data(), w, x0, y0, cx0, cx1, cy0, cy1, s.a.x, s.a.y, s.b.x - s.a.x,
                   s.b.y - s.a.y);
  }

  out.width = w;
  out.height = h;
  out.field.assign(size_t(w) * size_t(h), 0);
  out.glyph.quad_min = Vec2(float(x0), float(y0));
  out.glyph.quad_max = Vec2(float(x0 + w), float(y0 + h));
  const float per_pixel = float(kOnEdge) / reach;
  struct Crossing {
    float x;
    int winding;
  };
  // A row at py crosses the segments with low <= py < high; rows go up, so those are kept in an
  // active list fed from the segments sorted by their low end.
  struct Span {
    float low, high;
    const Segment* segment;
  };
  std::vector<Span> spans;
  for (const Segment& s : outline)
    if (s.a.y != s.b.y) spans.push_back({std::min(s.a.y, s.b.y), std::max(s.a.y, s.b.y), &s});
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.low < b.low; });
  std::vector<const Span*> active;
  size_t next_span = 0;
  std::vector<Crossing> crossings;
  for (int j = 0; j < h; ++j) {
    const float py = float(y0 + j) + 0.5f;
    while (next_span < spans.size() && spans[next_span].low <= py)
      active.push_back(&spans[next_span++]);
    active.erase(std::remove_if(active.begin(), active.end(),
                                [py](const Span* sp) { return sp->high <= py; }),
                 active.end());
    crossings.clear();
    for (const Span* sp : active) {
      const Segment& s = *sp->segment;
      const float t = (py - s.a.y) / (s.b.y - s.a.y);
      crossings.push_back({s.a.x + (s.b.x - s.a.x) * t, s.b.y > s.a.y ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    size_t next = 0;
    int winding = 0;
    for (int i = 0; i < w; ++i) {
      const float px = float(x0 + i) + 0.5f;
      while (next < crossings.size() && crossings[next].x <= px)
        winding += crossings[next++].winding;
      const float d = std::sqrt(dist_sq[size_t(j) * size_t(w) + size_t(i)]);
      const float value = float(kOnEdge) + (winding != 0 ? d : -d) * per_pixel;
      out.field[size_t(j) * size_t(w) + size_t(i)] = uint8_t(std::clamp(value, 0.f, 255.f) + 0.5f);
    }
  }
}

// Every glyph's field. The glyphs are independent and the font data is only read, so where
// there are threads a few helpers share the work (the first text drawn waits for this); the
// fields come out the same either way.
void BakeDistanceFields(const stbtt_fontinfo& info, float scale, int range,
                        std::vector<BakedGlyph>& glyphs) {
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i = next++; i < glyphs.size(); i = next++)
      BakeDistanceField(info, glyphs[i].glyph.font_glyph, scale, range, glyphs[i]);
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  work();
#else
  constexpr unsigned kMostHelpers = 3;
  const unsigned cores = std::thread::hardware_concurrency();
  std::vector<std::thread> helpers;
  for (unsigned k = 1; k < std::min(cores, kMostHelpers + 1); ++k) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones started and this one finish the work
    }
  }
  work();
  for (std::thread& t : helpers) t.join();
#endif
}

}  // namespace

constexpr uint32_t kAsciiFirst = 0x20, kAsciiCount = 0x7F - 0x20;

namespace {
int g_baked = 0;
}  // namespace

int Font::baked_count() { return g_baked; }

struct Font::Impl {
  std::vector<uint8_t> ttf;
  stbtt_fontinfo info{};
  float scale = 1.f;
  bool has_kerning = false;
  // Printable ASCII pairs, looked up in the font once: most text is ASCII, and the font's own
  // kerning lookup is slow enough to show in a frame.
  std::vector<float> ascii_kerning;
  int range = 1;
  // Beside Font::glyphs_: the bake group (the codepoint range it came from), whether its field
  // is in the atlas yet, and where it goes there.
  struct Place {
    int group = 0;
    bool baked = false;
    int x = 0, y = 0;
  };
  std::vector<Place> places;
};

std::vector<std::pair<uint32_t, uint32_t>> FontBakeOptions::DefaultRanges() {
  return {{0x20, 0x7E},      // ASCII
          {0xA0, 0xFF},      // Latin-1
          {0x100, 0x17F},    // Latin Extended-A: ğ Ğ ı İ ş Ş ...
          {0x2013, 0x2014},  // dashes
          {0x2018, 0x201E},  // quotes
          {0x2022, 0x2022},  // bullet
          {0x2026, 0x2026},  // ellipsis
          {0x20AC, 0x20AC},  // euro
          {0x20BA, 0x20BA},  // lira
          {0xFFFD, 0xFFFD}};
}

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::string& path, std::string* error,
                                     const FontBakeOptions& options) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, "cannot read font file " + path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  std::string why;
  std::shared_ptr<Font> font = FromMemory(std::move(bytes), &why, options);
  if (!font) SetError(error, "font " + path + ": " + why);
  return font;
}

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> ttf, std::string* error,
                                       const FontBakeOptions& options) {
  std::string why;
  if (!CheckTables(ttf, &why)) {
    SetError(error, why);
    return nullptr;
  }
  if (!(options.base_size > 0.f) || options.sdf_range < 1) {
    SetError(error, "bad bake options");
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  Impl& impl = *font->impl_;
  impl.ttf = std::move(ttf);
  if (!stbtt_InitFont(&impl.info, impl.ttf.data(), 0)) {
    SetError(error, "unreadable font tables");
    return nullptr;
  }
  impl.scale = stbtt_ScaleForPixelHeight(&impl.info, options.base_size);
  impl.has_kerning = impl.info.kern != 0 || impl.info.gpos != 0;

  int ascent = 0, descent = 0, line_gap = 0;
  stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &line_gap);
  font->base_size_ = options.base_size;
  font->ascent_ = float(ascent) * impl.scale;
  font->descent_ = float(descent) * impl.scale;
  font->line_gap_ = float(line_gap) * impl.scale;
  font->sdf_range_ = float(options.sdf_range);

  // Every glyph's place is worked out now, packed in shelves (tallest first); its distance
  // field is baked when a glyph of its range is first looked up (see Find), so the first frame
  // waits for the ASCII range only.
  std::vector<BakedGlyph> baked;
  std::vector<int> groups;
  for (size_t r = 0; r < options.ranges.size(); ++r) {
    const auto [first, last] = options.ranges[r];
    for (uint32_t cp = first; cp <= last && cp >= first; ++cp) {
      const int index = stbtt_FindGlyphIndex(&impl.info, int(cp));
      if (index == 0) continue;
      BakedGlyph b;
      b.glyph.codepoint = cp;
      b.glyph.font_glyph = index;
      int advance = 0, lsb = 0;
      stbtt_GetGlyphHMetrics(&impl.info, index, &advance, &lsb);
      b.glyph.advance = float(advance) * impl.scale;
      const FieldBox box = BoxOf(Outline(impl.info, index, impl.scale), options.sdf_range);
      b.width = box.w;
      b.height = box.h;
      if (box.w > 0) {
        b.glyph.quad_min = Vec2(float(box.x0), float(box.y0));
        b.glyph.quad_max = Vec2(float(box.x0 + box.w), float(box.y0 + box.h));
      }
      baked.push_back(std::move(b));
      groups.push_back(int(r));
    }
  }
  if (baked.empty()) {
    SetError(error, "none of the requested characters is in the font");
    return nullptr;
  }

  size_t area = 0;
  for (const BakedGlyph& b : baked)
    area += size_t(b.width + kGlyphGap) * size_t(b.height + kGlyphGap);
  int atlas_width = 64;
  while (size_t(atlas_width) * size_t(atlas_width) < area + area / 8) atlas_width *= 2;

  std::vector<BakedGlyph*> order;
  for (BakedGlyph& b : baked)
    if (b.width > 0) order.push_back(&b);
  std::stable_sort(order.begin(), order.end(),
                   [](const BakedGlyph* a, const BakedGlyph* b) { return a->height > b->height; });
  // Shelves run from the bottom row up, the order Texture keeps its rows in.
  int x = kGlyphGap, y = kGlyphGap, shelf = 0;
  for (BakedGlyph* b : order) {
    if (x + b->width + kGlyphGap > atlas_width) {
      x = kGlyphGap;
      y += shelf + kGlyphGap;
      shelf = 0;
    }
    b->x = x;
    b->y = y;
    x += b->width + kGlyphGap;
    shelf = std::max(shelf, b->height);
  }
  const int atlas_height = (y + shelf + kGlyphGap + 3) / 4 * 4;

  std::vector<uint8_t> rgba(size_t(atlas_width) * size_t(atlas_height) * 4, 0);
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
  const float inv_w = 1.f / float(atlas_width), inv_h = 1.f / float(atlas_height);
  for (BakedGlyph* b : order) {
    b->glyph.uv_min = Vec2(float(b->x) * inv_w, float(b->y) * inv_h);
    b->glyph.uv_max = Vec2(float(b->x + b->width) * inv_w, float(b->y + b->height) * inv_h);
  }

  if (impl.has_kerning) {
    impl.ascii_kerning.assign(kAsciiCount * kAsciiCount, 0.f);
    for (uint32_t a = 0; a < kAsciiCount; ++a) {
      const int ga = stbtt_FindGlyphIndex(&impl.info, int(kAsciiFirst + a));
      for (uint32_t b = 0; b < kAsciiCount; ++b) {
        const int gb = stbtt_FindGlyphIndex(&impl.info, int(kAsciiFirst + b));
        impl.ascii_kerning[a * kAsciiCount + b] =
            float(stbtt_GetGlyphKernAdvance(&impl.info, ga, gb)) * impl.scale;
      }
    }
  }

  font->atlas_ = std::make_shared<Texture>();
  font->atlas_->SetPixels(atlas_width, atlas_height, std::move(rgba));
  impl.range = options.sdf_range;
  // By codepoint, the first range naming a codepoint keeping it.
  std::vector<size_t> by_codepoint(baked.size());
  for (size_t i = 0; i < baked.size(); ++i) by_codepoint[i] = i;
  std::stable_sort(by_codepoint.begin(), by_codepoint.end(), [&](size_t a, size_t b) {
    return baked[a].glyph.codepoint < baked[b].glyph.codepoint;
  });
  for (size_t i : by_codepoint) {
    const BakedGlyph& b = baked[i];
    if (!font->glyphs_.empty() && font->glyphs_.back().codepoint == b.glyph.codepoint) continue;
    font->glyphs_.push_back(b.glyph);
    impl.places.push_back({groups[i], b.width == 0, b.x, b.y});
  }
  ++g_baked;
  return font;
}

void Font::BakeGroup(int group) const {
  Impl& impl = *impl_;
  std::vector<BakedGlyph> fields;
  std::vector<size_t> which;
  for (size_t i = 0; i < glyphs_.size(); ++i) {
    if (impl.places[i].group != group) continue;
    impl.places[i].baked = true;
    if (glyphs_[i].quad_max.x <= glyphs_[i].quad_min.x) continue;  // blank
    BakedGlyph b;
    b.glyph = glyphs_[i];
    fields.push_back(std::move(b));
    which.push_back(i);
  }
  if (fields.empty()) return;
  BakeDistanceFields(impl.info, impl.scale, impl.range, fields);
  std::vector<uint8_t>& rgba = atlas_->EditPixels();
  const size_t atlas_width = size_t(atlas_->width());
  for (size_t k = 0; k < fields.size(); ++k) {
    const BakedGlyph& b = fields[k];
    const Impl::Place& at = impl.places[which[k]];
    for (int row = 0; row < b.height; ++row) {
      uint8_t* dst = &rgba[(size_t(at.y + row) * atlas_width + size_t(at.x)) * 4];
      const uint8_t* src = &b.field[size_t(row) * size_t(b.width)];
      for (int col = 0; col < b.width; ++col) dst[col * 4 + 3] = src[col];
    }
  }
}

const Glyph* Font::Find(uint32_t codepoint) const {
  size_t i = codepoint - 0x20;
  // Most text is ASCII and ASCII comes first in codepoint order: index directly when it does.
  if (codepoint >= 0x80 || codepoint < 0x20 || i >= glyphs_.size() ||
      glyphs_[i].codepoint != codepoint) {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                               [](const Glyph& g, uint32_t cp) { return g.codepoint < cp; });
    if (it == glyphs_.end() || it->codepoint != codepoint) return nullptr;
    i = size_t(it - glyphs_.begin());
  }
  if (!impl_->places[i].baked) BakeGroup(impl_->places[i].group);
  return &glyphs_[i];
}

const Glyph* Font::FindOrFallback(uint32_t codepoint) const {
  if (const Glyph* g = Find(codepoint)) return g;
  return Find('?');
}

float Font::Kerning(const Glyph& left, const Glyph& right) const {
  if (!impl_->has_kerning) return 0.f;
  const uint32_t a = left.codepoint - kAsciiFirst, b = right.codepoint - kAsciiFirst;
  if (a < kAsciiCount && b < kAsciiCount) return impl_->ascii_kerning[a * kAsciiCount + b];
  return float(stbtt_GetGlyphKernAdvance(&impl_->info, left.font_glyph, right.font_glyph)) *
         impl_->scale;
}

namespace {
std::shared_ptr<Font>& DefaultFont() {
  static std::shared_ptr<Font> font;
  return font;
}
}  // namespace

bool LoadDefaultFont(std::string* error) {
  if (const std::shared_ptr<Font>& font = DefaultFont()) {
    if (AssetRegistry::Find(kDefaultFontName) != font)
      AssetRegistry::Register(kDefaultFontName, font);
    return true;
  }
  const std::string path = Resources::root() + "/fonts/Comfortaa-Bold.ttf";
  if (!std::ifstream(path, std::ios::binary)) {
    SetError(error, "cannot read font file " + path);
    return false;
  }
  AssetRegistry::RegisterDeferred(kDefaultFontName, [path]() -> std::shared_ptr<Asset> {
    std::shared_ptr<Font>& font = DefaultFont();
    if (!font) {
      std::string why;
      font = Font::LoadFile(path, &why);
      if (!font) Log::Warning("no font, text is left out: " + why);
    }
    return font;
  });
  return true;
}

std::shared_ptr<Font> FindFont(std::string_view name) {
  if (!name.empty())
    if (std::shared_ptr<Font> font = AssetRegistry::Find<Font>(name)) return font;
  return AssetRegistry::Find<Font>(kDefaultFontName);
}

uint32_t DecodeUtf8(std::string_view text, size_t& pos) {
  constexpr uint32_t kBad = 0xFFFD;
  const auto byte = [&](size_t i) { return uint8_t(text[i]); };
  const uint8_t lead = byte(pos);
  int extra;
  uint32_t cp;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if (lead == 0xC0 || lead == 0xC1 || lead > 0xF4) {  // never start a valid sequence
    ++pos;
    return kBad;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++pos;
    return kBad;
  }
  if (pos + size_t(extra) >= text.size()) {
    ++pos;
    return kBad;
  }
  for (int i = 1; i <= extra; ++i) {
    const uint8_t b = byte(pos + size_t(i));
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kBad;
    }
    cp = cp << 6 | (b & 0x3F);
  }
  static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  pos += size_t(extra) + 1;
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
  return cp;
}

TextLayout LayoutText(const Font& font, std::string_view utf8, const TextStyle& style,
                      const std::optional<TextBox>& box) {
  TextLayout out;
  const float scale = style.size / font.base_size();
  if (!(scale > 0.f) || utf8.empty()) return out;
  out.units_per_base_pixel = scale;

  // Pen positions are worked out in base pixels and scaled once when the quads are placed.
  struct Placed {
    const Glyph* glyph;
    float x;
    bool space;
  };
  struct Line {
    size_t begin, end;  // in `placed`
  };
  std::vector<Placed> placed;
  placed.reserve(utf8.size());
  std::vector<Line> lines;
  const float wrap_at = box && style.wrap && box->size.x > 0.f
                            ? box->size.x / scale * (1.f + 1e-5f)
                            : std::numeric_limits<float>::infinity();

  size_t line_begin = 0;
  size_t last_space = SIZE_MAX;  // in the current line
  bool has_ink = false;          // the current line has a glyph other than a space
  const Glyph* prev = nullptr;
  float pen = 0.f;
  const auto end_line = [&](size_t end) {
    lines.push_back({line_begin, end});
    line_begin = placed.size();
    last_space = SIZE_MAX;
    has_ink = false;
    prev = nullptr;
    pen = 0.f;
  };
  for (size_t pos = 0; pos < utf8.size();) {
    uint32_t cp = DecodeUtf8(utf8, pos);
    if (cp == '\r') continue;
    if (cp == '\n') {
      end_line(placed.size());
      continue;
    }
    if (cp == '\t') cp = ' ';
    const Glyph* g = font.FindOrFallback(cp);
    if (!g) continue;
    const bool space = cp == ' ';
    float x = prev ? pen + font.Kerning(*prev, *g) : pen;
    if (!space && has_ink && x + g->advance > wrap_at) {
      if (last_space != SIZE_MAX) {
        // Move the word after the last space to a new line; the space itself is dropped.
        const size_t word = last_space + 1;
        lines.push_back({line_begin, last_space});
        line_begin = word;
        const float shift = word < placed.size() ? placed[word].x : x;
        for (size_t i = word; i < placed.size(); ++i) placed[i].x -= shift;
        x -= shift;
        last_space = SIZE_MAX;
        has_ink = word < placed.size();
        if (has_ink && x + g->advance > wrap_at) {  // the word alone is wider than the box
          end_line(placed.size());
          x = 0.f;
        }
      } else {
        end_line(placed.size());
        x = 0.f;
      }
    }
    placed.push_back({g, x, space});
    if (space) last_space = placed.size() - 1;
    has_ink = has_ink || !space;
    pen = x + g->advance;
    prev = g;
  }
  lines.push_back({line_begin, placed.size()});

  const float ascent = font.ascent() * scale;
  const float descent = font.descent() * scale;
  const float line_step = font.line_height() * scale * style.line_spacing;
  const float block_height = ascent - descent + float(lines.size() - 1) * line_step;
  const TextBox area = box ? *box : TextBox{};
  const float h_frac = HorizontalFraction(style.alignment);
  const float v_frac = VerticalFraction(style.alignment);
  const float block_bottom = area.min.y + (area.size.y - block_height) * v_frac;
  const float top = block_bottom + block_height;

  float widest = 0.f;
  float left_most = std::numeric_limits<float>::infinity();
  out.quads.reserve(placed.size());
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float width = 0.f;
    for (size_t i = line.begin; i < line.end; ++i)
      if (!placed[i].space) width = std::max(width, placed[i].x + placed[i].glyph->advance);
    width *= scale;
    const float x0 = area.min.x + (area.size.x - width) * h_frac;
    const float baseline = top - ascent - float(li) * line_step;
    widest = std::max(widest, width);
    left_most = std::min(left_most, x0);
    for (size_t i = line.begin; i < line.end; ++i) {
      const Glyph& g = *placed[i].glyph;
      if (g.quad_max.x <= g.quad_min.x) continue;
      const Vec2 pen_at(x0 + placed[i].x * scale, baseline);
      out.quads.push_back(
          {pen_at + g.quad_min * scale, pen_at + g.quad_max * scale, g.uv_min, g.uv_max});
    }
  }
  out.size = Vec2(widest, block_height);
  out.bounds = TextBox{Vec2(left_most, block_bottom), out.size};
  out.line_count = int(lines.size());
  return out;
}

}  // namespace eng
