#include "engine/resources/engine_types.h"

namespace eng {

void RegisterPhysicsTypes() {}

}  // namespace eng
