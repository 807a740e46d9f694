// Registers the physics components with the reflection table (scene data names and Instantiate
// copies). Called once at start-up with the other engine types.
#pragma once

namespace eng {

void RegisterPhysicsTypes();

}  // namespace eng
