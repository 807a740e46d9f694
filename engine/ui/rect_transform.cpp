// RectTransform: anchors, sizes and the view of the Transform's local position.
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include "engine/scene/game_object.h"

namespace eng {
namespace {

// Works out rectangles from anchors along the parent chain and keeps each Transform's local
// position in step with its anchor reference. pending_anchored_ holds an offset still to be
// applied, and anchor_reference_ the reference that the position was last matched to; SyncTo
// settles both. They are mutable so that const queries such as GetScreenRect can settle them on
// the way.
const RectTransform* ParentRect(const Component& c) {
  Transform* parent = c.transform()->parent();
  return parent ? RectTransform::Of(parent->game_object()) : nullptr;
}

}  // namespace

RectTransform* RectTransform::Of(const GameObject* go) {
  // Exact type: the class is final, and this runs for every element every frame.
  for (const auto& c : go->components()) {
    Component* raw = c.get();  // typeid of a plain pointer: no call inside typeid
    if (typeid(*raw) == typeid(RectTransform) && !raw->destroy_pending())
      return static_cast<RectTransform*>(raw);
  }
  return nullptr;
}

// Climbs to the topmost RectTransform on each call, so the cost grows with depth. A parent 400
// wide, anchors 0 and 1 and a size_delta of -20 give 380.
Vec2 RectTransform::rect_size() const {
  const RectTransform* parent = ParentRect(*this);
  Vec2 parent_size = parent ? parent->rect_size() : Vec2(0.f);
  return parent_size * (anchor_max - anchor_min) + size_delta;
}

Rect RectTransform::LocalRectIn(Vec2 parent_size) const {
  Vec2 size = parent_size * (anchor_max - anchor_min) + size_delta;
  // A 100 x 50 element with pivot (0.5, 0) spans x from -50 to 50 and y from 0 to 50.
  Vec2 min = -pivot * size;
  return Rect{min.x, min.y, size.x, size.y};
}

Rect RectTransform::local_rect() const {
  const RectTransform* parent = ParentRect(*this);
  return LocalRectIn(parent ? parent->rect_size() : Vec2(0.f));
}

Vec2 RectTransform::ReferenceIn(const Rect& parent_rect) const {
  Vec2 at = anchor_min + (anchor_max - anchor_min) * pivot;
  return parent_rect.min() + at * parent_rect.size();
}

Vec2 RectTransform::AnchorReference() const {
  const RectTransform* parent = ParentRect(*this);
  return parent ? ReferenceIn(parent->local_rect()) : Vec2(0.f);
}

Vec2 RectTransform::anchored_position() const {
  if (pending_anchored_) return *pending_anchored_;
  // Until the next sync the position still belongs to the stored reference; a fresh one would
  // report the parent's change as the element's own offset.
  Vec2 reference = anchor_reference_ ? *anchor_reference_ : AnchorReference();
  return Vec2(transform()->local_position()) - reference;
}

void RectTransform::set_anchored_position(Vec2 p) {
  // A pending offset left here would overwrite the new position at the next sync.
  pending_anchored_.reset();
  if (!anchor_reference_) anchor_reference_ = AnchorReference();
  Vec3 local = transform()->local_position();
  Vec2 xy = *anchor_reference_ + p;
  transform()->set_local_position(Vec3(xy.x, xy.y, local.z));
}

void RectTransform::Sync() const { SyncTo(AnchorReference()); }

void RectTransform::SyncTo(Vec2 reference) const {
  Vec3 local = transform()->local_position();
  if (pending_anchored_) {
    Vec2 xy = reference + *pending_anchored_;
    transform()->set_local_position(Vec3(xy.x, xy.y, local.z));
    pending_anchored_.reset();
  } else if (anchor_reference_ && *anchor_reference_ != reference) {
    // Adding the difference keeps whatever a tween has done: a reference moving from 0 to 30 takes
    // a local x of 12 to 42.
    Vec2 shift = reference - *anchor_reference_;
    transform()->set_local_position(local + Vec3(shift.x, shift.y, 0.f));
  }
  // With nothing pending and no earlier reference this is the sole effect, and the position
  // stands.
  anchor_reference_ = reference;
}

Rect RectTransform::GetScreenRect() const {
  std::vector<const RectTransform*> chain;
  for (const RectTransform* r = this; r; r = ParentRect(*r)) chain.push_back(r);
  Rect local;  // the parent's rect on the way down; a zero rect above the top
  // From the top down, so each parent's rect is known when its child needs it.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    (*it)->SyncIn(local);
    local = (*it)->LocalRectIn(local.size());
  }

  const Vec2 corners[4] = {local.min(),
                           {local.x + local.width, local.y},
                           {local.x, local.y + local.height},
                           local.max()};
  // Rotation can make any corner the outermost one, so the bounds grow over all four.
  Vec2 lo(INFINITY), hi(-INFINITY);
  for (const Vec2& c : corners) {
    Vec3 w = transform()->TransformPoint(Vec3(c, 0.f));
    lo = glm::min(lo, Vec2(w));
    hi = glm::max(hi, Vec2(w));
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsWorldPoint(Vec2 p, const Rect& rect) const {
  Vec3 scale = transform()->lossy_scale();
  if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;
  // The point takes the pivot's world z, which puts it in the element's plane as long as the
  // element is turned only about z.
  Vec3 local = transform()->InverseTransformPoint(Vec3(p, transform()->position().z));
  return rect.Contains(Vec2(local));
}

}  // namespace eng
