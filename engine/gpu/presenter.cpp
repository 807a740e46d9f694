/*
 * Brings up the GL table, the default font and the scene renderer in that order, the renderer
 * refusing to start without the table, then hands it the world's active scene on each draw.
 */
#include "engine/gpu/presenter.h"

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/scene/scene_manager.h"

namespace eng {

bool Presenter::Init(gl::GetProcFn get_proc, std::string* error) {
  if (!gl::Load(get_proc)) {
    *error = "the GL driver lacks entry points the renderer needs";
    return false;
  }
  std::string font_error;
  if (!LoadDefaultFont(&font_error)) Log::Warning("no font, text is left out: " + font_error);
  return renderer_.Init(error);
}

void Presenter::Draw(World& world, int width_px, int height_px) {
  if (Scene* scene = world.active_scene()) renderer_.Render(*scene, width_px, height_px);
}

}  // namespace eng
