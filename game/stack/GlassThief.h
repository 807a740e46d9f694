// GlassThief: the hand of a thief by the stack road. It grabs the first cup of the chain that
// touches it, holds it in `hand` and takes it out of the chain; one theft per thief. Its body is
// a kinematic rigid body without gravity with a trigger collider, which it sets itself when its
// settings are read. The reaching animation belongs to the thief's stand (ThieftBase).
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

class GlassThief : public eng::Component {
 public:
  eng::Handle<eng::Transform> hand;  // scene data: where the stolen cup is held
  eng::Handle<eng::Transform> tr;    // the cup it took

  void OnValidate() override;
  void OnTriggerEnter(eng::Collider* other) override;
};
