// Vertical and horizontal placement of a rectangle's children.
#include "engine/ui/layout_group.h"

#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace eng {

// Collects the children that take room, adds up their extents along one axis, then moves an edge
// along that axis and places one child after another against it. Sizes and pivots are read from
// each child's RectTransform, and the result goes to its Transform. The child's layout_position_
// remembers the last place given, and it is compared instead of the actual position.
void LayoutGroup::Apply() {
  if (RectTransform* self = RectTransform::Of(game_object())) ApplyIn(self->local_rect());
}

void LayoutGroup::ApplyIn(const Rect& r) {
  struct Item {
    RectTransform* rt;
    Vec2 size;
  };
  std::vector<Item> items;
  for (Transform* child : transform()->children()) {
    GameObject* go = child->game_object();
    if (!go->active_self() || go->destroy_pending()) continue;
    if (RectTransform* rt = go->GetComponent<RectTransform>())
      items.push_back({rt, rt->rect_size()});
  }
  // Also keeps items.size() - 1 below from wrapping around, as size() is unsigned.
  if (items.empty()) return;

  const float left = r.x + padding.x;
  const float right = r.x + r.width - padding.y;
  const float top = r.y + r.height - padding.z;
  const float bottom = r.y + padding.w;
  const float hx = HorizontalFraction(child_alignment);
  const float vy = VerticalFraction(child_alignment);
  const int axis = vertical_ ? 1 : 0;
  // Three children of 100 with a spacing of 10 give 2 * 10 + 300 = 320.
  float content = spacing * float(items.size() - 1);
  for (const Item& it : items) content += it.size[axis];

  auto place = [](RectTransform* rt, Vec2 xy) {
    if (rt->layout_position_ && *rt->layout_position_ == xy) return;
    Vec3 local = rt->transform()->local_position();
    rt->transform()->set_local_position(Vec3(xy.x, xy.y, local.z));
    rt->layout_position_ = xy;
  };

  if (vertical_) {
    float edge = bottom + (top - bottom - content) * vy + content;  // top edge of the next child
    for (const Item& it : items) {
      const Vec2 p = it.rt->pivot;
      const float x = left + (right - left - it.size.x) * hx + p.x * it.size.x;
      // The pivot is measured from the bottom, the edge from the top: a height of 100 with pivot
      // 0.5 lands 50 below the edge.
      const float y = edge - (1.f - p.y) * it.size.y;
      place(it.rt, Vec2(x, y));
      edge -= it.size.y + spacing;
    }
  } else {
    float edge = left + (right - left - content) * hx;  // left edge of the next child
    for (const Item& it : items) {
      const Vec2 p = it.rt->pivot;
      const float x = edge + p.x * it.size.x;
      const float y = bottom + (top - bottom - it.size.y) * vy + p.y * it.size.y;
      place(it.rt, Vec2(x, y));
      edge += it.size.x + spacing;
    }
  }
}

}  // namespace eng
