/*
 * Fills the type registry module by module; World's constructor runs it once per process, however
 * many worlds follow.
 */
#include "engine/world/engine_types.h"

#include "engine/anim/anim_types.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"

namespace eng {

void RegisterEngineTypes() {
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterAnimTypes();
  RegisterAudioTypes();
}

}  // namespace eng
