// The scene's pointer, with touches that began on the UI left out.
#include "game/input/ScenePointer.h"

#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

void ScenePointer::Read() {
  using eng::Input;
  if (Input::pointer_down()) on_ui_ = eng::UiSystem::pointer_over_ui();
  down_ = Input::pointer_down() && !on_ui_;
  held_ = Input::pointer_held() && !on_ui_;
  up_ = Input::pointer_up() && !on_ui_;
  if (Input::pointer_up()) on_ui_ = false;
}

eng::Vec2 ScenePointer::position() const { return eng::Input::pointer_position(); }
