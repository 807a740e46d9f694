// Wobble: sloshes a liquid by feeding its material wobble amounts that grow with the object's
// motion and die down over time. Runs from start for the object's life.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/time/sequence.h"

namespace eng {
class Material;
}  // namespace eng

class Wobble : public eng::Component {
 public:
  float MaxWobble = 0.03f;   // largest z step per frame (and x unless index is 1)
  float MaxWobbleX = 0.03f;  // largest x step per frame when index is 1
  float WobbleSpeed = 5.f;   // radians per second
  float RecoveryRate = 1.f;  // per second
  int index = 0;             // material slot of the object's renderer that is driven

  std::shared_ptr<eng::Material> mat;
  eng::Vec3 prevPos{0.f};
  eng::Vec3 prevRot{0.f};  // degrees
  float wobbleAmountToAddX = 0.f;
  float wobbleAmountToAddZ = 0.f;

  void Start() override;
  eng::Routine LiqMover();
  // One frame of the slosh over dt seconds.
  void Step(float dt);
};
