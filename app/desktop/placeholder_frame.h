// The frame the desktop and browser builds show until the scene renderer is wired in: flat
// bands of colour, every screen-space button as a block (darker while pressed) and a dot under
// the held pointer, all drawn with scissored clears. It proves the window, the context, the
// drawable size and the input mapping end to end; it is not a renderer.
#pragma once

#include <algorithm>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace app {

// The few GL entry points it needs, from whichever loader the platform has.
struct PlaceholderGl {
  void (*clear_color)(float, float, float, float) = nullptr;
  void (*clear)(unsigned) = nullptr;
  void (*scissor)(int, int, int, int) = nullptr;
  void (*enable)(unsigned) = nullptr;
  void (*disable)(unsigned) = nullptr;
  void (*viewport)(int, int, int, int) = nullptr;
  bool ok() const { return clear_color && clear && scissor && enable && disable && viewport; }
};

template <class GetProc>
PlaceholderGl LoadPlaceholderGl(GetProc get) {
  PlaceholderGl gl;
  gl.clear_color = reinterpret_cast<decltype(gl.clear_color)>(get("glClearColor"));
  gl.clear = reinterpret_cast<decltype(gl.clear)>(get("glClear"));
  gl.scissor = reinterpret_cast<decltype(gl.scissor)>(get("glScissor"));
  gl.enable = reinterpret_cast<decltype(gl.enable)>(get("glEnable"));
  gl.disable = reinterpret_cast<decltype(gl.disable)>(get("glDisable"));
  gl.viewport = reinterpret_cast<decltype(gl.viewport)>(get("glViewport"));
  return gl;
}

inline void DrawPlaceholderFrame(const PlaceholderGl& gl, eng::Scene* scene,
                                 const eng::InputState& input, int width, int height) {
  constexpr unsigned kColorBufferBit = 0x4000, kDepthBufferBit = 0x100, kScissorTest = 0x0C11;
  if (!gl.ok()) return;
  auto fill = [&](float x, float y, float w, float h, eng::Color c) {
    const int x0 = std::max(0, int(x)), y0 = std::max(0, int(y));
    const int x1 = std::min(width, int(x + w)), y1 = std::min(height, int(y + h));
    if (x1 <= x0 || y1 <= y0) return;
    gl.scissor(x0, y0, x1 - x0, y1 - y0);
    gl.clear_color(c.r, c.g, c.b, c.a);
    gl.clear(kColorBufferBit);
  };
  gl.viewport(0, 0, width, height);
  gl.disable(kScissorTest);
  gl.clear_color(0.55f, 0.82f, 0.98f, 1.f);  // sky
  gl.clear(kColorBufferBit | kDepthBufferBit);
  gl.enable(kScissorTest);
  const float w = float(width), h = float(height);
  fill(0, h * 0.30f, w, h * 0.08f, {0.24f, 0.70f, 0.86f, 1.f});  // sea
  fill(0, 0, w, h * 0.30f, {1.f, 0.89f, 0.64f, 1.f});            // sand
  if (scene) {
    for (eng::Button* b : scene->FindObjectsOfType<eng::Button>()) {
      if (!b->is_active_and_enabled()) continue;
      const eng::Canvas* canvas = b->game_object()->GetComponentInParent<eng::Canvas>();
      const eng::RectTransform* rt = eng::RectTransform::Of(b->game_object());
      if (!canvas || canvas->world_space || !rt) continue;
      const eng::Rect r = rt->GetScreenRect();
      const eng::Color c =
          b->pressed() ? eng::Color{0.85f, 0.36f, 0.24f, 1.f} : eng::Color{1.f, 0.48f, 0.35f, 1.f};
      fill(r.x, r.y, r.width, r.height, c);
    }
  }
  if (input.pointer_held()) {
    const eng::Vec2 p = input.pointer_position();
    const float s = std::max(8.f, w * 0.03f);
    fill(p.x - s / 2, p.y - s / 2, s, s, {1.f, 1.f, 1.f, 1.f});
  }
  gl.disable(kScissorTest);
}

}  // namespace app
