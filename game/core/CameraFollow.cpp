// CameraFollow: follow, reframing glides and the hand-over to the blender's camera spot.
#include "game/core/CameraFollow.h"

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

using eng::math::Clamp;
using eng::math::Lerp;

void CameraFollow::Awake() {
  cameraTr = transform();
  _camera = game_object()->GetComponent<eng::Camera>();
  Common::OnCameraUpdate.Append(this, &CameraFollow::UpdateCamera);
  Common::OnChapterCompleted.Append(this, &CameraFollow::ChapterComplete);
  StartCoroutine("CameraUpdate", CameraUpdate());
  Invoke("SetStartSpeed", 2.f, [this] { SetStartSpeed(); });
}

void CameraFollow::OnDisable() {
  Common::OnCameraUpdate.Remove(this, &CameraFollow::UpdateCamera);
  Common::OnChapterCompleted.Remove(this, &CameraFollow::ChapterComplete);
  cameraTr.reset();
  _camera.reset();
  owner.reset();
}

void CameraFollow::SetStartSpeed() { updateSpeed = 7.f; }

eng::Routine CameraFollow::CameraUpdate() {
  // Ends for good at chapter 1; a cleared runner or camera (switched off) ends it as well.
  while (!chapterCompleted && owner && cameraTr) {
    float dt = eng::Time::delta_time();
    float side = Clamp(dt * speed, 0.f, 1.f);
    float trail = Clamp(dt * updateSpeed, 0.f, 1.f);
    // The runner's height and depth are taken in the camera's own parent space: the same as the
    // runner's local values when both share a parent, and still right when the followed object
    // is the steering anchor nested under the running root.
    const eng::Transform* frame = cameraTr->parent();
    const eng::Vec3 at =
        frame ? frame->InverseTransformPoint(owner->position()) : owner->position();
    eng::Vec3 local = cameraTr->local_position();
    local.x = Lerp(local.x, owner->position().x, side);
    local.y = Lerp(local.y, at.y + CameraDistance.x, trail);
    local.z = Lerp(local.z, at.z - CameraDistance.y, trail);
    cameraTr->set_local_position(local);

    eng::Vec3 world = cameraTr->position();
    world.x = Clamp(world.x, -clampDist, clampDist);
    cameraTr->set_position(world);

    // Looking at a point level with the camera keeps it from turning sideways: it only tilts.
    eng::Vec3 runner = owner->position();
    cameraTr->LookAt(eng::Vec3(world.x, runner.y + LookDistance, runner.z));
    co_await eng::NextFrame{};
  }
}

void CameraFollow::UpdateCamera(int direction) {
  if (direction < -1 || direction > 3) return;
  switch (direction) {
    case 0:
      CameraDistance = eng::Vec2(12.f, 12.f);
      desiredLookDistance = 2.f;
      desiredFOV = 60.f;
      speed = 5.f;
      break;
    case 2:
      CameraDistance = eng::Vec2(4.f, 5.f);
      desiredLookDistance = 2.f;
      desiredFOV = 60.f;
      speed = 5.f;
      // Does not restart the follow: after chapter 1 the camera stays where it glided.
      chapterCompleted = false;
      break;
    case 3:
      CameraDistance = eng::Vec2(12.f, 10.f);
      desiredLookDistance = 2.5f;
      desiredFOV = 55.f;
      speed = 5.f;
      break;
    default: {  // -1 or +1
      float d = float(direction);
      desiredFOV = Clamp(desiredFOV - d, 60.f, 75.f);
      CameraDistance.y = Clamp(CameraDistance.y + 0.5f * d, 4.f, 15.f);
      CameraDistance.x = Clamp(CameraDistance.x + 0.5f * d, 3.f, 15.f);
      desiredLookDistance = Clamp(desiredLookDistance + 0.2f * d, 1.f, 5.f);
      speed = Clamp(speed - 0.2f * d, 10.f, 20.f);
      break;
    }
  }
  StopCoroutine("UpdateFOV");
  StartCoroutine("UpdateFOV", UpdateFOV());
}

eng::Routine CameraFollow::UpdateFOV() {
  // Glides only while both the lens and the look height still have to change, and never longer
  // than 2.5 s; then both snap to their targets.
  float timer = 0.f;
  while (_camera && _camera->field_of_view != desiredFOV && LookDistance != desiredLookDistance &&
         timer < 2.5f) {
    float dt = eng::Time::delta_time();
    float step = Clamp(dt * speed, 0.f, 1.f);
    LookDistance = Lerp(LookDistance, desiredLookDistance, step);
    _camera->field_of_view = Lerp(_camera->field_of_view, desiredFOV, step);
    timer += dt;
    co_await eng::EndOfFrame{};
  }
  LookDistance = desiredLookDistance;
  if (_camera) _camera->field_of_view = desiredFOV;
}

void CameraFollow::ChapterComplete(ChapterInfo info) {
  if (info._chapterIndex != 1) return;
  chapterCompleted = true;
  eng::Transform* target = info._cameraTarget.get();
  if (!target || !cameraTr) return;
  eng::Tweens::Move(cameraTr.get(), target->position(), 1.f);
  eng::Tweens::Rotate(cameraTr.get(), target->euler_angles(), 1.f);
}
