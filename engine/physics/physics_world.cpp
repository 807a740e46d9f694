#include "engine/physics/physics_world.h"

namespace eng {
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DeliverEvents() {}
}  // namespace eng
