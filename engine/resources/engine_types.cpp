#include "engine/resources/engine_types.h"

namespace eng {

void RegisterEngineTypes() {
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterAnimTypes();
}

}  // namespace eng
