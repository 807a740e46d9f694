// CameraDepthTextureMode: hands the setting to the camera beside it.
#include "game/cafe/CameraDepthTextureMode.h"

#include "engine/scene/game_object.h"

void CameraDepthTextureMode::Awake() { Apply(); }

void CameraDepthTextureMode::OnValidate() { Apply(); }

void CameraDepthTextureMode::Apply() {
  if (!game_object()) return;
  if (eng::Camera* cam = game_object()->GetComponent<eng::Camera>())
    cam->depth_texture_mode = depthTextureMode;
}
