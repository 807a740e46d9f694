// Top-down drag input, drag-to-rotate and swipe-to-throw.
#include "game/input/TovelUtils.h"

#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace TovelUtils {

// Turns one pointer's drags into a direction, a rotation or a throw. Each component reads its own
// ScenePointer first, stores the touch-down position, then works from the difference to the
// current one.
void InputTopDownMobile::Update() {
  pointer_.Read();
  const eng::Vec2 p = pointer_.position();
  if (pointer_.down()) {
    m_startTouch = p;
  } else if (pointer_.held()) {
    m_currentTouch = p;
    // Inside the dead zone the last direction stays in force; it is not zeroed until the touch
    // lifts.
    if (glm::length(m_currentTouch - m_startTouch) < kDeadZone) return;
    const eng::Vec2 v = m_startTouch - m_currentTouch;
    const float len = glm::length(v);
    m_inputVector = len > 1e-5f ? v / len : eng::Vec2(0.f);
    m_horizontal = m_inputVector.x;
    m_vertical = m_inputVector.y;
  } else if (pointer_.up()) {
    m_horizontal = m_vertical = 0.f;
    m_release = true;
  } else {
    m_release = false;
  }
}

void RotateWithDrag::Awake() { m_camera = eng::Handle<eng::Camera>(eng::Camera::main()); }

void RotateWithDrag::Update() {
  pointer_.Read();
  const eng::Vec2 p = pointer_.position();
  if (!touchAnywhere && !m_rotating) {
    // The main camera may come later than this object; look again until there is one.
    if (!m_camera.get()) m_camera = eng::Handle<eng::Camera>(eng::Camera::main());
    const eng::Camera* cam = m_camera.get();
    if (!cam) return;
    // A miss leaves before the touch-down branch, so m_rotating stays false.
    if (!eng::Physics::Raycast(cam->ScreenPointToRay(p), kRayLength, targetLayer, nullptr)) return;
  }
  if (pointer_.down()) {
    m_rotating = true;
    m_previousX = p.x;
    m_previousY = p.y;
  }
  // On the touch-down frame the previous position already equals p, so the turn is zero.
  if (pointer_.held()) {
    const float dx = (p.x - m_previousX) * rotationRate;
    const float dy = (p.y - m_previousY) * rotationRate;
    // Horizontal movement turns about y and vertical about x: 10 px right at rate 3 gives -30
    // about y, or 30 with invertX.
    const float about_x = yRotation ? (invertY ? dy : -dy) : 0.f;
    const float about_y = xRotation ? (invertX ? dx : -dx) : 0.f;
    transform()->Rotate(eng::Vec3(about_x, about_y, 0.f), true);
    m_previousX = p.x;
    m_previousY = p.y;
  }
  if (pointer_.up()) m_rotating = false;
}

void SwipeToThrow::Start() {
  m_rb = eng::Handle<eng::Rigidbody>(game_object()->GetComponent<eng::Rigidbody>());
  // Kinematic until the swipe ends, so the body waits in place instead of falling.
  if (eng::Rigidbody* rb = m_rb.get()) rb->set_is_kinematic(true);
  m_ballInitialPosition = transform()->position();
}

// A swipe from (100, 100) to (150, 300) in 0.25 s, with factors 1 and 50, gives (50, 200, 200).
// Half the time doubles only the forward part.
eng::Vec3 SwipeToThrow::ThrowForce(const eng::Vec2& start, const eng::Vec2& end, float interval,
                                   float frame) const {
  const eng::Vec2 d = start - end;
  const float t = interval > 0.f ? interval : frame;
  return eng::Vec3(-d.x * throwForceInXAndY, -d.y * throwForceInXAndY, throwForceInZ / t);
}

void SwipeToThrow::Update() {
  pointer_.Read();
  const eng::Vec2 p = pointer_.position();
  if (pointer_.down()) {
    m_touchTimeStart = float(eng::Time::time());
    m_startPos = p;
  }
  if (pointer_.up()) {
    m_touchTimeFinish = float(eng::Time::time());
    m_timeInterval = m_touchTimeFinish - m_touchTimeStart;
    m_endPos = p;
    m_direction = m_startPos - m_endPos;
    if (eng::Rigidbody* rb = m_rb.get()) {
      // Must come before AddForce, since a kinematic body does not respond to forces.
      rb->set_is_kinematic(false);
      rb->AddForce(ThrowForce(m_startPos, m_endPos, m_timeInterval, eng::Time::delta_time()));
    }
  }
  if (eng::Input::GetKeyDown(eng::Key::kR)) ResetThrow();
}

// Relies on the position stored by Start, and makes the body kinematic again so it waits for the
// next swipe.
void SwipeToThrow::ResetThrow() {
  transform()->set_position(m_ballInitialPosition);
  if (eng::Rigidbody* rb = m_rb.get()) {
    rb->set_is_kinematic(true);
    rb->set_velocity(eng::Vec3(0.f));
  }
}

}  // namespace TovelUtils
