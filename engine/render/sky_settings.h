// SkySettings: a scene's sky and ambient light given as scene data. On waking it makes them the
// current RenderSettings, so a scene file alone decides how its sky looks until game code picks
// another (the game swaps skies at run time through RenderSettings directly).
#pragma once

#include <memory>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace eng {

class SkySettings final : public Component {
 public:
  std::shared_ptr<Material> skybox;  // shader "Sky"; null keeps the camera's background colour
  Color ambient_light{0.55f, 0.6f, 0.7f, 1.f};
  void Awake() override;
};

}  // namespace eng
