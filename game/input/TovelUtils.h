// Drag-driven helpers: a top-down direction input behind an interface, drag-to-rotate and
// swipe-to-throw.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "game/input/ScenePointer.h"

namespace TovelUtils {

class IInputTopDown {
 public:
  virtual ~IInputTopDown() = default;
  virtual float Horizontal() = 0;
  virtual float Vertical() = 0;
  virtual bool Release() = 0;
};

// The direction from the finger back to where it went down, as a unit vector, once the finger
// is 5 pixels away; zero after release.
class InputTopDownMobile : public eng::Component, public IInputTopDown {
 public:
  float m_horizontal = 0.f;
  float m_vertical = 0.f;
  bool m_release = false;
  eng::Vec2 m_startTouch{0.f};
  eng::Vec2 m_currentTouch{0.f};
  eng::Vec2 m_inputVector{0.f};

  static constexpr float kDeadZone = 5.f;  // pixels

  float Horizontal() override { return m_horizontal; }
  float Vertical() override { return m_vertical; }
  bool Release() override { return m_release; }
  void Update() override;

 private:
  ScenePointer pointer_;
};

// Turns its object with a drag: about world y for horizontal drags (xRotation) and world x for
// vertical ones (yRotation). Unless touchAnywhere, a drag only starts on a touch whose ray hits
// targetLayer; once started it goes on wherever the finger moves.
class RotateWithDrag : public eng::Component {
 public:
  int targetLayer = ~0;  // layer mask
  float rotationRate = 3.f;
  bool xRotation = true;
  bool yRotation = true;
  bool invertX = false;
  bool invertY = false;
  bool touchAnywhere = false;
  float m_previousX = 0.f;
  float m_previousY = 0.f;
  eng::Handle<eng::Camera> m_camera;
  bool m_rotating = false;

  static constexpr float kRayLength = 1000.f;

  void Awake() override;
  void Update() override;

 private:
  ScenePointer pointer_;
};

// Throws its rigid body with a swipe: sideways and up by the swipe's length, forward the harder
// the quicker the swipe. R (or ResetThrow) puts it back where it started.
class SwipeToThrow : public eng::Component {
 public:
  eng::Vec3 m_ballInitialPosition{0.f};
  eng::Vec2 m_startPos{0.f};
  eng::Vec2 m_endPos{0.f};
  eng::Vec2 m_direction{0.f};
  float m_touchTimeStart = 0.f;
  float m_touchTimeFinish = 0.f;
  float m_timeInterval = 0.f;
  eng::Handle<eng::Rigidbody> m_rb;
  float throwForceInXAndY = 1.f;
  float throwForceInZ = 50.f;

  void Start() override;
  void Update() override;
  // The force of a swipe from start to end pixels lasting `interval` seconds. An interval of 0
  // (down and up in one frame) counts as `frame` seconds, so the force stays finite.
  eng::Vec3 ThrowForce(const eng::Vec2& start, const eng::Vec2& end, float interval,
                       float frame) const;
  void ResetThrow();

 private:
  ScenePointer pointer_;
};

}  // namespace TovelUtils
