// Floating joystick axes and visuals.
#include "engine/ui/joystick.h"

#include <glm/geometric.hpp>

#include "engine/core/context.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace eng {

// Turns the pointer's offset from the press point into axes, and moves the ring and knob to match.
// OnPointerDown sets held_ and origin_, which direction() and LateUpdate read; Release clears
// held_ and hides the ring. Pointer positions are in screen pixels, so the radius is scaled by the
// canvas factor before the two meet.
float FloatingJoystick::ScreenRadius() const {
  const Canvas* canvas = game_object()->GetComponentInParent<Canvas>();
  return radius * (canvas ? canvas->scale_factor() : 1.f);
}

Vec2 FloatingJoystick::direction() const {
  if (!held_) return Vec2(0.f);
  const float r = ScreenRadius();
  if (r <= 0.f) return Vec2(0.f);
  Vec2 v = (Ctx().input->pointer_position() - origin_) / r;
  const float length = glm::length(v);
  // Offsets past the dead zone are not rescaled: with a dead_zone of 0.2, a length of 0.21 reads
  // as 0.21. The tiny floor keeps a centred stick at zero when dead_zone is 0.
  if (length <= dead_zone || length <= 1e-6f) return Vec2(0.f);
  return length > 1.f ? v / length : v;
}

void FloatingJoystick::Awake() { Release(); }
// Again at Start: a joystick built in code gets its visuals after Awake.
void FloatingJoystick::Start() {
  // A press that arrived before Start stays held.
  if (!held_) Release();
}

void FloatingJoystick::OnPointerDown() {
  held_ = true;
  origin_ = Ctx().input->pointer_press_position();
  if (RectTransform* bg = background.get()) {
    bg->game_object()->SetActive(true);
    bg->transform()->set_position(Vec3(origin_, bg->transform()->position().z));
  }
  // Puts the knob in place at once, not at the next LateUpdate.
  LateUpdate();
}

void FloatingJoystick::OnPointerUp() { Release(); }
void FloatingJoystick::OnDisable() { Release(); }

void FloatingJoystick::Release() {
  held_ = false;
  if (RectTransform* bg = background.get(); bg && bg->game_object()->active_self())
    bg->game_object()->SetActive(false);
}

void FloatingJoystick::LateUpdate() {
  RectTransform* knob = handle.get();
  if (!knob) return;
  const Vec2 at = held_ ? origin_ + direction() * ScreenRadius() : origin_;
  knob->transform()->set_position(Vec3(at, knob->transform()->position().z));
}

}  // namespace eng
