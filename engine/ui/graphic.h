// Graphics of the UI: Image and Text, the elements that are drawn and that catch the pointer.
// Both are plain data for the renderer. An element catches the pointer when its object is active,
// the graphic is enabled, raycast_target is set and the point lies in its RectTransform; a graphic
// with raycast_target off lets the pointer through to whatever is below it.
#pragma once

#include <string>

#include "engine/core/alignment.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {

class Graphic : public Component {
 public:
  Color color{1.f, 1.f, 1.f, 1.f};
  bool raycast_target = true;
};

class Image final : public Graphic {
 public:
  // kNone draws the whole image; the others draw the fill_amount part of it.
  enum class FillMethod : uint8_t { kNone, kHorizontal, kVertical, kRadial };

  // Resource path of the picture; empty draws a plain rectangle of `color`.
  std::string texture;
  FillMethod fill_method = FillMethod::kNone;
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fill_origin = 0;
  bool fill_clockwise = true;
  // Rounded corners and an outline drawn inside the rect, both in the element's units (canvas
  // units under a screen canvas). The radius is limited to half the shorter side, so a large
  // value gives a pill. Edges of a rounded or outlined image are anti-aliased; a plain one is an
  // exact quad.
  float corner_radius = 0.f;
  float outline_width = 0.f;
  Color outline_color{0.f, 0.f, 0.f, 1.f};

  float fill_amount() const { return fill_amount_; }
  // Clamped to [0, 1].
  void set_fill_amount(float amount) { fill_amount_ = math::Clamp01(amount); }

  void OnValidate() override { set_fill_amount(fill_amount_); }

 private:
  friend void RegisterUiTypes();
  float fill_amount_ = 1.f;
};

class Text final : public Graphic {
 public:
  std::string text;  // UTF-8
  float font_size = 40.f;
  Alignment alignment = Alignment::kUpperLeft;
  // Font resource name; empty is the default font.
  std::string font;
  // An outline around the glyphs, in the element's units; limited by the font's distance range
  // (about a sixth of the font size for the default font).
  float outline_width = 0.f;
  Color outline_color{0.f, 0.f, 0.f, 1.f};
};

}  // namespace eng
