// FloatingJoystick: an on-screen stick that appears where the finger goes down inside its area
// and reports two axes in [-1, 1] while the finger is held (0 when centred, 0 when released).
//
// The joystick's object is the touch area: it needs a RectTransform and a catching Image (may be
// fully transparent), and gets the pointer through UiSystem like a button. The axes are the
// finger's offset from the touch-down point divided by `radius` (canvas units), limited to the
// unit circle; offsets under `dead_zone` (a fraction of the radius) read as 0. They are computed
// when read, so every component sees this frame's value whatever the update order. Hiding the
// joystick (deactivating its object) releases it. The raw pointer is not consumed.
//
// `background` (the ring, shown under the finger while held and hidden otherwise) and `handle`
// (the knob, moved with the finger) are optional visuals.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_event.h"

namespace eng {

class RectTransform;

class FloatingJoystick final : public Component, public PointerHandler {
 public:
  float radius = 100.f;
  float dead_zone = 0.f;
  Handle<RectTransform> background;
  Handle<RectTransform> handle;

  Vec2 direction() const;
  float horizontal() const { return direction().x; }
  float vertical() const { return direction().y; }
  bool held() const { return held_; }

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown() override;
  void OnPointerUp() override;

 private:
  void Release();
  float ScreenRadius() const;

  bool held_ = false;
  Vec2 origin_{0.f};  // screen pixels
};

}  // namespace eng
