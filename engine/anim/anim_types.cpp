// Scene data names of the animation components and their fields. Current animator values and
// clip states are not fields: copies start from the declared defaults, stopped.
#include "engine/anim/anim_types.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/pose_clips.h"
#include "engine/scene/type_registry.h"

namespace eng {

void RegisterAnimTypes() {
  RegisterType<Animator>("Animator").Field(ENG_MEMBER(controller)).Field(ENG_MEMBER(parameters));
  RegisterType<Animation>("Animation")
      .Field(ENG_MEMBER(clips))
      .Field(ENG_MEMBER(clip))
      .Field(ENG_MEMBER(play_automatically));
  RegisterPoseClipTypes();
}

}  // namespace eng
