// SGateController: fills a seed gate group's two slots with copies of its templates at start,
// one gate (chance 3/4) or two (1/4), never none. FillGateSlots is shared with GateController.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

// Places copies of `gates` under `group` at the local positions `slots` (two of each expected;
// missing templates or slots are skipped). Check counts the slots left empty.
void FillGateSlots(eng::Transform* group, const std::vector<eng::Handle<eng::GameObject>>& gates,
                   int& Check, const std::vector<eng::Vec3>& slots);

class SGateController : public eng::Component {
 public:
  std::vector<eng::Handle<eng::GameObject>> gates;  // two templates
  int Check = 0;
  std::vector<eng::Vec3> Vectors;  // two local slot positions

  void Start() override { FillGateSlots(transform(), gates, Check, Vectors); }
};
