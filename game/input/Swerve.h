// Horizontal swerve: a reader of the finger's horizontal movement per frame, and a mover that
// slides its Center sideways by how far the finger is from where it went down.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "game/input/ScenePointer.h"

class SwerveInputSystem : public eng::Component {
 public:
  float _lastFrameFingerPositionX = 0.f;
  float _moveFactorX = 0.f;

  // Pixels moved since the last frame while held.
  float MoveFactorX() const { return _moveFactorX; }
  void Update() override;

 private:
  ScenePointer pointer_;
};

class SwerveMovement : public eng::Component {
 public:
  float Speed = 1.f;
  eng::Vec3 firstPos{0.f};
  eng::Vec3 endPos{0.f};
  float Max = 2.f;                     // scene value
  eng::Handle<eng::Transform> Center;  // scene value: what is moved

  void Update() override;

 private:
  ScenePointer pointer_;
};
