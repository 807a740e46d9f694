// RectTransform: the rectangle of a UI element, placed against its parent's rectangle by anchors.
//
// Model (all in the parent's local units, which are canvas units under a canvas):
//  - The element's size is parent_size * (anchor_max - anchor_min) + size_delta; equal anchors
//    give a fixed size, spread anchors stretch with the parent.
//  - The anchor reference point is the point of the parent's rectangle at
//    lerp(anchor_min, anchor_max, pivot). anchored_position is the pivot's offset from it.
//  - The Transform's local position is the one source of truth: anchored_position reads and
//    writes it (x and y; z is left alone). Nothing overwrites it every frame, so a tween that moves
//    the Transform is never undone. Only two things move an element besides game code: a change of
//    the parent's rectangle shifts the element so that its anchored_position stays (applied by the
//    UI refresh), and a layout group places its children when its result changes.
//  - anchored_position read from scene data is applied against the parent's rectangle as it is
//    then; later changes of that rectangle shift the element as above, so the order in which a
//    tree is read does not matter. A RectTransform added in code keeps the Transform's position.
//  - A copy (Instantiate) keeps its local pose like every copied object; its anchored_position is
//    then measured against its new parent.
//  - A parent without a RectTransform counts as a zero-size rectangle at its origin.
#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace eng {

// An axis-aligned rectangle: x, y is the minimum corner. Contains includes the minimum edges and
// excludes the maximum ones, so neighbours never both contain a point on their shared edge.
struct Rect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform final : public Component {
 public:
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size_delta{100.f, 100.f};

  // The RectTransform of an object, or null; cheaper than GetComponent.
  static RectTransform* Of(const GameObject* go);

  Vec2 anchored_position() const;
  void set_anchored_position(Vec2 p);

  // The element's size in its parent's local units.
  Vec2 rect_size() const;
  // The element's rectangle in its own local space (the pivot at the origin).
  Rect local_rect() const;
  // The bounding rectangle of the element in world space: screen pixels under a screen-space
  // canvas (origin bottom-left). Applies pending positions along the parent chain first.
  Rect GetScreenRect() const;
  // True when a world-space point (screen pixels under a canvas) lies in the element's own rect;
  // exact under rotation and scale. A collapsed element (zero scale) contains nothing.
  bool ContainsWorldPoint(Vec2 p) const { return ContainsWorldPoint(p, local_rect()); }
  // The same against a known local rect.
  bool ContainsWorldPoint(Vec2 p, const Rect& local) const;

  // Applies a pending anchored_position, or shifts the element after its parent's rectangle
  // changed. Called by the UI refresh, parents before children.
  void Sync() const;
  // The same, given the parent's local rect (a zero rect at the origin when the parent has no
  // RectTransform); for walks that go down a tree and know it already.
  void SyncIn(const Rect& parent_rect) const { SyncTo(ReferenceIn(parent_rect)); }
  Rect LocalRectIn(Vec2 parent_size) const;
  // Scene data is resolved as soon as it is read, so templates hold real positions too.
  void OnValidate() override { Sync(); }

 private:
  friend class LayoutGroup;
  friend void RegisterUiTypes();
  Vec2 AnchorReference() const;
  Vec2 ReferenceIn(const Rect& parent_rect) const;
  void SyncTo(Vec2 reference) const;

  mutable std::optional<Vec2> pending_anchored_;
  mutable std::optional<Vec2> anchor_reference_;  // the reference the position was last kept to
  std::optional<Vec2> layout_position_;           // last position a layout group gave it
};

}  // namespace eng
