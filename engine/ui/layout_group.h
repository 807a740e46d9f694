// Layout groups: place the active children of a rectangle one after another, vertically (top to
// bottom) or horizontally (left to right), inside the padding, `spacing` apart (negative spacing
// overlaps them). Children keep their own sizes; child_alignment places the run of children inside
// the padded rectangle and each child across it. Inactive children and children being destroyed
// take no room.
//
// The UI refresh lays out every frame but writes a child's position only when the place computed
// for it differs from the one it was given last time, so a tween that moves a laid-out child is
// not undone until the layout itself changes (a child shown or hidden, a size or spacing changed).
#pragma once

#include "engine/core/alignment.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace eng {

class LayoutGroup : public Component {
 public:
  float spacing = 0.f;
  Vec4 padding{0.f};  // left, right, top, bottom
  Alignment child_alignment = Alignment::kUpperLeft;

  // Places the children now. The UI refresh calls it after bringing the children's anchors up to
  // date.
  void Apply();
  // The same, given the group's own local rect.
  void ApplyIn(const Rect& own_rect);

 protected:
  explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class VerticalLayoutGroup final : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace eng
