/*
 * Fills the type table by running each engine area's own registration in turn.
 */
#include "engine/resources/engine_types.h"

#include "engine/audio/audio_types.h"

namespace eng {

void RegisterEngineTypes() {
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterAnimTypes();
  RegisterAudioTypes();
}

}  // namespace eng
