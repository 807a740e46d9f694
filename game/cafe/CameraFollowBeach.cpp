// CameraFollowBeach: blended follow with an idle mode that skips frames.
#include "game/cafe/CameraFollowBeach.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "game/cafe/SoundManager2.h"

// Eases the camera toward an offset from the owner and aims it at a point that trails the owner. A
// touch calls ActiveMode, which updates on every frame; DecreasePercent, scheduled by Start and
// after a release, thins that out. timePercent is both the frame divisor and the mode flag.
void CameraFollowBeach::Awake() { cameraTr = eng::Handle<eng::Transform>(transform()); }

void CameraFollowBeach::Start() {
  Invoke("DecreasePercent", kIdleAfterStart, [this] { DecreasePercent(); });
  // Saves the starting offset so that CameraToggle can return to it from the close-up.
  DesiredCamera3DDistance = Camera3DDistance;
  eng::Time::set_target_frame_rate(60);
}

void CameraFollowBeach::ActiveMode() {
  CancelInvoke("DecreasePercent");
  updateSpeed = kActiveSpeed;
  timePercent = 1.f;
}

void CameraFollowBeach::Update() {
  if (eng::Input::pointer_down()) ActiveMode();
  // A divisor of 1 passes every frame, 30 only frames 30, 60 and so on. The touch test stands
  // above, so a skipped frame can still wake the camera.
  if (std::fmod(float(eng::Time::frame_count()), timePercent) != 0.f) return;
  eng::Transform* cam = cameraTr.get();
  if (!cam || !owner) return;
  const float dt = eng::Time::delta_time();
  const eng::Vec3 at = owner->position();
  cam->set_position(eng::math::Lerp(cam->position(), at + Camera3DDistance, dt * updateSpeed));
  targetPosition = eng::math::Lerp(targetPosition, at, dt * LookSensitive);
  cam->LookAt(targetPosition);
  if (timePercent == 1.f && eng::Input::pointer_up() && !IsInvoking("DecreasePercent"))
    Invoke("DecreasePercent", kIdleAfterRelease, [this] { DecreasePercent(); });
}

void CameraFollowBeach::CameraToggle() {
  ActiveMode();
  Near = !Near;
  Camera3DDistance = Near ? NearCamera3DDistance : DesiredCamera3DDistance;
  SoundManager2::Play(BeachSound::kCameraToggle, true);
}

void CameraFollowBeach::DecreasePercent() {
  updateSpeed = kIdleSpeed;
  timePercent = kIdleFrameDivisor;
}
