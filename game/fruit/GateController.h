// GateController: the count gate group's counterpart of SGateController, with the same fields
// and the same slot draw.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/fruit/SGateController.h"

class GateController : public eng::Component {
 public:
  std::vector<eng::Handle<eng::GameObject>> gates;  // two templates
  int Check = 0;
  std::vector<eng::Vec3> Vectors;  // two local slot positions

  void Start() override { FillGateSlots(transform(), gates, Check, Vectors); }
};
