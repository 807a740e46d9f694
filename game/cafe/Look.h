// Look: a preview rig for an animated model, driven from a desktop: it looks at the model, the
// mouse wheel zooms (focal length 8 to 50 mm), the arrow keys raise or lower the rig and turn the
// cycle direction, Q/W/E pick the animator's blend and 1/2 switch the camera off and on.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class Look : public eng::Component {
 public:
  static constexpr float kMinDist = 8.f;
  static constexpr float kMaxDist = 50.f;
  static constexpr float kMaxUp = 10.f;
  static constexpr float kMinUp = -2.f;

  eng::Handle<eng::Transform> target;
  eng::Handle<eng::Camera> camera;
  int blend = 0;
  eng::Handle<eng::Animator> animator;
  float distance = 35.f;
  float smoothDist = 35.f;
  float upDistance = 0.f;
  float smoothUp = 0.f;
  float cycleDirection = -1.f;

  void Start() override;
  void Update() override;
};

// The preview model's poses by the rig's blend: the figure animations are chosen by bools, so
// blend 0 shows the idle, 1 the walk and 2 the drink (in the "Look" preview scene).
class LookBlend : public eng::Component {
 public:
  eng::Handle<eng::Animator> animator;

  // After the rig's Update has set the blend, before the poser beside it reads the bools.
  void LateUpdate() override;
};
