// Button: pointer events of a UI element (see UiSystem for how the pointer reaches it).
//
//  - on_pointer_down: the pointer went down over the button (the topmost catching element under
//    it is the button's object or one of its children).
//  - on_pointer_up: the pointer that went down on the button was released, wherever it is now.
//  - on_click: released over the same button it went down on, and the button is interactable
//    then. A drag that ends outside gives no click.
// Pointer down and up are sent whether or not the button is interactable; listeners that care
// check interactable themselves.
//
// Pressed look for the renderer: tint() multiplies the colour of the graphics on the button's
// object, display_scale() scales the button and everything under it (its label) about the
// button's pivot. Neither touches the Transform, so tweens on the button and its hit area are
// unaffected.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Button final : public Component {
 public:
  bool interactable = true;
  UiEvent on_click;
  UiEvent on_pointer_down;
  UiEvent on_pointer_up;

  Color normal_color{1.f, 1.f, 1.f, 1.f};
  Color pressed_color{0.78f, 0.78f, 0.78f, 1.f};
  Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};
  float pressed_scale = 1.f;

  // The pointer went down on this button, is still held and is over it.
  bool pressed() const { return pressed_ && interactable; }
  Color tint() const;
  float display_scale() const { return pressed() ? pressed_scale : 1.f; }

  // Shorthand for on_click.AddListener.
  int AddListener(std::function<void()> fn) { return on_click.AddListener(std::move(fn)); }

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

}  // namespace eng
