// Scene data names of the animation components and their fields. Current animator values and
// clip states are not fields: copies start from the declared defaults, stopped.
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/pose_clips.h"
#include "engine/anim/anim_types.h"
#include "engine/scene/type_registry.h"

namespace eng {

void RegisterAnimTypes() {
  RegisterType<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("parameters", &Animator::parameters);
  RegisterType<Animation>("Animation")
      .Field("clips", &Animation::clips)
      .Field("clip", &Animation::clip)
      .Field("play_automatically", &Animation::play_automatically);
  RegisterPoseClipTypes();
}

}  // namespace eng
