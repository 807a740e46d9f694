// CameraDepthTextureMode: sets which depth textures the camera on the same object renders.
#pragma once

#include "engine/render/camera.h"
#include "engine/scene/component.h"

class CameraDepthTextureMode : public eng::Component {
 public:
  eng::DepthTextureMode depthTextureMode = eng::DepthTextureMode::kDepth;

  void Awake() override;
  // Scene data that changes the setting applies it again.
  void OnValidate() override;

 private:
  void Apply();
};
