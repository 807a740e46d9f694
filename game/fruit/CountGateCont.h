// CountGateCont: a pair of count gates placed in the scene, both inactive; at start it shows the
// first (1/3), the second (1/3) or both (1/3).
#pragma once

#include "engine/scene/component.h"

class CountGateCont : public eng::Component {
 public:
  void Start() override;
};
