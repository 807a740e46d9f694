// Canvas: the root of a UI tree. A screen-space canvas (the default) lays its tree over the
// screen: its object's position is the screen centre in pixels and its scale the scale factor,
// so every element's Transform world position is in screen pixels (origin bottom-left) and tweens
// move UI elements in screen units through their Transforms. Its own RectTransform spans the
// screen in canvas units (reference units).
//
// Scale factor: the reference resolution (1080 x 1920) is matched to eng::Screen by width
// (match_width_or_height = 0, the default: a taller phone shows more canvas height), by height (1),
// or by a blend in between (geometric, so 0.5 gives the mean of the two scales in log space).
//
// Portrait column (portrait_column set): on a landscape screen (a phone turned sideways, a wide
// window) the canvas lays out in a column of the reference phone's proportions (kColumnAspect,
// width over height) in the middle of the screen instead of stretching across it, so the layout
// stays the one the game was made for; the UI draw list adds a small hint beside it to turn the
// phone. On a portrait screen the column is the whole screen.
//
// A screen-space canvas belongs on a root object; its Transform is overwritten on every refresh.
// A world-space canvas leaves its Transform alone (its elements are in world units, e.g. a progress
// bar over a 3D table) and never catches the pointer.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {

class RectTransform;

class Canvas final : public Component {
 public:
  Vec2 reference_resolution{1080.f, 1920.f};
  float match_width_or_height = 0.f;
  // Canvases with a higher order are drawn over (and catch the pointer before) lower ones; equal
  // orders follow the scene order of their root objects.
  int sort_order = 0;
  bool world_space = false;

  // A game made for portrait phones sets it; tools and tests that fill any screen leave it off.
  bool portrait_column = false;

  static constexpr float kColumnAspect = 390.f / 844.f;
  static bool Turned();  // wider than high: the phone is on its side
  // The screen area the canvas lays out in, in screen pixels: its left edge and width (the
  // column when portrait_column is set and the screen is turned, else the whole width).
  float ColumnLeft() const;
  float ColumnWidth() const;

  // Screen pixels per canvas unit for the current screen size (1 in world space).
  float scale_factor() const;
  // The canvas size in canvas units.
  Vec2 size() const;
  RectTransform* rect_transform() const;

  // Applies the screen size to the Transform and the RectTransform. The UI refresh calls it every
  // frame; call it after changing the screen size when positions are needed at once.
  void Refresh();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
