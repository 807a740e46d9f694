// Drill: gives every drill bit (each child's mesh filter) the same randomly picked mesh.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/scene/component.h"

class Drill : public eng::Component {
 public:
  std::vector<std::shared_ptr<eng::Mesh>> DrilleMeshes;

  void Start() override;
};
