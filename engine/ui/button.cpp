// Button look.
#include "engine/ui/button.h"

namespace eng {

Color Button::tint() const {
  if (!interactable) return disabled_color;
  return pressed() ? pressed_color : normal_color;
}

}  // namespace eng
