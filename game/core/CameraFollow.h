// CameraFollow: the runner scene's camera. Trails the fruit runner from above and behind inside
// the road's width, reframes on the hub's camera events (presets and grow/shrink steps), and at
// chapter 1 glides to the blender's camera spot and stops following for the rest of the scene.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/time/sequence.h"
#include "game/core/Common.h"

namespace eng {
class Camera;
}  // namespace eng

class CameraFollow : public eng::Component {
 public:
  float speed = 0.f;        // sideways follow and framing rate
  float updateSpeed = 0.f;  // height and distance follow rate; 7 from 2 s after creation
  float desiredFOV = 75.f;
  float LookDistance = 0.f;  // height above the runner that the camera looks at
  float desiredLookDistance = 0.f;
  eng::Handle<eng::Transform> owner;
  eng::Handle<eng::Transform> cameraTr;
  eng::Handle<eng::Camera> _camera;
  eng::Vec2 CameraDistance{0.f};  // x: height above the runner, y: distance behind it
  bool chapterCompleted = false;
  float clampDist = 5.f;  // the camera's world x stays within ±clampDist

  void Awake() override;
  void OnDisable() override;

  // -1/+1: one step of a shrinking/growing gate; 0, 2, 3: framing presets; others are ignored.
  void UpdateCamera(int direction);
  void ChapterComplete(ChapterInfo info);
  void SetStartSpeed();

 private:
  eng::Routine CameraUpdate();
  eng::Routine UpdateFOV();
};
