// Physics: placeholder world; filled in by the physics module.
#pragma once

namespace eng {

class PhysicsWorld {
 public:
  void Step(float dt);
  void DeliverEvents();
  void Clear() {}
};

}  // namespace eng
