// Swerve reader and mover.
#include "game/input/Swerve.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/time/time.h"

// Turns the horizontal position of a touch into either a per-frame pixel step or a sideways slide
// of Center. Both components own a ScenePointer and must call Read first, because down, held and
// up return what Read stored.
void SwerveInputSystem::Update() {
  pointer_.Read();
  const float x = pointer_.position().x;
  if (pointer_.down()) {
    _lastFrameFingerPositionX = x;
  } else if (pointer_.held()) {
    _moveFactorX = x - _lastFrameFingerPositionX;
    _lastFrameFingerPositionX = x;
  } else if (pointer_.up()) {
    _moveFactorX = 0.f;
  }
}

void SwerveMovement::Update() {
  pointer_.Read();
  const eng::Vec2 p = pointer_.position();
  if (pointer_.down()) {
    firstPos = eng::Vec3(p.x, p.y, 0.f);
  } else if (pointer_.held()) {
    endPos = eng::Vec3(p.x, p.y, 0.f);
    // firstPos stays put while held: the distance from the touch-down point is a speed.
    if (eng::Transform* c = Center.get()) {
      eng::Vec3 local = c->local_position();
      // With Speed 1, a finger 200 px right of firstPos adds 200 * 0.02 / 100 = 0.04 in a 0.02 s
      // frame.
      local.x += (endPos.x - firstPos.x) * eng::Time::delta_time() * Speed / 100.f;
      local.x = std::clamp(local.x, -Max, Max);
      c->set_local_position(local);
    }
  }
  if (pointer_.up()) firstPos = endPos = eng::Vec3(0.f);
}
