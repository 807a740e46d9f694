// ObstacleSelector: places one obstacle, picked at random from its templates, under tr.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

class ObstacleSelector : public eng::Component {
 public:
  std::vector<eng::Handle<eng::GameObject>> Obstacles;
  eng::Handle<eng::Transform> tr;  // parent of the chosen copy

  void Start() override;
};
