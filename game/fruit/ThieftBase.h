// ThieftBase: the stand of a cup thief in the stack chapter. A passing cup sets off the thief's
// animation; the taking of the cup belongs to the thief itself.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"

class ThieftBase : public eng::Component {
 public:
  eng::Handle<eng::Animator> anim;  // first animator on the object or below it

  void Start() override;
  void OnTriggerEnter(eng::Collider* other) override;
};
