// Presenter: what a windowed app draws each frame — the active scene through the scene renderer,
// with the default font loaded for text. One per GL context; Init and Draw need it current.
#pragma once

#include <string>

#include "engine/gpu/gl/gl_api.h"
#include "engine/gpu/scene_renderer.h"
#include "engine/world/world.h"

namespace eng {

class Presenter {
 public:
  // Loads GL through `get_proc` (ignored in the browser, where GL is bound directly), the
  // default font (text is left out, with one warning, if it cannot be read) and the renderer.
  bool Init(gl::GetProcFn get_proc, std::string* error);
  void Draw(World& world, int width_px, int height_px);
  void Shutdown() { renderer_.Shutdown(); }
  const SceneRenderer& renderer() const { return renderer_; }

 private:
  SceneRenderer renderer_;
};

}  // namespace eng
