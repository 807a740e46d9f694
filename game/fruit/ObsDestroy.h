// ObsDestroy: a plain hazard volume that destroys the crowd figures entering it, with a hit
// sound throttled by sleepTime.
#pragma once

#include "engine/scene/component.h"

class ObsDestroy : public eng::Component {
 public:
  float sleepTime = 0.f;  // seconds between hit sounds; 0 silences the volume
  bool sleep = false;

  // Forces the volume's box trigger and kinematic, gravity-free body (the settings it needs).
  void Awake() override;
  void OnTriggerEnter(eng::Collider* other) override;
  void WakeUp() { sleep = false; }
};
