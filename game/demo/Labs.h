// The two lab scenes' own pieces: a counter label for the button listeners, the throw's reset
// button, a marker walked by the top-down input, and the lab models.
#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "game/demo/LerpManager.h"
#include "game/input/TovelUtils.h"

// Counts calls of Count and shows "<caption><count>" in the Text on its object.
class LabCounter : public eng::Component {
 public:
  std::string caption;
  int count = 0;
  void Start() override;
  void Count();

 private:
  void Show();
};

// The reset button beside the thrown ball, for screens without an R key. The button's own tap is
// a swipe too, released in the frame the click arrives, and the ball reads it after the click:
// so the reset waits for the end of that frame, after the ball's throw.
class LabThrowReset : public eng::Component {
 public:
  eng::Handle<TovelUtils::SwipeToThrow> ball;
  void Press() { pending_ = true; }
  void LateUpdate() override;

 private:
  bool pending_ = false;
};

// Walks its object on the floor along the direction of a top-down input on `input`'s object.
class LabTopDownWalker : public eng::Component {
 public:
  eng::Handle<eng::GameObject> input;
  float speed = 2.f;
  float range = 2.5f;  // stays within this distance of where it started
  void Start() override;
  void Update() override;

 private:
  eng::Vec3 home_{0.f};
};

// Starts one of the interpolation demo's sequences when the scene starts, so the demo is in
// motion before anyone presses a button.
class LabLerpAutoplay : public eng::Component {
 public:
  eng::Handle<LerpManager> lerp;
  int sequence = 0;
  void Start() override;
};

void RegisterLabTypes();
// The lab models; like the art, on every registration call.
void RegisterLabArt();
