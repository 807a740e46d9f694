// Swerve reader and mover.
#include "game/input/Swerve.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/time/time.h"

void SwerveInputSystem::Update() {
  const float x = eng::Input::pointer_position().x;
  if (eng::Input::pointer_down()) {
    _lastFrameFingerPositionX = x;
  } else if (eng::Input::pointer_held()) {
    _moveFactorX = x - _lastFrameFingerPositionX;
    _lastFrameFingerPositionX = x;
  } else if (eng::Input::pointer_up()) {
    _moveFactorX = 0.f;
  }
}

void SwerveMovement::Update() {
  const eng::Vec2 p = eng::Input::pointer_position();
  if (eng::Input::pointer_down()) {
    firstPos = eng::Vec3(p.x, p.y, 0.f);
  } else if (eng::Input::pointer_held()) {
    endPos = eng::Vec3(p.x, p.y, 0.f);
    // firstPos stays put while held: the distance from the touch-down point is a speed.
    if (eng::Transform* c = Center.get()) {
      eng::Vec3 local = c->local_position();
      local.x += (endPos.x - firstPos.x) * eng::Time::delta_time() * Speed / 100.f;
      local.x = std::clamp(local.x, -Max, Max);
      c->set_local_position(local);
    }
  }
  if (eng::Input::pointer_up()) firstPos = endPos = eng::Vec3(0.f);
}
