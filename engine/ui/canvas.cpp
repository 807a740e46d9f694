// Canvas scaling and registration with the UI system.
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/context.h"
#include "engine/core/screen.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace eng {

// Derives a screen canvas's scale and size from the current Screen size and writes them into its
// Transform and RectTransform. The size queries are recomputed from Screen on every call, so no
// cached value can go stale; Refresh is what carries them over to the scene. Awake makes sure
// there is a RectTransform to write to, OnEnable refreshes before it registers with the UI system,
// and OnDisable takes the canvas out again.
bool Canvas::Turned() { return Screen::width() > Screen::height(); }

float Canvas::ColumnWidth() const {
  return portrait_column && Turned() ? std::round(float(Screen::height()) * kColumnAspect)
                                     : float(Screen::width());
}

float Canvas::ColumnLeft() const {
  // Floored to a whole pixel: on an 844 x 390 screen the column is 180 wide and starts at (844 -
  // 180) / 2 = 332.
  return portrait_column && Turned() ? std::floor((float(Screen::width()) - ColumnWidth()) * 0.5f)
                                     : 0.f;
}

float Canvas::scale_factor() const {
  if (world_space) return 1.f;
  // A zero or negative reference side counts as 1, so the divisions below never divide by zero.
  const float rx = reference_resolution.x > 0.f ? reference_resolution.x : 1.f;
  const float ry = reference_resolution.y > 0.f ? reference_resolution.y : 1.f;
  const float by_width = std::log2(ColumnWidth() / rx);
  const float by_height = std::log2(float(Screen::height()) / ry);
  // Blending logarithms lets opposite scales cancel: 2 and 0.5 have logs 1 and -1, so a blend of
  // 0.5 gives 1, not 1.25.
  return std::exp2(math::Lerp(by_width, by_height, match_width_or_height));
}

Vec2 Canvas::size() const {
  if (world_space) {
    RectTransform* rt = rect_transform();
    return rt ? rt->rect_size() : Vec2(0.f);
  }
  return Vec2(ColumnWidth(), float(Screen::height())) / scale_factor();
}

RectTransform* Canvas::rect_transform() const { return RectTransform::Of(game_object()); }

void Canvas::Refresh() {
  RectTransform* rt = rect_transform();
  if (world_space) return;
  const float s = scale_factor();
  Transform* t = transform();
  // Written only on change: a write marks every world pose of the tree stale.
  const Vec3 centre(ColumnLeft() + ColumnWidth() * 0.5f, float(Screen::height()) * 0.5f, 0.f);
  const Quat upright(1.f, 0.f, 0.f, 0.f);
  if (t->local_position() != centre) t->set_local_position(centre);
  if (t->local_rotation() != upright) t->set_local_rotation(upright);
  if (t->local_scale() != Vec3(s)) t->set_local_scale(Vec3(s));
  if (rt) {
    // With equal anchors the parent's size drops out, so size_delta alone sets the rectangle.
    rt->anchor_min = rt->anchor_max = rt->pivot = Vec2(0.5f);
    rt->size_delta = size();
  }
}

void Canvas::Awake() {
  if (!rect_transform()) game_object()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  Refresh();
  if (Context* w = CurrentContext()) w->ui->AddCanvas(this);
}

void Canvas::OnDisable() {
  if (Context* w = CurrentContext()) w->ui->RemoveCanvas(this);
}

}  // namespace eng
